#pragma once

#include <cstdint>

// A rectangle of the diet view's layout in window pixels, 16-bit like every layout figure of the view.
struct CViewRect
{
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const CViewRect&) const = default;
};

inline constexpr int GRID_COLUMNS = 6;       // Information, Food Item, Meal Total, Day Total, % RDA, Unit
inline constexpr int GRID_ROWS = 8;          // one per nutrient
inline constexpr int GRID_VALUE_COLUMNS = 3; // Food Item, Meal Total, Day Total

// Where every control of a diet view goes. Rows follow the nutrient order; rcCell is [row][value column].
struct CViewLayout
{
    CViewRect rcMealCombo;  // drop-down part included
    CViewRect rcGroupCombo; // drop-down part included
    CViewRect rcMealList;
    CViewRect rcFoodList;
    CViewRect rcEat;
    CViewRect rcDelete;
    CViewRect rcAmountOk;
    CViewRect rcAmount;
    CViewRect rcSearchText;
    CViewRect rcSearch;
    CViewRect rcFatIcon;
    CViewRect rcBack;
    CViewRect rcColumn[GRID_COLUMNS];
    CViewRect rcName[GRID_ROWS];
    CViewRect rcCell[GRID_ROWS][GRID_VALUE_COLUMNS];
    CViewRect
        rcRda[GRID_ROWS]; // row 0 (Weight) has no % RDA panel, but its rectangle is computed all the same
    CViewRect rcUnit[GRID_ROWS];

    bool operator==(const CViewLayout&) const = default;
};

// What the layout is computed from: the frame's client rectangle, the view font's average character width and
// line height (character height plus external leading), the system icon size, all in pixels.
struct CLayoutMetrics
{
    CViewRect rcClient;
    std::int16_t cw = 0;
    std::int16_t lh = 0;
    std::int16_t iconWidth = 32;
    std::int16_t iconHeight = 32;
    bool bLowResolution = false; // screen lower than 480 pixels: the fat-warning buttons go below "I Eat"
};

// Lays out a diet view. Pure 16-bit arithmetic: sums wrap, divisions truncate toward zero, so a tiny or
// inverted client rectangle gives wrapped (useless but harmless) rectangles and never fails.
CViewLayout ComputeLayout(const CLayoutMetrics& metrics);

// The screen queries on raw screen facts, shared by the Qt screen queries and the tests.
bool IsMonochromeDepth(int nPlanes, int nBitsPerPixel); // one plane of one bit per pixel
bool IsLowResolutionHeight(int nScreenHeight);          // below 480 pixels

// The layout shared by every diet view of the run: computed by the first view, reused by all later ones even
// when the screen or the frame has changed since.
extern std::int16_t g_bLayoutDone;
extern CViewLayout g_viewLayout;

// Returns the run's layout, computing it from metrics only if no view has done so yet.
const CViewLayout& SharedViewLayout(const CLayoutMetrics& metrics);

// Forgets the run's layout so that the next view computes it again (tests only).
void ResetViewLayout();
