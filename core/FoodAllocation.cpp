#include "core/FixedBlockPool.h"
#include "core/Food.h"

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
