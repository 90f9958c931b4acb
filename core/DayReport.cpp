/*
 * Turns a day document into one report value holding finished texts, amounts, fat percentages and
 * marks, so that an output only has to lay it out. The longer BuildDayReport walks the meals and
 * their entries in order and copies the totals its caller supplies. The shorter one runs it with
 * zero totals, then fills those in from the entry amounts it produced. Both leave the document
 * unchanged.
 */
#include "core/DayReport.h"

#include "core/Food.h"
#include "core/NumberText.h"
#include "core/StringTable.h"
#include "core/VytDoc.h"

namespace {

// Cuts at the first ';' only, so "12;Bread; rye (1 slice)" gives "Bread; rye (1 slice)".
std::string NameAfterNumber(const std::string& strFoodNameText)
{
    const std::string::size_type semicolon = strFoodNameText.find(';');
    return semicolon == std::string::npos ? strFoodNameText : strFoodNameText.substr(semicolon + 1);
}

std::string ServingsSuffix(float fServings)
{
    // The comparison is exact: 0.5 and 1.001 both take the plural.
    return fServings == 1.0f ? " serving]" : " servings]";
}

} // namespace

int CDayReport::GetEntryCount() const
{
    int n = 0;
    for (const CReportMeal& meal : meals)
        n += static_cast<int>(meal.entries.size());
    return n;
}

std::string ReportEntryText(const std::string& strFoodNameText, float fServings)
{
    return NameAfterNumber(strFoodNameText) + " [" + FloatToText(fServings) + ServingsSuffix(fServings);
}

CDayReport BuildDayReport(const CVytDoc& doc, const std::array<CNutrients, MEAL_COUNT>& mealTotals,
                          const CNutrients& dayTotal, std::int16_t nFatWarning)
{
    CDayReport report;
    report.strTitle = ANALYSIS_TITLE;
    report.strDayTitle = doc.GetTitle();
    report.strFileLine = "File name: " + doc.GetTitle();
    report.nFatWarning = nFatWarning;
    // A negative level turns into a large unsigned one: -1 becomes 65535, which no 16-bit
    // percentage exceeds, so nothing is marked.
    const auto nThreshold = static_cast<std::uint16_t>(nFatWarning);
    for (int m = 0; m < MEAL_COUNT; ++m) {
        const CMeal& source = doc.m_meal[static_cast<std::size_t>(m)];
        CReportMeal& meal = report.meals[static_cast<std::size_t>(m)];
        meal.nMeal = m;
        // A name missing from the string table leaves the meal's name empty and the report still
        // gets built.
        meal.strName = LoadString(IDS_MEAL_NAME + static_cast<unsigned>(m)).value_or(std::string());
        meal.total = mealTotals[static_cast<std::size_t>(m)];
        meal.nFatPercent = meal.total.FatPercent();
        meal.entries.reserve(static_cast<std::size_t>(source.GetSize()));
        for (int i = 0; i < source.GetSize(); ++i) {
            const CFood* food = source.GetAt(i);
            CReportEntry entry;
            entry.nFood = food->m_nFood;
            entry.fServings = food->m_fServings;
            entry.strName = NameAfterNumber(CFood::GetFoodName(food->m_nFood));
            entry.strServings = FloatToText(food->m_fServings);
            // Must keep the same form as ReportEntryText, which builds this text from the unsplit
            // name.
            entry.strText = entry.strName + " [" + entry.strServings + ServingsSuffix(food->m_fServings);
            entry.amounts = CFood::GetNutrients(food->m_nFood, food->m_fServings);
            entry.nFatPercent = entry.amounts.FatPercent();
            // Strictly above: at a level of 30, an entry of 30 percent stays unmarked and one of
            // 31 is marked.
            entry.bMarked = entry.nFatPercent > nThreshold;
            report.bAnyMarked = report.bAnyMarked || entry.bMarked;
            meal.entries.push_back(std::move(entry));
        }
    }
    report.dayTotal = dayTotal;
    report.nDayFatPercent = dayTotal.FatPercent();
    return report;
}

CDayReport BuildDayReport(const CVytDoc& doc, std::int16_t nFatWarning)
{
    // The totals from the amounts the entries already hold: each meal the sum of its entries, the day the sum
    // of the meals, which is what the meals' own totals give (the additions wrap around, so the order of
    // adding does not matter), without scaling every entry twice more.
    CDayReport report = BuildDayReport(doc, {}, CNutrients(), nFatWarning);
    report.dayTotal = CNutrients();
    for (CReportMeal& meal : report.meals) {
        meal.total = CNutrients();
        for (const CReportEntry& entry : meal.entries)
            meal.total += entry.amounts;
        // Needs the finished sum, since the percentage comes from the meal's total amounts and is
        // no average of the entries' percentages.
        meal.nFatPercent = meal.total.FatPercent();
        report.dayTotal += meal.total;
    }
    report.nDayFatPercent = report.dayTotal.FatPercent();
    return report;
}
