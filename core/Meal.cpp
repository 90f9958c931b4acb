#include "core/Meal.h"

#include "core/FoodAmounts.h"
#include "core/UserFoodFile.h"

CNutrients CMeal::GetTotal() const
{
    const CUserFoodBatch batch; // one check of the personal file for the whole meal
    CAmountSum sum;
    for (const auto& food : m_entries)
        AddEntryAmounts(sum, food->m_nFood, food->m_fServings);
    CNutrients total;
    total.m_lAmount = sum.Get();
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
