#pragma once

#include "core/ExactScale.h"
#include "core/Food.h"
#include "data/FoodData.h"

#include <cstdint>

// CFood::GetNutrients of one entry. A built-in food is scaled straight from its row of the table, so
// that the totals of a day of thousands of entries cost a few dozen instructions an entry.
inline ExactScale::Amounts GetEntryAmounts(std::uint16_t nFood, float fServings)
{
    if (nFood < BUILTIN_FOOD_COUNT) [[likely]]
        return ScaleAmounts(FoodData::FOOD_NUTRIENTS[nFood].data(), fServings);
    const CNutrients serving = CFood::GetServingNutrients(nFood);
    return ScaleAmounts(serving.m_lAmount.data(), fServings);
}
