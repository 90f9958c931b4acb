#pragma once

#include "core/ExactScale.h"
#include "core/Food.h"
#include "data/FoodData.h"

#include <cstdint>

// Adds CFood::GetNutrients of one entry to sum. A built-in food is scaled straight from its row of the table,
// so that the totals of a day of thousands of entries cost a few dozen instructions an entry.
inline void AddEntryAmounts(CAmountSum& sum, std::uint16_t nFood, float fServings)
{
    if (nFood < BUILTIN_FOOD_COUNT) [[likely]] {
        sum.AddScaled(FoodData::FOOD_NUTRIENTS[nFood].data(), fServings);
        return;
    }
    const CNutrients serving = CFood::GetServingNutrients(nFood);
    sum.Add(ScaleAmounts(serving.m_lAmount.data(), fServings));
}
