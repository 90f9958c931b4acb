#include "core/Meal.h"

#include "core/FoodAmounts.h"
#include "core/UserFoodFile.h"

#include <array>
#include <cstdint>

CNutrients CMeal::GetTotal() const
{
    const CUserFoodBatch batch; // one check of the personal file for the whole meal
    // Wrap-around sums, kept apart from any record so that they stay in vector registers.
    std::array<std::uint32_t, NUTRIENT_COUNT> sum{};
    for (const auto& food : m_entries) {
        const ExactScale::Amounts amounts = GetEntryAmounts(food->m_nFood, food->m_fServings);
        for (std::size_t i = 0; i < NUTRIENT_COUNT; ++i)
            sum[i] += static_cast<std::uint32_t>(amounts[i]);
    }
    CNutrients total;
    for (std::size_t i = 0; i < NUTRIENT_COUNT; ++i)
        total.m_lAmount[i] = static_cast<std::int32_t>(sum[i]);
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
