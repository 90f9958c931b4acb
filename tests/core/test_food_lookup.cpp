// The food lookups over the whole 16-bit number space: built-in, no food, personal and deleted personal
// foods.
#include "core/Food.h"
#include "core/UserFoodFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using Amounts = std::array<std::int32_t, NUTRIENT_COUNT>;
// A deleted food still carries 1 in the first amount, which sets it apart from the all-zero result
// of a number that has no food.
constexpr Amounts DELETED_AMOUNTS = {1, 0, 0, 0, 0, 0, 0, 0};
constexpr Amounts NO_AMOUNTS = {0, 0, 0, 0, 0, 0, 0, 0};

// The global personal food file pointed at a three-entry file for the test, and closed again afterwards.
class FoodLookupTest : public testsupport::TempDirTest
{
protected:
    void SetUp() override
    {
        // The base part runs first because the path below is built from m_dir.
        TempDirTest::SetUp();
        m_path = m_dir / "userfood.txt";
        // Binary mode keeps each "\r\n" as written on every platform. The stream is a temporary,
        // so it is flushed and closed at the end of this statement, before Open reads the file.
        // The third entry has a name but no amounts.
        std::ofstream(m_path, std::ios::binary) << "\"Apple pie (1 slice)\",158,405,3,60,18,5,13,2\r\n"
                                                   "\"Yogurt drink (1 cup)\",245,151,9,17,5,75,301,1\r\n"
                                                   "\"Herb tea (1 cup)\"\r\n";
        ASSERT_TRUE(theUserFoodFile.Open(m_path.string()));
        ASSERT_EQ(theUserFoodFile.GetCount(), 3);
    }
    void TearDown() override
    {
        // The file is closed before the base class ends its work on the directory. A test may
        // already have closed it, so this can be a second Close.
        theUserFoodFile.Close();
        TempDirTest::TearDown();
    }

    fs::path m_path;
};

struct SLookupCase
{
    std::uint16_t nFood;
    const char* name;
    Amounts serving;
};

TEST_F(FoodLookupTest, EveryRangeOfTheNumberSpace)
{
    // The cases sit on both sides of each boundary: 960 and 961, 1960 and 1961, 1963 and 1964. A
    // personal number is 1961 plus the position in the file, so 1963 is the third entry, whose
    // absent amounts read as 100 followed by zeros.
    const SLookupCase cases[] = {
        {0, "0;100% Natural cereal (1 oz)", {28, 135, 3, 18, 6, 2, 49, 1}},
        {960, "960;Yeast, brewer's, dry (1 tbsp)", {12, 40, 5, 5, 1, 0, 8, 2}},
        {961, "9999;Name missing from database!", NO_AMOUNTS},
        {1960, "9999;Name missing from database!", NO_AMOUNTS},
        {1961, "1961;Apple pie (1 slice)", {158, 405, 3, 60, 18, 5, 13, 2}},
        {1962, "1962;Yogurt drink (1 cup)", {245, 151, 9, 17, 5, 75, 301, 1}},
        {1963, "1963;Herb tea (1 cup)", {100, 0, 0, 0, 0, 0, 0, 0}},
        {1964, "9999;Food has been deleted from personal database!", DELETED_AMOUNTS},
        {1965, "9999;Food has been deleted from personal database!", DELETED_AMOUNTS},
        {DELETED_FOOD_NUMBER, "9999;Food has been deleted from personal database!", DELETED_AMOUNTS},
        {65535, "9999;Food has been deleted from personal database!", DELETED_AMOUNTS},
    };
    for (const SLookupCase& c : cases) {
        SCOPED_TRACE(c.nFood);
        EXPECT_EQ(CFood::GetFoodName(c.nFood), c.name);
        EXPECT_EQ(CFood::GetServingNutrients(c.nFood).m_lAmount, c.serving);
        EXPECT_EQ(CFood::GetNutrients(c.nFood, 1.0f).m_lAmount, c.serving);
    }
}

TEST_F(FoodLookupTest, ServingsScaleAndTruncateTowardZero)
{
    struct SCase
    {
        std::uint16_t nFood;
        float fServings;
        Amounts amounts;
    };
    // Food 0 has 135 in its second amount, and 1.5 servings give 202.5, cut to 202. The deleted
    // placeholder scales too: its 1 becomes 3.
    const SCase cases[] = {
        {0, 1.5f, {42, 202, 4, 27, 9, 3, 73, 1}},  {0, 0.0f, NO_AMOUNTS},
        {164, 0.5f, {23, 45, 3, 0, 3, 57, 12, 0}}, {1961, 2.0f, {316, 810, 6, 120, 36, 10, 26, 4}},
        {1965, 3.0f, {3, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nFood);
        EXPECT_EQ(CFood::GetNutrients(c.nFood, c.fServings).m_lAmount, c.amounts);
    }
}

TEST_F(FoodLookupTest, ClubSodaHasNoCaloriesAndNoFatShare)
{
    const CNutrients soda = CFood::GetServingNutrients(44);
    EXPECT_EQ(soda.m_lAmount[nutEnergy], 0);
    // With zero energy there is nothing to divide by, and the share is expected to be 0.
    EXPECT_EQ(soda.FatPercent(), 0);
}

TEST_F(FoodLookupTest, WithoutAPersonalFileEveryPersonalNumberIsDeleted)
{
    theUserFoodFile.Close();
    for (const std::uint16_t nFood : {FIRST_USER_FOOD, std::uint16_t{1962}, std::uint16_t{40000}}) {
        EXPECT_EQ(CFood::GetFoodName(nFood), FOOD_DELETED_TEXT);
        EXPECT_EQ(CFood::GetServingNutrients(nFood).m_lAmount, DELETED_AMOUNTS);
    }
    // The number just below the personal range keeps its own text, whether or not a file is open.
    EXPECT_EQ(CFood::GetFoodName(1960), FOOD_NAME_MISSING_TEXT);
}

} // namespace
