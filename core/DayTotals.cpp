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

CDayTotals CDayTotals::Of(const CDayMeals& meals)
{
    const CUserFoodBatch batch;
    CDayTotals totals;
    for (int m = 0; m < MEAL_COUNT; ++m) {
        const CMeal& meal = meals[static_cast<std::size_t>(m)];
        for (int i = 0; i < meal.GetSize(); ++i) {
            const CFood* food = meal.GetAt(i);
            totals.Add(m, CFood::GetNutrients(food->m_nFood, food->m_fServings));
        }
    }
    return totals;
}

bool CDayTotals::operator==(const CDayTotals& other) const
{
    return m_dayTotal == other.m_dayTotal &&
           std::equal(std::begin(m_mealTotal), std::end(m_mealTotal), std::begin(other.m_mealTotal));
}
