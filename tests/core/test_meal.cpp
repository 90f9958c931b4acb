// A meal's list of entries and who owns them.
#include "core/Meal.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Records its own destruction, so a test can see that the meal destroyed it.
class CTracedFood : public CFood
{
public:
    CTracedFood(std::uint16_t nFood, std::vector<std::uint16_t>& destroyed)
        : CFood(nFood, 1.0f), m_destroyed(destroyed)
    {
    }
    ~CTracedFood() override { m_destroyed.push_back(m_nFood); }

private:
    std::vector<std::uint16_t>& m_destroyed;
};

std::vector<std::uint16_t> Foods(const CMeal& meal)
{
    std::vector<std::uint16_t> foods;
    for (int i = 0; i < meal.GetSize(); ++i)
        foods.push_back(meal.GetAt(i)->m_nFood);
    return foods;
}

TEST(Meal, NewEntryIsFoodZeroAtOneServing)
{
    const CFood food;
    EXPECT_EQ(food.m_nFood, 0);
    EXPECT_EQ(food.m_fServings, 1.0f);
}

TEST(Meal, AddAppendsInOrderAndGivesTheIndex)
{
    CMeal meal;
    EXPECT_EQ(meal.GetSize(), 0);
    EXPECT_EQ(meal.Add(std::make_unique<CFood>(164, 1.0f)), 0);
    EXPECT_EQ(meal.Add(std::make_unique<CFood>(164, 1.0f)), 1);
    EXPECT_EQ(meal.Add(std::make_unique<CFood>(3, 2.0f)), 2);
    EXPECT_EQ(Foods(meal), (std::vector<std::uint16_t>{164, 164, 3}));

    // The same food twice is two entries with their own servings.
    meal.GetAt(1)->m_fServings = 0.5f;
    EXPECT_EQ(meal.GetAt(0)->m_fServings, 1.0f);
    EXPECT_NE(meal.GetAt(0), meal.GetAt(1));

    EXPECT_EQ(meal.Add(nullptr), -1);
    EXPECT_EQ(meal.GetSize(), 3);
    for (const int bad : {-1, 3, 1000})
        EXPECT_EQ(meal.GetAt(bad), nullptr);
}

TEST(Meal, RemovingDestroysTheEntryAndMovesTheRestUp)
{
    std::vector<std::uint16_t> destroyed;
    {
        CMeal meal;
        for (std::uint16_t n : {10, 11, 12, 13})
            meal.Add(std::make_unique<CTracedFood>(n, destroyed));

        meal.RemoveAt(1);
        EXPECT_EQ(destroyed, std::vector<std::uint16_t>{11});
        EXPECT_EQ(Foods(meal), (std::vector<std::uint16_t>{10, 12, 13}));

        meal.RemoveAt(3); // out of range: nothing happens
        meal.RemoveAt(-1);
        EXPECT_EQ(meal.GetSize(), 3);

        CMeal moved = std::move(meal); // ownership moves with the meal, nothing destroyed
        EXPECT_EQ(destroyed.size(), 1u);
        moved.RemoveAt(0);
        EXPECT_EQ(destroyed, (std::vector<std::uint16_t>{11, 10}));
    }
    // The meal that went out of scope destroyed what it still held.
    EXPECT_EQ(destroyed, (std::vector<std::uint16_t>{11, 10, 12, 13}));

    destroyed.clear();
    CMeal meal;
    meal.Add(std::make_unique<CTracedFood>(7, destroyed));
    meal.RemoveAt(0);
    EXPECT_EQ(meal.GetSize(), 0);
    meal.Add(std::make_unique<CTracedFood>(8, destroyed));
    meal.Add(std::make_unique<CTracedFood>(9, destroyed));
    meal.RemoveAll();
    EXPECT_EQ(meal.GetSize(), 0);
    EXPECT_EQ(destroyed, (std::vector<std::uint16_t>{7, 8, 9}));
}

} // namespace

namespace {

CNutrients Amounts(std::array<std::int32_t, NUTRIENT_COUNT> values)
{
    CNutrients n;
    n.m_lAmount = values;
    return n;
}

// Food 0, "100% Natural cereal (1 oz)": 28 g, 135 kcal, 3 g, 18 g, 6 g, 2 RE, 49 mg, 1 mg a serving.
TEST(MealTotal, EachEntryIsTruncatedOnItsOwnBeforeTheSum)
{
    CMeal meal;
    EXPECT_EQ(meal.GetTotal(), CNutrients());
    meal.Add(std::make_unique<CFood>(0, 1.0f));
    meal.Add(std::make_unique<CFood>(0, 0.5f));
    EXPECT_EQ(meal.GetTotal(), Amounts({42, 202, 4, 27, 9, 3, 73, 1}));
}

TEST(MealTotal, DayTotalIsTheSumOfTheSixMeals)
{
    CDayMeals day;
    EXPECT_EQ(GetDayTotal(day), CNutrients());
    day[0].Add(std::make_unique<CFood>(0, 1.0f));
    day[5].Add(std::make_unique<CFood>(0, 0.5f));
    day[2].Add(std::make_unique<CFood>(164, 1.0f)); // a fried egg: 46 g, 90 kcal, 6, 1, 7, 114, 25, 1
    EXPECT_EQ(GetDayTotal(day), Amounts({88, 292, 10, 28, 16, 117, 98, 2}));

    // Deleting the only entry of a meal empties it and leaves the others alone.
    day[2].RemoveAt(0);
    EXPECT_EQ(day[2].GetSize(), 0);
    EXPECT_EQ(day[2].GetTotal(), CNutrients());
    EXPECT_EQ(GetDayTotal(day), Amounts({42, 202, 4, 27, 9, 3, 73, 1}));
}

} // namespace
