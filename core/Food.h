#pragma once

#include "core/Nutrients.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Food numbers: 0..960 built-in, 961..1960 no food, FIRST_USER_FOOD + k personal entry k.
inline constexpr std::uint16_t BUILTIN_FOOD_COUNT = 961;
inline constexpr std::uint16_t FIRST_USER_FOOD = 1961;
inline constexpr std::uint16_t DELETED_FOOD_NUMBER = 9999;

// The name texts of a number with no food: 961..1960, and a personal entry the file no longer holds.
inline constexpr std::string_view FOOD_NAME_MISSING_TEXT = "9999;Name missing from database!";
inline constexpr std::string_view FOOD_DELETED_TEXT = "9999;Food has been deleted from personal database!";

// One food entry of a meal: a food number and the servings eaten.
class CFood
{
public:
    CFood() = default;
    CFood(std::uint16_t nFood, float fServings) : m_nFood(nFood), m_fServings(fServings) {}
    virtual ~CFood() = default;

    // A day holds thousands of entries, so they come from a pool of equal blocks rather than one heap block
    // each; a derived class of another size takes the ordinary heap. Throws std::bad_alloc when out of
    // memory.
    static void* operator new(std::size_t size);
    // Gives the block back where operator new took it from.
    static void operator delete(void* p, std::size_t size) noexcept;

    std::uint16_t m_nFood = 0;
    float m_fServings = 1.0f;

    // "n;name (portion)" of a food number, or one of the two substitute texts.
    static std::string GetFoodName(std::uint16_t nFood);
    // The amounts of one serving (961..1960: all 0; a deleted personal food: weight 1, all else 0).
    static CNutrients GetServingNutrients(std::uint16_t nFood);
    // GetServingNutrients scaled by the servings, each amount truncated toward zero.
    static CNutrients GetNutrients(std::uint16_t nFood, float fServings);
};
