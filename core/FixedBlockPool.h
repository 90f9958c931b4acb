#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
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
//
// When every block the pool handed out has come back, it forgets its free list and hands its chunks out again
// from the start, block after block, so the objects made next lie in order and no list is walked to make
// them. A block may be given back to another pool of the same block size and blocks per chunk (one on another
// thread): it joins that pool's free list, and neither pool starts again from its chunks after that, since
// neither knows any more when all of its own blocks are back.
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
            ++m_nInUse;
            return block;
        }
        if (m_pUnused == m_pChunkEnd)
            NextChunk();
        void* block = m_pUnused;
        m_pUnused += m_nBlockSize;
        ++m_nInUse;
        return block;
    }

    // Up to nWanted blocks (at least 1) lying one after another, the first returned and their number put in
    // nGot; each is the caller's until Free, as if Allocate had handed it out. Throws std::bad_alloc when the
    // heap is out.
    std::byte* AllocateRun(std::size_t nWanted, std::size_t& nGot)
    {
        if (m_pFree || m_pUnused == m_pChunkEnd || nWanted <= 1) {
            nGot = 1;
            return static_cast<std::byte*>(Allocate());
        }
        nGot = std::min(nWanted, static_cast<std::size_t>(m_pChunkEnd - m_pUnused) / m_nBlockSize);
        std::byte* run = m_pUnused;
        m_pUnused += nGot * m_nBlockSize;
        m_nInUse += nGot;
        return run;
    }

    // Gives back a block Allocate handed out; the next Allocate hands it out again.
    void Free(void* p) noexcept
    {
        assert(p != nullptr);
        const bool bOwn = IsOwn(static_cast<const std::byte*>(p));
        m_pFree = ::new (p) SFreeBlock{m_pFree};
        if (!bOwn) [[unlikely]]
            m_bMixed = true;
        else if (--m_nInUse == 0 && !m_bMixed)
            StartAgain();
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
    // Whether p lies in one of this pool's chunks: the one found last (blocks are mostly given back in runs
    // from one chunk), else the one a search of the chunks by address finds.
    bool IsOwn(const std::byte* p) noexcept
    {
        if (std::less_equal<>()(m_pHitFirst, p) && std::less<>()(p, m_pHitEnd)) [[likely]]
            return true;
        return FindOwnChunk(p);
    }
    bool FindOwnChunk(const std::byte* p) noexcept;
    void NextChunk();
    void StartAgain();

    std::size_t m_nBlockSize;
    std::size_t m_nBlocksPerChunk;
    std::size_t m_nChunkBytes; // nBlocksPerChunk blocks
    SFreeBlock* m_pFree = nullptr;
    // The part of the chunk being handed out that never has been since the pool last started from its first.
    std::byte* m_pUnused = nullptr;
    std::byte* m_pChunkEnd = nullptr;
    std::size_t m_nChunk = 0;                           // the chunk m_pUnused lies in
    std::size_t m_nInUse = 0;                           // blocks of this pool handed out and not given back
    bool m_bMixed = false;                              // a block of another pool was given back here
    std::vector<std::unique_ptr<std::byte[]>> m_chunks; // in the order taken
    std::vector<const std::byte*> m_chunksByAddress;
    const std::byte* m_pHitFirst = nullptr; // the chunk a block given back was last found in
    const std::byte* m_pHitEnd = nullptr;
};
