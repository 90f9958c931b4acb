#include "core/DayTotals.h"

#include "core/UserFoodFile.h"

#include <algorithm>

namespace {

bool IsMeal(int m)
{
    return m >= 0 && m < MEAL_COUNT;
}

} // namespace

void CDayTotals::Add(int m, const CNutrients& amounts)
{
    if (!IsMeal(m))
        return;
    m_mealTotal[m] += amounts;
    m_dayTotal += amounts;
}

void CDayTotals::Subtract(int m, const CNutrients& amounts)
{
    if (!IsMeal(m))
        return;
    m_mealTotal[m] -= amounts;
    m_dayTotal -= amounts;
}

CDayTotals CDayTotals::Of(const CDayMeals& meals, int& nPersonal)
{
    const CUserFoodBatch batch;
    CDayTotals totals;
    // Wrap-around sums of whole numbers come out the same in any grouping, so the day's total, entry by entry
    // in meal and list order, is the sum of the meals' totals.
    for (int m = 0; m < MEAL_COUNT; ++m) {
        totals.m_mealTotal[m] = meals[static_cast<std::size_t>(m)].GetTotal(nPersonal);
        totals.m_dayTotal += totals.m_mealTotal[m];
    }
    return totals;
}

bool CDayTotals::operator==(const CDayTotals& other) const
{
    return m_dayTotal == other.m_dayTotal &&
           std::equal(std::begin(m_mealTotal), std::end(m_mealTotal), std::begin(other.m_mealTotal));
}
