// The pool of equal blocks behind food entries, and food entries taken from it.
#include "core/FixedBlockPool.h"
#include "core/Food.h"
#include "core/Meal.h"

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <utility>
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

// Once every block is back, the pool hands out its chunks again from the start, block after block, in the
// order a new pool did; while any one is still out, that one is never handed out, whatever else comes back.
TEST_P(FixedBlockPoolTest, StartsAgainFromItsFirstChunkOnlyWhenEveryBlockIsBack)
{
    const SPoolCase c = GetParam();
    CFixedBlockPool pool(c.nSize, c.nAlignment, c.nPerChunk);
    const std::size_t n = 2 * c.nPerChunk + 1;
    std::vector<void*> fresh;
    for (std::size_t i = 0; i < n; ++i)
        fresh.push_back(pool.Allocate());
    const std::size_t nChunks = pool.GetChunkCount();
    for (std::size_t kept = 0; kept < n; kept += std::max<std::size_t>(1, n / 4)) {
        SCOPED_TRACE("block " + std::to_string(kept) + " kept out");
        for (std::size_t i = 0; i < n; ++i)
            if (i != kept)
                pool.Free(fresh[i]);
        std::vector<void*> again;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            again.push_back(pool.Allocate());
            ASSERT_NE(again.back(), fresh[kept]) << i;
        }
        EXPECT_EQ(std::set<void*>(again.begin(), again.end()).size(), n - 1);
        for (void* p : again)
            pool.Free(p);
        pool.Free(fresh[kept]); // the last one back
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(pool.Allocate(), fresh[i]) << i;
        EXPECT_EQ(pool.GetChunkCount(), nChunks);
    }
}

// Runs of blocks lie one after another inside one chunk, as many as asked or as the chunk has left (one when
// blocks wait on the free list), and never on a block still out: a mix of runs, single blocks and blocks
// given back, each block filled with its own byte and checked at the end.
TEST_P(FixedBlockPoolTest, RunsAreAdjacentFreeBlocksOfOneChunk)
{
    const SPoolCase c = GetParam();
    CFixedBlockPool pool(c.nSize, c.nAlignment, c.nPerChunk);
    const std::size_t block = pool.GetBlockSize();
    std::vector<std::pair<unsigned char*, unsigned char>> out; // blocks still out, with their byte
    unsigned char next = 1;
    const auto take = [&](unsigned char* p) {
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % c.nAlignment, 0u);
        for (const auto& [q, byte] : out)
            ASSERT_NE(p, q) << "a block still out handed out again";
        std::memset(p, next, c.nSize);
        out.emplace_back(p, next++);
    };
    const std::size_t wants[] = {1, 2, 3, c.nPerChunk, c.nPerChunk + 1, 7, 1000};
    for (int round = 0; round < 6; ++round) {
        for (const std::size_t want : wants) {
            std::size_t got = 0;
            auto* run = reinterpret_cast<unsigned char*>(pool.AllocateRun(want, got));
            ASSERT_GE(got, 1u);
            ASSERT_LE(got, std::min(want, c.nPerChunk)) << "want " << want;
            for (std::size_t i = 0; i < got; ++i)
                take(run + i * block);
            take(static_cast<unsigned char*>(pool.Allocate()));
        }
        // Every third block back, and in the last rounds all of them, so runs start from the first chunk
        // again.
        std::vector<std::pair<unsigned char*, unsigned char>> kept;
        for (std::size_t i = 0; i < out.size(); ++i) {
            for (std::size_t k = 0; k < c.nSize; ++k)
                ASSERT_EQ(out[i].first[k], out[i].second) << "byte " << k << " of a block written over";
            if (round >= 4 || i % 3 == 0)
                pool.Free(out[i].first);
            else
                kept.push_back(out[i]);
        }
        out = kept;
    }
}

// A block given back to another pool of the same sizes (an entry freed on another thread) joins that pool's
// free list; neither pool then hands out a block that is still out, though each has had as many back as it
// handed out.
TEST_P(FixedBlockPoolTest, ABlockOfAnotherPoolNeverMakesAPoolHandOutOneStillOut)
{
    const SPoolCase c = GetParam();
    CFixedBlockPool a(c.nSize, c.nAlignment, c.nPerChunk);
    CFixedBlockPool b(c.nSize, c.nAlignment, c.nPerChunk);
    void* fromA = a.Allocate();
    void* keptA = a.Allocate();
    void* fromB = b.Allocate();
    void* keptB = b.Allocate();
    b.Free(fromA); // b has had two back and handed out two
    b.Free(fromB);
    a.Free(b.Allocate()); // and a has had one back, from b's list
    std::set<void*> handed;
    for (std::size_t i = 0; i < 3 * c.nPerChunk + 3; ++i) {
        void* p = b.Allocate();
        void* q = a.Allocate();
        ASSERT_NE(p, keptB) << i;
        ASSERT_NE(p, keptA) << i;
        ASSERT_NE(q, keptA) << i;
        ASSERT_NE(q, keptB) << i;
        ASSERT_TRUE(handed.insert(p).second) << i;
        ASSERT_TRUE(handed.insert(q).second) << i;
    }
}

// A seeded random mix of single blocks, runs and blocks given back, over three pools of the same sizes
// (entries of three threads), in some rounds a few blocks given back to a pool other than the one that handed
// them out, and now and then every block back at once: against a table of the blocks out, no block handed out
// overlaps one still out, and each keeps what was written into it until it is given back.
TEST_P(FixedBlockPoolTest, RandomUseAgainstATableOfTheBlocksOut)
{
    const SPoolCase c = GetParam();
    std::vector<std::unique_ptr<CFixedBlockPool>> pools(3);
    const std::size_t block = CFixedBlockPool(c.nSize, c.nAlignment, c.nPerChunk).GetBlockSize();
    struct SOut
    {
        std::uintptr_t end;
        unsigned char byte;
        std::size_t pool; // the pool that handed it out
    };
    std::map<std::uintptr_t, SOut> out; // by address
    std::vector<std::uintptr_t> order;  // the same blocks, for picking one at random
    std::mt19937 random(20261224u + static_cast<unsigned>(c.nSize * 131 + c.nPerChunk));
    unsigned char next = 0;
    const auto take = [&](unsigned char* p, std::size_t pool) {
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        ASSERT_EQ(at % c.nAlignment, 0u);
        const auto after = out.lower_bound(at);
        ASSERT_TRUE(after == out.end() || after->first >= at + block) << "a block still out handed out again";
        ASSERT_TRUE(after == out.begin() || std::prev(after)->second.end <= at)
            << "a block still out handed out again";
        next = static_cast<unsigned char>(next % 251 + 1);
        std::memset(p, next, c.nSize);
        out.emplace(at, SOut{at + block, next, pool});
        order.push_back(at);
    };
    const auto giveBack = [&](std::size_t k, std::size_t pool) {
        const std::uintptr_t at = order[k];
        const SOut& o = out.at(at);
        const auto* p = reinterpret_cast<const unsigned char*>(at);
        if (std::any_of(p, p + c.nSize, [&o](unsigned char byte) { return byte != o.byte; }))
            ADD_FAILURE() << "a block still out written over";
        out.erase(at);
        order[k] = order.back();
        order.pop_back();
        pools[pool]->Free(reinterpret_cast<void*>(at));
    };
    // Rounds of new pools, every other one with no block given back to another pool, so that the pools also
    // start again from their first chunks. Each round grows, shrinks until every block is back, and grows
    // past what it held before, so the pools also hand out blocks never handed out since they started again.
    const auto allBack = [&] {
        while (!order.empty())
            giveBack(order.size() - 1, out.at(order.back()).pool);
    };
    for (int step = 0; step < 40000; ++step) {
        const int round = step / 4000;
        const int inRound = step % 4000;
        const bool bAcross = round % 2 == 1;
        const bool bGrowing = inRound < 1000 || inRound >= 1500;
        if (inRound == 0) {
            allBack();
            for (auto& p : pools)
                p = std::make_unique<CFixedBlockPool>(c.nSize, c.nAlignment, c.nPerChunk);
        }
        const std::size_t pool = random() % pools.size();
        const unsigned what = random() % 100;
        if (what < (bGrowing ? 40u : 15u)) {
            take(static_cast<unsigned char*>(pools[pool]->Allocate()), pool);
        } else if (what < (bGrowing ? 55u : 20u)) {
            const std::size_t want = 1 + random() % (2 * c.nPerChunk + 2);
            std::size_t got = 0;
            auto* run = reinterpret_cast<unsigned char*>(pools[pool]->AllocateRun(want, got));
            ASSERT_GE(got, 1u);
            ASSERT_LE(got, std::min(want, c.nPerChunk));
            for (std::size_t i = 0; i < got; ++i)
                take(run + i * block, pool);
        } else if (bGrowing || what < 98) {
            if (order.empty())
                continue;
            const std::size_t k = random() % order.size();
            // Mostly to the pool that handed it out, now and then to another one.
            const std::size_t owner = out.at(order[k]).pool;
            giveBack(k, bAcross && random() % 10 == 0 ? pool : owner);
        } else {
            allBack();
        }
        if (inRound == 1499)
            allBack();
        if (testing::Test::HasFailure())
            break;
    }
    allBack();
}

#if defined(__GLIBC__) && !defined(GRAVIDEL_ADDRESS_SANITIZER)
// The chunks take from the system about what their blocks need: chunks of 2047 or 2048 blocks of an entry's
// size once came over-aligned, which left a hole of up to a chunk before each in the heap (a 30,000-entry day
// held ~480 KB more than its entries) or, aligned wider, took a mapping of several chunks' size for each.
TEST(FixedBlockPool, ChunksTakeFromTheSystemAboutWhatTheirBlocksNeed)
{
    const auto taken = [] {
        const struct mallinfo2 info = mallinfo2();
        return static_cast<long long>(info.arena + info.hblkhd);
    };
    constexpr std::size_t CHUNKS = 200; // more than any free room the heap may have had before
    for (const std::size_t perChunk : {2047, 2048}) {
        SCOPED_TRACE(std::to_string(perChunk) + " blocks to a chunk");
        CFixedBlockPool pool(sizeof(CFood), alignof(CFood), perChunk);
        std::vector<void*> blocks;
        blocks.reserve(perChunk * CHUNKS);
        const long long before = taken();
        for (std::size_t i = 0; i < perChunk * CHUNKS; ++i)
            blocks.push_back(pool.Allocate());
        const long long grown = taken() - before;
        ASSERT_EQ(pool.GetChunkCount(), CHUNKS);
        const auto needed = static_cast<long long>(CHUNKS * perChunk * pool.GetBlockSize());
        // An eighth more for the heap's own bookkeeping and the room it keeps at its top.
        EXPECT_LT(grown, needed + needed / 8) << "the chunks' blocks need " << needed << " bytes";
        for (void* p : blocks)
            pool.Free(p);
    }
}
#endif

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

// Entries made on another thread come from that thread's own pool and may be destroyed here: they join this
// thread's pool, which from then on never hands out an entry still in use, though as many have come back to
// it as it handed out.
TEST(FoodAllocation, EntriesMadeOnAnotherThreadAreDestroyedHere)
{
    constexpr std::size_t COUNT = 3 * 2048;
    std::vector<std::unique_ptr<CFood>> made;
    std::thread([&made] {
        for (std::size_t i = 0; i < COUNT; ++i)
            made.push_back(std::make_unique<CFood>(static_cast<std::uint16_t>(i % BUILTIN_FOOD_COUNT), 1.5f));
    }).join();
    // This thread's own entries, made and destroyed in turn with the other thread's, half of each kept.
    std::vector<std::unique_ptr<CFood>> own;
    for (std::size_t i = 0; i < COUNT; ++i) {
        own.push_back(std::make_unique<CFood>(static_cast<std::uint16_t>(i % BUILTIN_FOOD_COUNT), 2.0f));
        if (i % 2 == 0) {
            made[i].reset();
            own[i].reset();
        }
    }
    std::set<const CFood*> live;
    for (const auto* entries : {&made, &own})
        for (const auto& entry : *entries)
            if (entry)
                live.insert(entry.get());
    ASSERT_EQ(live.size(), COUNT);
    for (std::size_t i = 0; i < 2 * COUNT; ++i) {
        own.push_back(std::make_unique<CFood>(1, 1.0f));
        ASSERT_TRUE(live.insert(own.back().get()).second) << "an entry in use handed out again, " << i;
    }
    for (std::size_t i = 1; i < COUNT; i += 2) {
        ASSERT_EQ(made[i]->m_nFood, i % BUILTIN_FOOD_COUNT) << i;
        ASSERT_EQ(made[i]->m_fServings, 1.5f) << i;
    }
}

#if defined(__GLIBC__)
// A meal's entries made with the process's address space held a little above what it uses, so the heap runs
// out midway: 0 when the meal keeps the entries made so far, each as it was given, and once they are
// destroyed the pool hands out its blocks again without handing one out twice; otherwise what went wrong, on
// stderr.
int MakeAMealUntilTheHeapRunsOut()
{
    constexpr std::size_t COUNT = 1'000'000; // 16 MB of entries
    std::vector<SFoodValue> values(COUNT);
    for (std::size_t i = 0; i < COUNT; ++i)
        values[i] = {static_cast<std::uint16_t>(i % BUILTIN_FOOD_COUNT), static_cast<float>(i % 7) * 0.5f};
    CMeal meal;
    rlimit saved{};
    long nPages = 0;
    std::ifstream("/proc/self/statm") >> nPages;
    if (::getrlimit(RLIMIT_AS, &saved) != 0 || nPages <= 0)
        return 2;
    // Room for the meal's 8 MB of entry pointers and about 4 MB of entries.
    rlimit held = saved;
    held.rlim_cur = std::min<rlim_t>(saved.rlim_cur, static_cast<rlim_t>(nPages) *
                                                             static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) +
                                                         COUNT * sizeof(void*) + (rlim_t{4} << 20));
    if (::setrlimit(RLIMIT_AS, &held) != 0)
        return 2;
    bool bRanOut = false;
    try {
        meal.AddEntries(values);
    } catch (const std::bad_alloc&) {
        bRanOut = true;
    }
    ::setrlimit(RLIMIT_AS, &saved);
    const auto nMade = static_cast<std::size_t>(meal.GetSize());
    if (!bRanOut || nMade == 0 || nMade >= COUNT) {
        std::fprintf(stderr, "the heap ran out: %d, entries made: %zu\n", bRanOut ? 1 : 0, nMade);
        return 1;
    }
    std::set<const CFood*> blocks;
    for (std::size_t i = 0; i < nMade; ++i) {
        const CFood* entry = meal.GetAt(static_cast<int>(i));
        if (entry == nullptr || entry->m_nFood != values[i].nFood ||
            entry->m_fServings != values[i].fServings || !blocks.insert(entry).second) {
            std::fprintf(stderr, "entry %zu of %zu made is not the one given\n", i, nMade);
            return 1;
        }
    }
    // A meal made again beside one still held, after all of the first are back.
    meal = CMeal();
    CMeal kept;
    kept.AddEntries(std::span(values).first(1000));
    CMeal again;
    again.AddEntries(std::span(values).first(nMade));
    std::set<const CFood*> live;
    for (const CMeal* m : {&kept, &again})
        for (int i = 0; i < m->GetSize(); ++i)
            if (!live.insert(m->GetAt(i)).second) {
                std::fprintf(stderr, "an entry in use handed out again\n");
                return 1;
            }
    return 0;
}
#endif

// Run in a process of its own, started afresh, so that no other test has left the heap room to spare.
TEST(FoodAllocationDeathTest, AMealMadeUntilTheHeapRunsOutKeepsTheEntriesMadeSoFar)
{
#if defined(__GLIBC__)
    if (!BLOCK_POOLS_ENABLED) {
        GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(MakeAMealUntilTheHeapRunsOut()), testing::ExitedWithCode(0), "");
#else
    GTEST_SKIP() << "the heap's behaviour at an address-space limit is known only with glibc";
#endif
}

} // namespace
