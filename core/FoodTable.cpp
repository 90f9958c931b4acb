/*
 * Looks up food groups in the FOOD_GROUPS table and group and meal names in the string table,
 * answering an index out of range with 0 or an empty string before either is read.
 */
#include "core/FoodTable.h"

#include "core/StringTable.h"
#include "data/FoodData.h"

static_assert(CFoodTable::GROUP_COUNT == FoodData::FOOD_GROUP_COUNT);

namespace {

bool IsGroup(int g)
{
    return g >= 0 && g < CFoodTable::GROUP_COUNT;
}

} // namespace

std::uint16_t CFoodTable::GetGroupFirstFood(int g)
{
    return IsGroup(g) ? FoodData::FOOD_GROUPS[g].nFirst : 0;
}

std::uint16_t CFoodTable::GetGroupFoodCount(int g)
{
    return IsGroup(g) ? FoodData::FOOD_GROUPS[g].nCount : 0;
}

int CFoodTable::GetGroupOfFood(std::uint16_t nFood)
{
    for (int g = 0; g < GROUP_COUNT; ++g) {
        const auto& group = FoodData::FOOD_GROUPS[g];
        // The end is exclusive: first 10 and count 5 cover 10 to 14, and a count of 0 matches
        // nothing.
        if (nFood >= group.nFirst && nFood < group.nFirst + group.nCount) {
            return g;
        }
    }
    return -1;
}

std::string CFoodTable::GetGroupName(int g)
{
    return IsGroup(g) ? LoadString(IDS_GROUP_NAME + static_cast<unsigned>(g)).value_or("") : std::string();
}

std::string CFoodTable::GetMealName(int m)
{
    if (m < 0 || m >= MEAL_COUNT) {
        return std::string();
    }
    return LoadString(IDS_MEAL_NAME + static_cast<unsigned>(m)).value_or("");
}
