#pragma once

#include <cstdint>
#include <string>

// The 30 food groups of the built-in foods and the names of the six meals of a day.
class CFoodTable
{
public:
    static constexpr int GROUP_COUNT = 30;
    static constexpr int MEAL_COUNT = 6;
    // Group g is named by string IDS_GROUP_NAME + g, meal m by IDS_MEAL_NAME + m (core/StringTable.h).

    // The number of food groups (30).
    static int GetGroupCount() { return GROUP_COUNT; }
    // The first food number of group g; 0 for a g outside 0..29.
    static std::uint16_t GetGroupFirstFood(int g);
    // The number of foods of group g; 0 for a g outside 0..29.
    static std::uint16_t GetGroupFoodCount(int g);
    // The group a built-in food belongs to, or -1 for a number that is not a built-in food.
    static int GetGroupOfFood(std::uint16_t nFood);
    // The name of group g ("BREAKFAST CEREALS" ...); empty for a g outside 0..29.
    static std::string GetGroupName(int g);
    // The name of meal m ("BREAKFAST" ... "SNACK - Evening"); empty for an m outside 0..5.
    static std::string GetMealName(int m);
};
