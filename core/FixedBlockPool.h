#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

// Under AddressSanitizer every object keeps its own heap block, so leaks and use after free are still caught.
#if defined(__SANITIZE_ADDRESS__)
#define GRAVIDEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRAVIDEL_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(GRAVIDEL_ADDRESS_SANITIZER)
inline constexpr bool BLOCK_POOLS_ENABLED = false;
#else
inline constexpr bool BLOCK_POOLS_ENABLED = true;
#endif

// Equal blocks of memory carved from chunks and handed out again from a free list once given back. Cheaper
// than the heap for many small objects of one size. Not thread-safe: give each thread its own pool. The
// chunks are kept until the pool itself is destroyed.
class CFixedBlockPool
{
public:
    // Blocks of at least nBlockSize bytes aligned to nAlignment (a power of two, at most the heap's default
    // alignment), nBlocksPerChunk (at least 1) to each chunk taken from the heap.
    CFixedBlockPool(std::size_t nBlockSize, std::size_t nAlignment, std::size_t nBlocksPerChunk);
    CFixedBlockPool(const CFixedBlockPool&) = delete;
    CFixedBlockPool& operator=(const CFixedBlockPool&) = delete;
    // Frees every chunk; blocks still handed out become invalid.
    ~CFixedBlockPool() = default;

    // One uninitialised block, owned by the caller until Free. Throws std::bad_alloc when the heap is out.
    void* Allocate()
    {
        if (m_pFree) {
            SFreeBlock* block = m_pFree;
            m_pFree = block->pNext;
            return block;
        }
        if (m_pUnused == m_pChunkEnd)
            AddChunk();
        void* block = m_pUnused;
        m_pUnused += m_nBlockSize;
        return block;
    }

    // Gives back a block Allocate handed out; the next Allocate hands it out again.
    void Free(void* p) noexcept
    {
        assert(p != nullptr);
        m_pFree = ::new (p) SFreeBlock{m_pFree};
    }

    // Bytes in each block, the asked-for size rounded up to the alignment and to room for the free list.
    std::size_t GetBlockSize() const { return m_nBlockSize; }
    // Chunks taken from the heap so far.
    std::size_t GetChunkCount() const { return m_chunks.size(); }

private:
    struct SFreeBlock
    {
        SFreeBlock* pNext;
    };

    void AddChunk();

    std::size_t m_nBlockSize;
    std::size_t m_nBlocksPerChunk;
    SFreeBlock* m_pFree = nullptr;
    // The part of the newest chunk never handed out yet.
    std::byte* m_pUnused = nullptr;
    std::byte* m_pChunkEnd = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> m_chunks;
};
