#include "core/Meal.h"

#include "core/UserFoodFile.h"

CNutrients CMeal::GetTotal() const
{
    const CUserFoodBatch batch; // one check of the personal file for the whole meal
    CNutrients total;
    for (const auto& food : m_entries)
        total += CFood::GetNutrients(food->m_nFood, food->m_fServings);
    return total;
}

CNutrients GetDayTotal(const CDayMeals& meals)
{
    const CUserFoodBatch batch; // and one for the whole day
    CNutrients total;
    for (const CMeal& meal : meals)
        total += meal.GetTotal();
    return total;
}
