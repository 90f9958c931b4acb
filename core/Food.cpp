#include "core/Food.h"

#include "core/FoodAmounts.h"
#include "core/StringTable.h"
#include "core/UserFoodFile.h"
#include "data/FoodData.h"

#include <optional>

namespace {

// The personal entry of a food number, if the number is one of the entries counted at start-up.
std::optional<std::size_t> PersonalEntry(std::uint16_t nFood)
{
    if (nFood < FIRST_USER_FOOD) {
        return std::nullopt;
    }
    const std::size_t k = nFood - FIRST_USER_FOOD;
    const std::int16_t count = GetUserFoodFile().GetCount();
    if (count <= 0 || k >= static_cast<std::size_t>(count)) {
        return std::nullopt;
    }
    return k;
}

} // namespace

std::string CFood::GetFoodName(std::uint16_t nFood)
{
    if (nFood < FIRST_USER_FOOD) {
        // The stand-in is made only when the name is missing: a meal list asks for thousands of names.
        if (std::optional<std::string> name = LoadString(IDS_FOOD_NAME + nFood)) {
            return std::move(*name);
        }
        return std::string(FOOD_NAME_MISSING_TEXT);
    }
    if (const auto k = PersonalEntry(nFood)) {
        return std::to_string(nFood) + ";" + GetUserFoodFile().GetName(*k);
    }
    return std::string(FOOD_DELETED_TEXT);
}

CNutrients CFood::GetServingNutrients(std::uint16_t nFood)
{
    CNutrients serving;
    if (nFood < BUILTIN_FOOD_COUNT) {
        const auto& row = FoodData::FOOD_NUTRIENTS[nFood];
        for (int i = 0; i < NUTRIENT_COUNT; ++i) {
            serving.m_lAmount[i] = row[i];
        }
        return serving;
    }
    if (nFood < FIRST_USER_FOOD) {
        return serving; // no row: nothing
    }
    if (const auto k = PersonalEntry(nFood)) {
        return GetUserFoodFile().GetValues(*k);
    }
    // A personal food the file no longer holds still counts as one gram of nothing.
    serving.m_lAmount[nutWeight] = 1;
    return serving;
}

CNutrients CFood::GetNutrients(std::uint16_t nFood, float fServings)
{
    CNutrients amounts;
    CAmountSum sum;
    AddEntryAmounts(sum, nFood, fServings);
    amounts.m_lAmount = sum.Get();
    return amounts;
}
