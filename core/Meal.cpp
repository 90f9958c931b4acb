#include "core/Meal.h"

CNutrients CMeal::GetTotal() const
{
    CNutrients total;
    for (const auto& food : m_entries)
        total += CFood::GetNutrients(food->m_nFood, food->m_fServings);
    return total;
}

CNutrients GetDayTotal(const CDayMeals& meals)
{
    CNutrients total;
    for (const CMeal& meal : meals)
        total += meal.GetTotal();
    return total;
}
