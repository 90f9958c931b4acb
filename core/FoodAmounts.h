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

// Whether AddEntryAmounts of an entry is plain arithmetic, with no call and no holding at the 32-bit limits:
// a built-in food under a factor below 2^16 in magnitude, the usual entry.
inline bool IsUsualEntry(std::uint16_t nFood, float fServings)
{
    return nFood < BUILTIN_FOOD_COUNT && ExactScale::IsBelowRowLimit(fServings);
}

// AddEntryAmounts of an entry of which IsUsualEntry holds.
inline void AddUsualEntryAmounts(CAmountSum& sum, std::uint16_t nFood, float fServings)
{
    sum.AddScaledBelowRowLimit(FoodData::FOOD_NUTRIENTS[nFood].data(), fServings);
}
