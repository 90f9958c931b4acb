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
    m_nChunkBytes = m_nBlockSize * m_nBlocksPerChunk;
}

bool CFixedBlockPool::FindOwnChunk(const std::byte* p) noexcept
{
    // The last chunk starting at or below p, if p lies inside it. Pointers of different blocks of the heap
    // are ordered with std::less, which is a total order.
    const auto after = std::upper_bound(m_chunksByAddress.begin(), m_chunksByAddress.end(), p, std::less<>());
    if (after == m_chunksByAddress.begin())
        return false;
    const std::byte* first = *(after - 1);
    if (!std::less<>()(p, first + m_nChunkBytes))
        return false;
    m_pHitFirst = first;
    m_pHitEnd = first + m_nChunkBytes;
    return true;
}

void CFixedBlockPool::NextChunk()
{
    // The chunks already taken first, when the pool has started again from its first.
    if (m_nChunk + 1 < m_chunks.size() && m_pChunkEnd != nullptr) {
        ++m_nChunk;
    } else {
        // new[] of bytes is aligned for any type up to the heap's default alignment.
        m_chunks.reserve(m_chunks.size() + 1);
        m_chunksByAddress.reserve(m_chunksByAddress.size() + 1);
        auto chunk = std::make_unique_for_overwrite<std::byte[]>(m_nChunkBytes);
        m_chunksByAddress.insert(
            std::upper_bound(m_chunksByAddress.begin(), m_chunksByAddress.end(), chunk.get(), std::less<>()),
            chunk.get());
        m_chunks.push_back(std::move(chunk));
        m_nChunk = m_chunks.size() - 1;
    }
    m_pUnused = m_chunks[m_nChunk].get();
    m_pChunkEnd = m_pUnused + m_nChunkBytes;
}

void CFixedBlockPool::StartAgain()
{
    // Every block is back, so none on the free list is needed to keep it apart from one in use.
    m_pFree = nullptr;
    if (m_chunks.empty())
        return;
    m_nChunk = 0;
    m_pUnused = m_chunks[0].get();
    m_pChunkEnd = m_pUnused + m_nChunkBytes;
}
