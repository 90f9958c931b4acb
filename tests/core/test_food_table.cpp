// The built-in food data: groups, reference rows, quoted names, value ranges
// and name-text form.
#include "core/Food.h"
#include "core/FoodTable.h"
#include "core/StringTable.h"
#include "data/FoodData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>

namespace {

// 961 * 8 * 2 is 15376 bytes, so a lost or added row, or an amount of another width, stops the
// build before any test runs.
static_assert(sizeof(FoodData::FOOD_NUTRIENTS) == 15376, "961 rows of eight 16-bit amounts");
static_assert(sizeof(FoodData::FOOD_GROUPS) == 30 * 4, "30 pairs of 16-bit numbers");

struct SGroupCase
{
    int g;
    std::uint16_t nFirst;
    std::uint16_t nCount;
    const char* name;
};

// The rows stand in the order of g because the test walks them with a running end: each nFirst is
// the nFirst plus nCount of the row above, as in 42 + 31 = 73 for CHEESE.
constexpr SGroupCase GROUPS[] = {
    {0, 0, 42, "BREAKFAST CEREALS"},
    {1, 42, 31, "BEVERAGES"},
    {2, 73, 26, "CHEESE"},
    {3, 99, 17, "MILK"},
    {4, 116, 48, "OTHER DAIRY PRODUCTS"},
    {5, 164, 7, "EGGS"},
    {6, 171, 22, "FATS"},
    {7, 193, 14, "OILS"},
    {8, 207, 13, "SALAD DRESSINGS"},
    {9, 220, 24, "FISH AND SHELLFISH"},
    {10, 244, 88, "FRUITS"},
    {11, 332, 26, "FRUIT JUICES"},
    {12, 358, 46, "BREADS"},
    {13, 404, 31, "CAKES"},
    {14, 435, 22, "PIES"},
    {15, 457, 83, "OTHER GRAIN PRODUCTS"},
    {16, 540, 60, "LEGUMES, NUTS AND SEEDS"},
    {17, 600, 16, "BEEF"},
    {18, 616, 8, "LAMB"},
    {19, 624, 19, "PORK"},
    {20, 643, 2, "VEAL"},
    {21, 645, 9, "SAUSAGES"},
    {22, 654, 16, "MIXED DISHES"},
    {23, 670, 11, "FAST FOODS"},
    {24, 681, 22, "POULTRY AND POULTRY PRODUCTS"},
    {25, 703, 22, "SOUPS"},
    {26, 725, 11, "SAUCES AND GRAVIES"},
    {27, 736, 40, "SUGARS AND SWEETS"},
    {28, 776, 157, "VEGETABLES"},
    {29, 933, 28, "MISCELLANEOUS ITEMS"},
};

TEST(FoodTable, GroupsAreContiguousWithTheirFirstFoodsCountsAndNames)
{
    ASSERT_EQ(CFoodTable::GetGroupCount(), 30);
    std::uint16_t nNext = 0;
    for (const SGroupCase& c : GROUPS) {
        SCOPED_TRACE(c.g);
        EXPECT_EQ(CFoodTable::GetGroupFirstFood(c.g), c.nFirst);
        EXPECT_EQ(CFoodTable::GetGroupFoodCount(c.g), c.nCount);
        EXPECT_EQ(CFoodTable::GetGroupName(c.g), c.name);
        EXPECT_EQ(CFoodTable::GetGroupFirstFood(c.g), nNext) << "a gap or an overlap before this group";
        // Takes the end of each group from the table's own answers, not from GROUPS, so a wrong
        // count also shows up as a gap or an overlap at the group after it.
        nNext = static_cast<std::uint16_t>(CFoodTable::GetGroupFirstFood(c.g) +
                                           CFoodTable::GetGroupFoodCount(c.g));
        EXPECT_EQ(CFoodTable::GetGroupOfFood(c.nFirst), c.g);
        // The last food is the one before the end, so VEAL with 2 foods from 643 on is asked about
        // 643 and 644. Both ends are tried because an off-by-one in the lookup would show there.
        EXPECT_EQ(CFoodTable::GetGroupOfFood(static_cast<std::uint16_t>(c.nFirst + c.nCount - 1)), c.g);
    }
    // The last group ends at 933 + 28 = 961, so together the groups cover the built-in foods with
    // none left over.
    EXPECT_EQ(nNext, BUILTIN_FOOD_COUNT);
    for (const int g : {-1, 30, 1000}) {
        EXPECT_EQ(CFoodTable::GetGroupFoodCount(g), 0);
        EXPECT_EQ(CFoodTable::GetGroupName(g), "");
    }
    // 961 is the first number past the built-in foods. Neither it nor a personal food belongs to a
    // group, and -1 can't be mistaken for group 0.
    EXPECT_EQ(CFoodTable::GetGroupOfFood(961), -1);
    EXPECT_EQ(CFoodTable::GetGroupOfFood(FIRST_USER_FOOD), -1);
}

TEST(FoodTable, MealNames)
{
    const char* const names[] = {"BREAKFAST",         "SNACK - Morning", "LUNCH",
                                 "SNACK - Afternoon", "DINNER",          "SNACK - Evening"};
    // Has to hold before the loop, since a larger count would index past the six names.
    ASSERT_EQ(CFoodTable::MEAL_COUNT, 6);
    for (int m = 0; m < CFoodTable::MEAL_COUNT; ++m) {
        EXPECT_EQ(CFoodTable::GetMealName(m), names[m]) << m;
    }
    EXPECT_EQ(CFoodTable::GetMealName(-1), "");
    EXPECT_EQ(CFoodTable::GetMealName(6), "");
}

struct SRowCase
{
    std::uint16_t nFood;
    const char* text;
    std::array<std::int32_t, NUTRIENT_COUNT> amounts;
};

// Amounts per serving, led by weight, energy, protein, carbohydrate and fat: a pat of butter
// weighs 5 and has 35 of energy and 4 of fat.
const SRowCase REFERENCE_ROWS[] = {
    {0, "0;100% Natural cereal (1 oz)", {28, 135, 3, 18, 6, 2, 49, 1}},
    {9, "9;Corn grits, cooked, regular, white, unsalted (1 cup)", {242, 145, 3, 31, 0, 0, 0, 2}},
    {42, "42;Beer, light (12 fl oz)", {355, 95, 1, 5, 0, 0, 14, 0}},
    {44, "44;Club soda (12 fl oz)", {355, 0, 0, 0, 0, 0, 18, 0}},
    {100, "100;Buttermilk, fluid (1 cup)", {245, 100, 8, 12, 2, 20, 285, 0}},
    {164, "164;Eggs, cooked, fried (1 egg)", {46, 90, 6, 1, 7, 114, 25, 1}},
    {246, "246;Apples, raw, unpeeled, 2 per lb (1 apple)", {212, 125, 0, 32, 1, 11, 15, 0}},
    {171, "171;Butter, salted (1 pat)", {5, 35, 0, 0, 4, 38, 1, 0}},
    {600, "600;Beef heart, braised (3 oz)", {85, 150, 24, 0, 5, 0, 5, 6}},
    {670, "670;Cheeseburger, 4-oz patty (1 sandwich)", {194, 525, 30, 40, 31, 128, 236, 5}},
    {933, "933;Baking powder, low sodium (1 tsp)", {4, 5, 0, 1, 0, 0, 207, 0}},
};

TEST(FoodTable, ReferenceRowsExactlyAsListed)
{
    for (const SRowCase& c : REFERENCE_ROWS) {
        SCOPED_TRACE(c.nFood);
        EXPECT_EQ(CFood::GetFoodName(c.nFood), c.text);
        EXPECT_EQ(CFood::GetServingNutrients(c.nFood).m_lAmount, c.amounts);
    }
}

TEST(FoodTable, QuotedNamesStandAtTheirNumbers)
{
    const std::pair<std::uint16_t, const char*> names[] = {
        {0, "0;100% Natural cereal (1 oz)"}, {5, "5;Cheerios cereal (1 oz)"},
        {75, "75;Cheddar cheese (1 cu in)"}, {359, "359;Bagels, plain (1 bagel)"},
        {940, "940;Chili powder (1 tsp)"},
    };
    for (const auto& [nFood, text] : names) {
        EXPECT_EQ(CFood::GetFoodName(nFood), text);
        // A built-in name can also be loaded as a string under IDS_FOOD_NAME plus the food's
        // number, and both ways have to give the same text.
        EXPECT_EQ(LoadString(IDS_FOOD_NAME + nFood), text);
    }
    EXPECT_EQ(LoadString(IDS_FOOD_NAME + 960), CFood::GetFoodName(960));
    // Food 960 has the last of these strings; 961 and 1960 yield no value at all, which differs
    // from an empty string.
    EXPECT_EQ(LoadString(IDS_FOOD_NAME + 961), std::nullopt);
    EXPECT_EQ(LoadString(IDS_FOOD_NAME + 1960), std::nullopt);
}

TEST(FoodTable, EveryRowIsInRangeAndTheLargestAmountsAreTheStatedOnes)
{
    std::array<std::int32_t, NUTRIENT_COUNT> largest{};
    for (std::uint16_t n = 0; n < BUILTIN_FOOD_COUNT; ++n) {
        for (int i = 0; i < NUTRIENT_COUNT; ++i) {
            const std::int16_t amount = FoodData::FOOD_NUTRIENTS[n][i];
            EXPECT_GE(amount, 0) << "food " << n << " nutrient " << i;
            largest[i] = std::max<std::int32_t>(largest[i], amount);
        }
    }
    EXPECT_EQ(largest[nutWeight], 1542);
    EXPECT_EQ(largest[nutEnergy], 6175);
    EXPECT_EQ(largest[nutVitaminA], 9120);
    EXPECT_EQ(largest[nutCalcium], 1421);
}

TEST(FoodTable, EveryNameTextIsNumberSemicolonNameWithPortion)
{
    const std::span<const char* const> all = FoodData::FOOD_NAME_TEXT;
    ASSERT_EQ(all.size(), std::size_t{BUILTIN_FOOD_COUNT});
    for (std::uint16_t n = 0; n < BUILTIN_FOOD_COUNT; ++n) {
        const std::string text = CFood::GetFoodName(n);
        const std::string prefix = std::to_string(n) + ";";
        SCOPED_TRACE(text);
        // Searching backwards from position 0 can match only there, so this asks whether the text
        // starts with the prefix.
        EXPECT_EQ(text.rfind(prefix, 0), 0u);
        EXPECT_LE(text.size(), 127u);
        // A name, a space and the portion in parentheses.
        ASSERT_GT(text.size(), prefix.size() + 4);
        // For food 42 the prefix "42;" is 3 long, so text[3] is the B of Beer. The length check
        // above keeps this index inside the text.
        EXPECT_NE(text[prefix.size()], ' ');
        EXPECT_EQ(text.back(), ')');
        EXPECT_NE(text.find(" (", prefix.size()), std::string::npos);
        EXPECT_EQ(text, FoodData::FOOD_NAME_TEXT[n]);
        // Both sides are char pointers, so this compares addresses: the span has to view the table
        // itself.
        EXPECT_EQ(all[n], FoodData::FOOD_NAME_TEXT[n]);
    }
}

} // namespace
