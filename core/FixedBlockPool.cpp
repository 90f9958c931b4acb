#include "core/FixedBlockPool.h"

#include <algorithm>

CFixedBlockPool::CFixedBlockPool(std::size_t nBlockSize, std::size_t nAlignment, std::size_t nBlocksPerChunk)
    : m_nBlocksPerChunk(std::max<std::size_t>(nBlocksPerChunk, 1))
{
    assert(nAlignment != 0 && (nAlignment & (nAlignment - 1)) == 0);
    assert(nAlignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    // Every block must hold a free-list link, at that link's alignment, and keep the next block aligned.
    const std::size_t align = std::max(nAlignment, alignof(SFreeBlock));
    const std::size_t size = std::max(nBlockSize, sizeof(SFreeBlock));
    m_nBlockSize = (size + align - 1) / align * align;
}

void CFixedBlockPool::AddChunk()
{
    // new[] of bytes is aligned for any type up to the heap's default alignment.
    m_chunks.push_back(std::make_unique_for_overwrite<std::byte[]>(m_nBlockSize * m_nBlocksPerChunk));
    m_pUnused = m_chunks.back().get();
    m_pChunkEnd = m_pUnused + m_nBlockSize * m_nBlocksPerChunk;
}
