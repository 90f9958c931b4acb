#pragma once

#include "core/Canvas.h"
#include "core/Nutrients.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CWeightControlPlan;

// One row of the printed plan: a day file and its totals as read for the print-out.
struct CPlanPrintRow
{
    enum class State
    {
        Read,     // totals hold the file's totals
        NotFound, // the file cannot be opened any more
        Damaged,  // the file opens but is no day file
    };
    std::string strName; // the file's name as the system gives it
    State state = State::Read;
    CNutrients totals;
};

// Everything the printed plan shows, taken from the plan at the moment of printing.
struct CWeightPlanReport
{
    std::vector<CPlanPrintRow> rows;
    std::uint16_t nCurrentWeight = 0;
    std::uint16_t nActivityLevel = 0;
    std::int16_t nMaintenance = 0;
    std::int32_t lAverageEnergy = 0;
    std::uint16_t nAverageFatPercent = 0;
    double dPoundsPerWeek = 0;
    double dPoundsPerMonth = 0;
    double dPoundsPerQuarter = 0;
    double dProjectedWeight = 0;
    std::uint16_t nProjectionDays = 0;
    bool bGain = false;
};

// The report of plan, each of its day files read again (relative to the current folder) for its row.
CWeightPlanReport MakeWeightPlanReport(const CWeightControlPlan& plan);

// Where the plan's page parts go, in device pixels, for one canvas and font.
struct CWeightPlanGeometry
{
    int nLeft = 0;        // X0, the left margin: 0.8 inch
    int nTop = 0;         // first line: 0.6 inch down
    int nBottom = 0;      // no row or figure line reaches below this: 0.6 inch above the page's end
    int nLineHeight = 0;  // L
    int nTextWidth = 0;   // WD: the page less both margins
    int nFirstColumn = 0; // X1: the first amount column, a quarter of the text width in
    int nColumnWidth = 0; // AW: one eighth of the other three quarters
    int nValueColumn = 0; // VX: where the figures' values start
};

// The geometry of canvas with its current font.
CWeightPlanGeometry WeightPlanGeometry(ICanvas& canvas);

// Draws the plan from a fresh first page of canvas: title, headings, one row per day, the figures. Rows
// that do not fit continue on further pages under repeated column headings; the figures go to a page of
// their own when they do not fit below the last row. pFont is the print font when it has been built (null
// keeps the canvas's default font). False when the canvas refused a further page; what fitted is drawn.
bool PrintWeightPlan(ICanvas& canvas, const CWeightPlanReport& report, const CFontDesc* pFont);

// A file name as the plan shows and prints it: bytes that are not UTF-8 become U+FFFD and control
// characters (a newline, say) "?", so a name stays on one line.
std::string PlanDisplayName(const std::string& name);
