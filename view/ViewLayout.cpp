#include "view/ViewLayout.h"

#include "core/Wrap16.h"

std::int16_t g_bLayoutDone = 0;
CViewLayout g_viewLayout;

namespace {

// Every layout figure is a 16-bit integer; sums and products wrap exactly as they would in 16 bits.
constexpr auto W = Wrap16;

CViewRect Rect(int left, int top, int right, int bottom)
{
    return CViewRect{W(left), W(top), W(right), W(bottom)};
}

// A grid cell: the column inset by 10 pixels on each side, between the given row edges.
CViewRect Cell(const CViewRect& column, std::int16_t rowTop, std::int16_t rowBottom)
{
    return Rect(column.left + 10, rowTop, column.right - 10, rowBottom);
}

} // namespace

CViewLayout ComputeLayout(const CLayoutMetrics& m)
{
    const CViewRect& rc = m.rcClient;
    const std::int16_t cw = m.cw;
    const std::int16_t lh = m.lh;

    const std::int16_t aw = W((7 + 2) * cw); // "Amt. OK" plus two characters: buttons and the servings field
    const std::int16_t half = W(rc.right / 2);
    // The column width divides as unsigned: a client narrower than 70 pixels gives a huge width, not a
    // negative one.
    const std::int16_t colw = W(WrapU16(rc.right - rc.left - 70) / 6u);
    const std::int16_t h15 = W(WrapU16(3 * lh) >> 1);
    const std::int16_t L = W(rc.left + cw);
    const std::int16_t X = W(half + cw);
    const std::int16_t R0 = W(L + half - aw - 30);
    const std::int16_t R1 = W(X + half - aw - 30);
    const std::int16_t T = W(2 * cw + 25);
    const std::int16_t B = W(rc.bottom - rc.top - 10 * lh + 2 * cw - 40);

    CViewLayout v;
    v.rcMealCombo = Rect(L, cw, R0, rc.top + 9 * lh);
    v.rcGroupCombo = Rect(X, cw, R1, rc.top + 32 * lh);
    v.rcSearchText = Rect(X, cw, R1, cw + h15);
    v.rcMealList = Rect(L, T, R0, B);
    v.rcFoodList = Rect(X, T, R1, B);
    v.rcDelete = Rect(R0 + 10, T, R0 + 10 + aw, T + 2 * lh);
    v.rcAmount = Rect(R0 + 10, B - 2 * lh - 10 - h15, R0 + 10 + aw, B - 2 * lh - 10);
    v.rcAmountOk = Rect(R0 + 10, B - 2 * lh, R0 + 10 + aw, B);
    v.rcSearch = Rect(R1 + 10, cw, R1 + 10 + aw, cw + h15);
    v.rcEat = Rect(R1 + 10, T, R1 + 10 + aw, T + 2 * lh);
    const std::int16_t iconLeft = W((m.bLowResolution ? R1 : R0) + 10);
    const std::int16_t iconTop = W(T + 2 * lh + 10);
    v.rcFatIcon = Rect(iconLeft, iconTop, iconLeft + m.iconWidth, iconTop + m.iconHeight);
    v.rcBack = Rect(rc.left, rc.bottom - 10 * lh - 15, rc.right, rc.bottom);

    for (int k = 0; k < GRID_COLUMNS; ++k) {
        const std::int16_t left = k == 0 ? L : W(v.rcColumn[k - 1].right + 10);
        v.rcColumn[k] = Rect(left, rc.bottom - 10 * lh - 10, left + colw, rc.bottom - 10);
    }
    for (int r = 0; r < GRID_ROWS; ++r) {
        const std::int16_t top = W(v.rcColumn[0].top + lh + 5 + r * lh);
        const std::int16_t bottom = W(top + lh);
        v.rcName[r] = Cell(v.rcColumn[0], top, bottom);
        for (int j = 0; j < GRID_VALUE_COLUMNS; ++j)
            v.rcCell[r][j] = Cell(v.rcColumn[j + 1], top, bottom);
        v.rcRda[r] = Cell(v.rcColumn[4], top, W(top + lh - 2));
        v.rcUnit[r] = Cell(v.rcColumn[5], top, bottom);
    }
    return v;
}

bool IsMonochromeDepth(int nPlanes, int nBitsPerPixel)
{
    return nPlanes == 1 && nBitsPerPixel == 1;
}

bool IsLowResolutionHeight(int nScreenHeight)
{
    return nScreenHeight < 480;
}

const CViewLayout& SharedViewLayout(const CLayoutMetrics& metrics)
{
    if (!g_bLayoutDone) {
        g_viewLayout = ComputeLayout(metrics);
        g_bLayoutDone = 1;
    }
    return g_viewLayout;
}

void ResetViewLayout()
{
    g_viewLayout = CViewLayout{};
    g_bLayoutDone = 0;
}
