// The diet view's layout rectangles, worked by hand for a 1024 x 600 client with an 8 x 16 font.
#include "view/ViewLayout.h"

#include <gtest/gtest.h>

namespace {

CLayoutMetrics Metrics(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                       std::int16_t cw = 8, std::int16_t lh = 16, bool bLowResolution = false)
{
    CLayoutMetrics m;
    m.rcClient = CViewRect{left, top, right, bottom};
    m.cw = cw;
    m.lh = lh;
    m.iconWidth = 32;
    m.iconHeight = 32;
    m.bLowResolution = bLowResolution;
    return m;
}

CViewRect R(int left, int top, int right, int bottom)
{
    return CViewRect{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                     static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom)};
}

// aw 72, half 512, colw 159, h15 24, L 8, X 520, R0 418, R1 930, T 41, B 416.
TEST(ViewLayout, ControlsOfATypicalClientArea)
{
    const CViewLayout v = ComputeLayout(Metrics(0, 0, 1024, 600));
    struct Case
    {
        const char* name;
        CViewRect actual;
        CViewRect expected;
    } cases[] = {
        {"meal combo", v.rcMealCombo, R(8, 8, 418, 144)},
        {"group combo", v.rcGroupCombo, R(520, 8, 930, 512)},
        {"search text", v.rcSearchText, R(520, 8, 930, 32)},
        {"meal list", v.rcMealList, R(8, 41, 418, 416)},
        {"food list", v.rcFoodList, R(520, 41, 930, 416)},
        {"delete", v.rcDelete, R(428, 41, 500, 73)},
        {"amount", v.rcAmount, R(428, 350, 500, 374)},
        {"amount ok", v.rcAmountOk, R(428, 384, 500, 416)},
        {"search", v.rcSearch, R(940, 8, 1012, 32)},
        {"eat", v.rcEat, R(940, 41, 1012, 73)},
        {"fat icon", v.rcFatIcon, R(428, 83, 460, 115)},
        {"back", v.rcBack, R(0, 425, 1024, 600)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(ViewLayout, GridColumnsRowsAndCells)
{
    const CViewLayout v = ComputeLayout(Metrics(0, 0, 1024, 600));
    const int lefts[GRID_COLUMNS] = {8, 177, 346, 515, 684, 853};
    for (int k = 0; k < GRID_COLUMNS; ++k)
        EXPECT_EQ(v.rcColumn[k], R(lefts[k], 430, lefts[k] + 159, 590)) << "column " << k;
    for (int r = 0; r < GRID_ROWS; ++r) {
        const int top = 451 + 16 * r;
        EXPECT_EQ(v.rcName[r], R(18, top, 157, top + 16)) << "row " << r;
        EXPECT_EQ(v.rcCell[r][0], R(187, top, 326, top + 16)) << "row " << r;
        EXPECT_EQ(v.rcCell[r][1], R(356, top, 495, top + 16)) << "row " << r;
        EXPECT_EQ(v.rcCell[r][2], R(525, top, 664, top + 16)) << "row " << r;
        EXPECT_EQ(v.rcRda[r], R(694, top, 833, top + 14)) << "row " << r;
        EXPECT_EQ(v.rcUnit[r], R(863, top, 1002, top + 16)) << "row " << r;
    }
}

// A client rectangle that does not start at 0: the lists and combo bottoms take rc.top into account, the rest
// keeps the fixed offsets (half comes from rc.right alone).
TEST(ViewLayout, OffsetClientRectangle)
{
    const CViewLayout v = ComputeLayout(Metrics(10, 20, 810, 520, 7, 15));
    // aw 63, half 405, colw 121, h15 22, L 17, X 412, R0 329, R1 724, T 39, B 500-150+14-40 = 324.
    EXPECT_EQ(v.rcMealCombo, R(17, 7, 329, 20 + 135));
    EXPECT_EQ(v.rcGroupCombo, R(412, 7, 724, 20 + 480));
    EXPECT_EQ(v.rcMealList, R(17, 39, 329, 324));
    EXPECT_EQ(v.rcAmount, R(339, 324 - 30 - 10 - 22, 402, 324 - 30 - 10));
    EXPECT_EQ(v.rcBack, R(10, 520 - 150 - 15, 810, 520));
    EXPECT_EQ(v.rcColumn[1], R(17 + 121 + 10, 360, 17 + 121 + 10 + 121, 510));
}

// h15 is an unsigned shift of 3 * lh: an odd product rounds down.
TEST(ViewLayout, OneAndAHalfLinesRoundDown)
{
    const CViewLayout v = ComputeLayout(Metrics(0, 0, 640, 480, 8, 13));
    EXPECT_EQ(v.rcSearchText.bottom, 8 + 19);
    EXPECT_EQ(v.rcSearch.bottom, 8 + 19);
}

TEST(ViewLayout, FatIconFollowsScreenHeight)
{
    struct Case
    {
        int screenHeight;
        int left;
    } cases[] = {{479, 940}, {480, 428}, {200, 940}, {1080, 428}};
    for (const Case& c : cases) {
        const bool bLow = IsLowResolutionHeight(c.screenHeight);
        const CViewLayout v = ComputeLayout(Metrics(0, 0, 1024, 600, 8, 16, bLow));
        // Below "I Eat" on a low screen, below "Delete" otherwise; always the icon's size.
        EXPECT_EQ(v.rcFatIcon, R(c.left, 83, c.left + 32, 115)) << c.screenHeight;
        const CViewRect& above = bLow ? v.rcEat : v.rcDelete;
        EXPECT_EQ(v.rcFatIcon.left, above.left) << c.screenHeight;
        EXPECT_GT(v.rcFatIcon.top, above.bottom) << c.screenHeight;
    }
}

TEST(ViewLayout, MonochromeNeedsOnePlaneOfOneBit)
{
    EXPECT_TRUE(IsMonochromeDepth(1, 1));
    EXPECT_FALSE(IsMonochromeDepth(1, 4));
    EXPECT_FALSE(IsMonochromeDepth(4, 1));
    EXPECT_FALSE(IsMonochromeDepth(1, 32));
}

// Tiny, empty and inverted clients wrap in 16 bits instead of failing.
TEST(ViewLayout, TinyClientWrapsInSixteenBits)
{
    const CViewLayout empty = ComputeLayout(Metrics(0, 0, 0, 0));
    // (0 - 70) as unsigned 16 bits is 65466; / 6 = 10911, which does not fit a signed 16-bit value's sign.
    EXPECT_EQ(empty.rcColumn[0].left, 8);
    EXPECT_EQ(empty.rcColumn[0].right, static_cast<std::int16_t>(8 + 10911));
    EXPECT_EQ(empty.rcColumn[1].left, static_cast<std::int16_t>(8 + 10911 + 10));
    EXPECT_EQ(empty.rcColumn[3].right, static_cast<std::int16_t>(8 + 4 * 10911 + 30)); // wrapped negative
    EXPECT_LT(empty.rcColumn[3].right, 0);
    EXPECT_EQ(empty.rcBack, R(0, -175, 0, 0));

    const CViewLayout huge = ComputeLayout(Metrics(-32768, -32768, 32767, 32767, 2000, 3000));
    // 32 * 3000 = 96000 wraps in 16 bits.
    EXPECT_EQ(huge.rcSearchText.bottom, static_cast<std::int16_t>(2000 + 4500));
    EXPECT_EQ(huge.rcGroupCombo.bottom, static_cast<std::int16_t>(-32768 + 96000 - 65536));
    // 3 * 12000 = 36000 is negative as a signed 16-bit value; the shift is unsigned all the same.
    EXPECT_EQ(ComputeLayout(Metrics(0, 0, 1024, 600, 8, 12000)).rcSearchText.bottom, 8 + 18000);
    // Odd rights halve toward zero.
    EXPECT_EQ(ComputeLayout(Metrics(0, 0, -101, 0)).rcFoodList.left, -50 + 8);
}

TEST(ViewLayout, ComputedOncePerRun)
{
    ResetViewLayout();
    EXPECT_EQ(g_bLayoutDone, 0);
    const CViewLayout first = SharedViewLayout(Metrics(0, 0, 1024, 600));
    EXPECT_EQ(g_bLayoutDone, 1);
    EXPECT_EQ(first, ComputeLayout(Metrics(0, 0, 1024, 600)));
    // A second day on a different frame reuses the first layout.
    EXPECT_EQ(SharedViewLayout(Metrics(0, 0, 640, 400, 6, 12, true)), first);
    ResetViewLayout();
    EXPECT_EQ(SharedViewLayout(Metrics(0, 0, 640, 400, 6, 12, true)),
              ComputeLayout(Metrics(0, 0, 640, 400, 6, 12, true)));
    ResetViewLayout();
}

} // namespace
