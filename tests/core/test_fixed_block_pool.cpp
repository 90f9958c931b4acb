// The pool of equal blocks behind food entries, and food entries taken from it.
#include "core/FixedBlockPool.h"
#include "core/Food.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

namespace {

struct SPoolCase
{
    std::size_t nSize;
    std::size_t nAlignment;
    std::size_t nPerChunk;
};

void PrintTo(const SPoolCase& c, std::ostream* os)
{
    *os << c.nSize << " bytes, aligned " << c.nAlignment << ", " << c.nPerChunk << " to a chunk";
}

class FixedBlockPoolTest : public testing::TestWithParam<SPoolCase>
{
};

TEST_P(FixedBlockPoolTest, BlocksAreDistinctAlignedWritableAndReused)
{
    const SPoolCase c = GetParam();
    CFixedBlockPool pool(c.nSize, c.nAlignment, c.nPerChunk);
    const std::size_t block = pool.GetBlockSize();
    EXPECT_GE(block, c.nSize);
    EXPECT_GE(block, sizeof(void*));
    EXPECT_EQ(block % c.nAlignment, 0u);

    // Several chunks' worth, the last one partly used.
    const std::size_t n = 3 * c.nPerChunk + 1;
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < n; ++i)
        blocks.push_back(pool.Allocate());
    EXPECT_EQ(pool.GetChunkCount(), 4u);

    // Each block filled to its asked-for size with its own byte; any overlap shows as a wrong byte.
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i]) % c.nAlignment, 0u) << i;
        std::memset(blocks[i], static_cast<int>(i & 0xFF), c.nSize);
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < c.nSize; ++k)
            ASSERT_EQ(static_cast<const unsigned char*>(blocks[i])[k], i & 0xFF) << i << " byte " << k;
    std::vector<std::uintptr_t> sorted;
    for (void* p : blocks)
        sorted.push_back(reinterpret_cast<std::uintptr_t>(p));
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 1; i < n; ++i)
        ASSERT_GE(sorted[i] - sorted[i - 1], block) << i;

    // Given back in a mixed order and taken again, over several rounds: the same blocks, no new chunk.
    const std::set<void*> first(blocks.begin(), blocks.end());
    for (int round = 0; round < 5; ++round) {
        for (std::size_t i = 0; i < n; i += 2)
            pool.Free(blocks[i]);
        for (std::size_t i = 1; i < n; i += 2)
            pool.Free(blocks[i]);
        std::set<void*> again;
        for (std::size_t i = 0; i < n; ++i)
            again.insert(blocks[i] = pool.Allocate());
        EXPECT_EQ(again, first) << "round " << round;
        EXPECT_EQ(pool.GetChunkCount(), 4u);
    }

    // Past what was given back, a fresh block comes from a new chunk.
    void* extra = pool.Allocate();
    EXPECT_EQ(first.count(extra), 0u);
    EXPECT_EQ(pool.GetChunkCount(), 4u + (n % c.nPerChunk == 0 ? 1u : 0u));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FixedBlockPoolTest,
                         testing::Values(SPoolCase{1, 1, 1}, SPoolCase{sizeof(CFood), alignof(CFood), 64},
                                         SPoolCase{24, 8, 5}, SPoolCase{40, 16, 7}, SPoolCase{3, 2, 100}));

// A larger entry type than CFood must not be handed a CFood-sized block.
class CFoodWithNote : public CFood
{
public:
    explicit CFoodWithNote(std::uint16_t nFood) : CFood(nFood, 2.0f)
    {
        m_note.fill(static_cast<char>(nFood));
    }
    std::array<char, 64> m_note{};
};

TEST(FoodAllocation, EntriesComeBackFromThePoolAndLargerOnesUseTheHeap)
{
    std::vector<std::unique_ptr<CFood>> foods;
    for (std::uint16_t i = 0; i < 5000; ++i) {
        if (i % 10 == 0)
            foods.push_back(std::make_unique<CFoodWithNote>(i));
        else
            foods.push_back(std::make_unique<CFood>(i, 0.5f));
    }
    for (std::size_t i = 0; i < foods.size(); ++i) {
        ASSERT_EQ(foods[i]->m_nFood, i);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(foods[i].get()) % alignof(CFoodWithNote), 0u);
        if (const auto* noted = dynamic_cast<const CFoodWithNote*>(foods[i].get())) {
            ASSERT_EQ(noted->m_note[63], static_cast<char>(i)) << i;
        }
    }

    if (!BLOCK_POOLS_ENABLED) {
        GTEST_SKIP() << "every entry takes its own heap block under the address sanitizer";
    }
    // The pool hands out the most recently freed block first.
    CFood* freed = foods[1].get();
    foods[1].reset();
    auto next = std::make_unique<CFood>(7, 1.0f);
    EXPECT_EQ(next.get(), freed);
    foods.clear();
}

} // namespace
