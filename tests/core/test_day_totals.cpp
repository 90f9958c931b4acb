// A day's totals as one value: what the day window keeps entry by entry and hands to the print-out and the
// graphs.
#include "core/DayTotals.h"
#include "core/Food.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// 164 "Eggs, cooked, fried (1 egg)": 46 g, 90 kcal, 6 g protein, 1 g carbohydrate, 7 g fat, 114 RE,
// 25 mg calcium, 1 mg iron a serving.
constexpr std::uint16_t FRIED_EGG = 164;

TEST(DayTotals, CountedFromTheMealsAsTheViewAddsThem)
{
    CDayMeals meals;
    meals[0].Add(std::make_unique<CFood>(FRIED_EGG, 1.0f));
    meals[0].Add(std::make_unique<CFood>(FRIED_EGG, 2.5f));
    meals[5].Add(std::make_unique<CFood>(FRIED_EGG, 1.0f));

    const CDayTotals totals = CDayTotals::Of(meals);
    // Each entry is truncated on its own before it is added: 2.5 eggs give 225 kcal and 17 g fat.
    EXPECT_EQ(totals.m_mealTotal[0].m_lAmount[1], 90 + 225);
    EXPECT_EQ(totals.m_mealTotal[0].m_lAmount[4], 7 + 17);
    EXPECT_EQ(totals.m_mealTotal[5].m_lAmount[1], 90);
    for (int m = 1; m < 5; ++m)
        EXPECT_EQ(totals.m_mealTotal[m], CNutrients()) << m;
    EXPECT_EQ(totals.m_dayTotal.m_lAmount[1], 90 + 225 + 90);
    EXPECT_EQ(totals.m_dayTotal, GetDayTotal(meals));

    // The same entries added one by one, as the view does, give the same value.
    CDayTotals running;
    running.Add(0, CFood::GetNutrients(FRIED_EGG, 1.0f));
    running.Add(0, CFood::GetNutrients(FRIED_EGG, 2.5f));
    running.Add(5, CFood::GetNutrients(FRIED_EGG, 1.0f));
    EXPECT_TRUE(running == totals);
    running.Subtract(0, CFood::GetNutrients(FRIED_EGG, 2.5f));
    EXPECT_FALSE(running == totals);
    EXPECT_EQ(running.m_mealTotal[0].m_lAmount[1], 90);
    EXPECT_EQ(running.m_dayTotal.m_lAmount[1], 180);
}

TEST(DayTotals, AMealOutOfRangeChangesNothing)
{
    CDayTotals totals;
    totals.Add(0, CFood::GetNutrients(FRIED_EGG, 1.0f));
    const CDayTotals before = totals;
    for (int m : {-1, MEAL_COUNT, 1000}) {
        totals.Add(m, CFood::GetNutrients(FRIED_EGG, 1.0f));
        totals.Subtract(m, CFood::GetNutrients(FRIED_EGG, 1.0f));
        totals.Add(m, CFood::GetNutrients(FRIED_EGG, 3.0f));
    }
    EXPECT_TRUE(totals == before);
}

TEST(DayTotals, CountsThePersonalFoodsWhereverTheyStand)
{
    // Entries as (meal, food, servings): personal foods first, among and after built-in ones, after servings
    // that take the general way of scaling, alone in a meal, in the last meal; numbers with no food are not
    // personal.
    using Entry = std::tuple<int, std::uint16_t, float>;
    constexpr float HUGE_SERVINGS = 1e30f;
    const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
    const std::pair<std::vector<Entry>, int> cases[] = {
        {{}, 0},
        {{{0, FRIED_EGG, 1.0f}, {3, FRIED_EGG, 2.5f}}, 0},
        {{{0, 961, 1.0f}, {0, FIRST_USER_FOOD - 1, 2.0f}, {1, FRIED_EGG, HUGE_SERVINGS}}, 0},
        {{{0, FIRST_USER_FOOD, 1.0f}}, 1},
        {{{2, FRIED_EGG, 1.0f}, {2, FRIED_EGG, 0.5f}, {2, FIRST_USER_FOOD + 3, 1.0f}}, 1},
        {{{1, FRIED_EGG, HUGE_SERVINGS}, {1, FIRST_USER_FOOD, 2.0f}, {1, FRIED_EGG, 1.0f}}, 1},
        {{{0, FRIED_EGG, NOT_A_NUMBER},
          {0, FIRST_USER_FOOD + 1, NOT_A_NUMBER},
          {5, FIRST_USER_FOOD, 3.0f},
          {5, DELETED_FOOD_NUMBER, 1.0f},
          {4, FRIED_EGG, 1.0f}},
         3},
    };
    for (const auto& [entries, nExpected] : cases) {
        CDayMeals meals;
        for (const auto& [m, nFood, fServings] : entries)
            meals[static_cast<std::size_t>(m)].Add(std::make_unique<CFood>(nFood, fServings));
        int nPersonal = 0;
        const CDayTotals totals = CDayTotals::Of(meals, nPersonal);
        EXPECT_EQ(nPersonal, nExpected) << entries.size() << " entries";
        EXPECT_TRUE(totals == CDayTotals::Of(meals));
        EXPECT_EQ(totals.m_dayTotal, GetDayTotal(meals));
    }
}

} // namespace
