#pragma once

#include "core/Food.h"
#include "core/Nutrients.h"

#include <array>
#include <cstdint>

// The constant built-in food data, generated at build time from data/foods.tsv.
namespace FoodData {

inline constexpr int FOOD_GROUP_COUNT = 30;

// One food group: a contiguous run of food numbers.
struct CFoodGroupRange
{
    std::uint16_t nFirst;
    std::uint16_t nCount;
};

// Row n: the eight amounts of one portion of food n, in nutrient order (grams, kcal, RE, mg).
extern const std::array<std::array<std::int16_t, NUTRIENT_COUNT>, BUILTIN_FOOD_COUNT> FOOD_NUTRIENTS;
// Entry n: the name text "n;name (portion)" of food n (static storage, never null).
extern const std::array<const char*, BUILTIN_FOOD_COUNT> FOOD_NAME_TEXT;
// Group g: its first food and the number of foods; the groups follow one another and cover 0..960.
extern const std::array<CFoodGroupRange, FOOD_GROUP_COUNT> FOOD_GROUPS;

} // namespace FoodData
