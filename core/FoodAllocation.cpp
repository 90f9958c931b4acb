#include "core/FixedBlockPool.h"
#include "core/Food.h"
#include "core/Meal.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

constexpr std::size_t FOOD_BLOCKS_PER_CHUNK = 2048;

// One pool per thread, so no lock is needed. It is never destroyed: an entry may outlive its thread's end or
// be destroyed during static destruction, and an entry freed on another thread joins that thread's pool,
// which is sound because every pool's chunks stay valid for the whole run.
thread_local CFixedBlockPool* t_pFoodPool = nullptr;

[[gnu::noinline]] CFixedBlockPool& NewFoodPool()
{
    t_pFoodPool = new CFixedBlockPool(sizeof(CFood), alignof(CFood), FOOD_BLOCKS_PER_CHUNK);
    return *t_pFoodPool;
}

// Inline but for the pool's making, so that reading a day of thousands of entries pays no call per entry
// here.
CFixedBlockPool& FoodPool()
{
    if (CFixedBlockPool* pool = t_pFoodPool) [[likely]]
        return *pool;
    return NewFoodPool();
}

} // namespace

void* CFood::operator new(std::size_t size)
{
    if (BLOCK_POOLS_ENABLED && size == sizeof(CFood))
        return FoodPool().Allocate();
    return ::operator new(size);
}

void CFood::operator delete(void* p, std::size_t size) noexcept
{
    if (!p)
        return;
    if (BLOCK_POOLS_ENABLED && size == sizeof(CFood))
        FoodPool().Free(p);
    else
        ::operator delete(p); // the unsized form: clang declares the sized one only with -fsized-deallocation
}

// Here, beside CFood's allocation, so that each entry's block is taken from the pool without a call: runs of
// blocks that lie one after another when the pool has them (after a day is closed, all of them), one at a
// time from its free list otherwise. Each entry is appended as it is made, into room set aside first; should
// the heap run out on the way, the meal keeps the entries made so far and nothing else.
void CMeal::AddEntries(std::span<const SFoodValue> values)
{
    if constexpr (!BLOCK_POOLS_ENABLED) {
        for (const SFoodValue& value : values)
            m_entries.push_back(std::make_unique<CFood>(value.nFood, value.fServings));
        return;
    }
    CFixedBlockPool& pool = FoodPool();
    // Room for all of them at once, growing as appending does, so a long meal read in batches moves its
    // entries only now and then.
    const std::size_t nNeeded = m_entries.size() + values.size();
    if (nNeeded > m_entries.capacity())
        m_entries.reserve(std::max(nNeeded, 2 * m_entries.capacity()));
    const std::size_t nBlock = pool.GetBlockSize();
    for (std::size_t k = 0; k < values.size();) {
        // The blocks are those CFood's own operator new would take, and its operator delete gives back.
        std::size_t nGot = 0;
        std::byte* run = pool.AllocateRun(values.size() - k, nGot);
        for (const std::byte* const runEnd = run + nGot * nBlock; run != runEnd; run += nBlock, ++k)
            m_entries.emplace_back(::new (run) CFood(values[k].nFood, values[k].fServings));
    }
}
