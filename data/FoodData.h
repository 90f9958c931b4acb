#pragma once

#include "core/Food.h"
#include "core/Nutrients.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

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
// The name texts "n;name (portion)" of all foods end to end, each ended by a NUL; food n's begins at
// FOOD_NAME_CHARS[FOOD_NAME_START[n]] (entry BUILTIN_FOOD_COUNT: just past the last one's NUL).
extern const char FOOD_NAME_CHARS[];
extern const std::array<std::uint32_t, BUILTIN_FOOD_COUNT + 1> FOOD_NAME_START;

// FOOD_NAME_TEXT[n]: the name text of food n (static storage, never null). As a span, all of them, from an
// array of pointers made on first use.
struct CFoodNameTexts
{
    const char* operator[](std::size_t n) const { return FOOD_NAME_CHARS + FOOD_NAME_START[n]; }
    operator std::span<const char* const>() const;
};
inline constexpr CFoodNameTexts FOOD_NAME_TEXT{};
// Group g: its first food and the number of foods; the groups follow one another and cover 0..960.
extern const std::array<CFoodGroupRange, FOOD_GROUP_COUNT> FOOD_GROUPS;

} // namespace FoodData
