#pragma once

#include "core/Meal.h"
#include "core/Nutrients.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CVytDoc;

// One food entry of a meal as the analysis shows it.
struct CReportEntry
{
    std::uint16_t nFood = 0;
    float fServings = 1.0f;
    std::string strName;     // the food's name with its portion (its name text after the first ';')
    std::string strServings; // FloatToText of the servings
    std::string strText;     // strName, " [", strServings, then " serving]" for exactly 1, else " servings]"
    CNutrients amounts;      // CFood::GetNutrients of the food and servings
    std::uint16_t nFatPercent = 0; // percent of the entry's calories from fat
    bool bMarked = false;          // nFatPercent above the fat-warning level, both read as unsigned 16-bit

    // "*" for a marked entry, "-" otherwise.
    const char* Mark() const { return bMarked ? "*" : "-"; }
};

// One meal: its name, its entries in the meal's order, and its total.
struct CReportMeal
{
    int nMeal = 0;
    std::string strName; // "BREAKFAST" .. "SNACK - Evening"
    std::vector<CReportEntry> entries;
    CNutrients total;              // the meal total the day window shows
    std::uint16_t nFatPercent = 0; // FatPercent of total
};

// The analysis of one day, built once and laid out or written by every output (paper, preview, PDF,
// text, CSV, JSON), so they all show the same figures.
struct CDayReport
{
    std::string strTitle;    // "NUTRITIONAL  ANALYSIS"
    std::string strDayTitle; // the document's title (a saved day's file name)
    std::string strFileLine; // "File name: " and the title
    std::array<CReportMeal, MEAL_COUNT> meals;
    CNutrients dayTotal;              // the day total the day window shows
    std::uint16_t nDayFatPercent = 0; // FatPercent of dayTotal
    std::int16_t nFatWarning = 0;     // the fat-warning level the marks were made against
    bool bAnyMarked = false;          // some entry is marked "*"

    // Entries of all six meals.
    int GetEntryCount() const;
};

inline constexpr const char* ANALYSIS_TITLE = "NUTRITIONAL  ANALYSIS";

// The report of doc's meals with the totals a day window keeps (mealTotals per meal, dayTotal), marked
// against nFatWarning. Never fails; food numbers without a food get the food table's substitute texts.
CDayReport BuildDayReport(const CVytDoc& doc, const std::array<CNutrients, MEAL_COUNT>& mealTotals,
                          const CNutrients& dayTotal, std::int16_t nFatWarning);
// The same with the totals summed from the document's entries, for a day that no window shows.
CDayReport BuildDayReport(const CVytDoc& doc, std::int16_t nFatWarning);

// The entry text of a food name text ("n;name (portion)") and servings: the part after the first ';'
// (the whole text when it has none), " [", FloatToText(fServings), " serving]" or " servings]".
std::string ReportEntryText(const std::string& strFoodNameText, float fServings);
