#include "core/FixedBlockPool.h"

#include <algorithm>
#include <bit>

CFixedBlockPool::CFixedBlockPool(std::size_t nBlockSize, std::size_t nAlignment, std::size_t nBlocksPerChunk)
    : m_nBlocksPerChunk(std::max<std::size_t>(nBlocksPerChunk, 1))
{
    assert(nAlignment != 0 && (nAlignment & (nAlignment - 1)) == 0);
    assert(nAlignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    // Every block must hold a free-list link, at that link's alignment, and keep the next block aligned; the
    // chunk's head takes the room of one block.
    const std::size_t align = std::max(nAlignment, alignof(SFreeBlock));
    const std::size_t size = std::max({nBlockSize, sizeof(SFreeBlock), sizeof(SChunkHead)});
    m_nBlockSize = (size + align - 1) / align * align;
    m_nChunkBytes = m_nBlockSize * (m_nBlocksPerChunk + 1);
    m_nChunkAlignment = std::bit_ceil(m_nChunkBytes);
}

CFixedBlockPool::~CFixedBlockPool()
{
    for (std::byte* chunk : m_chunks)
        ::operator delete (chunk, std::align_val_t{m_nChunkAlignment});
}

void CFixedBlockPool::NextChunk()
{
    // The chunks already taken first, when the pool has started again from its first.
    if (m_nChunk + 1 < m_chunks.size() && m_pChunkEnd != nullptr) {
        ++m_nChunk;
    } else {
        m_chunks.reserve(m_chunks.size() + 1);
        auto* chunk =
            static_cast<std::byte*>(::operator new (m_nChunkBytes, std::align_val_t{m_nChunkAlignment}));
        ::new (chunk) SChunkHead{this};
        m_chunks.push_back(chunk);
        m_nChunk = m_chunks.size() - 1;
    }
    m_pUnused = m_chunks[m_nChunk] + m_nBlockSize;
    m_pChunkEnd = m_chunks[m_nChunk] + m_nChunkBytes;
}

void CFixedBlockPool::StartAgain()
{
    // Every block is back, so none on the free list is needed to keep it apart from one in use.
    m_pFree = nullptr;
    if (m_chunks.empty())
        return;
    m_nChunk = 0;
    m_pUnused = m_chunks[0] + m_nBlockSize;
    m_pChunkEnd = m_chunks[0] + m_nChunkBytes;
}
