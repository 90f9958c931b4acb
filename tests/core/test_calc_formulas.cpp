// The calculators' arithmetic and their settings records, without any window.
#include "calc/CalcFormulas.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A settings file holding text, read once.
CProfileSnapshot SnapshotOf(const std::string& text)
{
    // mkstemp fills in the six X's inside this string's own buffer, so pattern holds the real file
    // name afterwards. That is why it is a non-const string and why the later steps use it as the
    // path.
    std::string pattern = (fs::temp_directory_path() / "gravidel-calc-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    EXPECT_GE(fd, 0);
    // mkstemp is needed for a name no other run is using; the writing goes through a stream opened
    // by that name, so the descriptor can go at once.
    close(fd);
    // Binary mode keeps the line ends exactly as the test wrote them. The stream is a temporary
    // that dies at the semicolon, which flushes and closes the file before it is read below.
    std::ofstream(pattern, std::ios::binary) << text;
    // The snapshot has to be taken before the file is removed; the callers go on reading from it
    // when the file is already gone.
    const CProfileSnapshot snapshot = CProfileFile(pattern).Snapshot();
    fs::remove(pattern);
    return snapshot;
}

// Joins the changes in the order they come, so comparing the text checks key order as well as
// values. A change without a value shows as "(removed)", which keeps it apart from one that stores
// an empty text.
std::string Keys(const std::vector<CProfileChange>& changes)
{
    std::string text;
    for (const CProfileChange& change : changes)
        text += change.key + "=" + change.value.value_or("(removed)") + ";";
    return text;
}

} // namespace

TEST(CalcFormulasTest, RecommendedWeightFollowsTheLineBetweenTheReferenceHeights)
{
    const std::uint16_t heights[] = {57, 60, 63, 64, 66, 69, 72, 75};
    struct Row
    {
        const char* name;
        std::int16_t sex;
        std::uint16_t frame;
        // weights[i] belongs to heights[i]; the two arrays must keep the same length and order.
        std::int16_t weights[8];
    };
    const Row rows[] = {
        {"male small", 0, 0, {115, 122, 129, 131, 136, 143, 150, 157}},
        {"male medium", 0, 1, {118, 126, 134, 136, 142, 150, 158, 166}},
        {"male large", 0, 2, {125, 133, 142, 144, 150, 159, 167, 176}},
        {"female small", 1, 0, {99, 107, 115, 117, 123, 131, 139, 147}},
        {"female medium", 1, 1, {106, 114, 123, 125, 131, 140, 148, 157}},
        {"female large", 1, 2, {115, 123, 132, 135, 141, 149, 158, 167}},
    };
    for (const Row& row : rows)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(RecommendedWeight(heights[i], row.sex, row.frame), row.weights[i])
                << row.name << " at " << heights[i];

    // Outside the table the nearest edge holds, any non-zero sex is female.
    EXPECT_EQ(RecommendedWeight(80, 0, 1), 166);
    // All three inputs are out of range at once: height 0 counts as 57, sex 2 as female and frame
    // 7 as large, which is the 115 that opens the last row.
    EXPECT_EQ(RecommendedWeight(0, 2, 7), 115);
    EXPECT_STREQ(FrameWord(0), "small");
    EXPECT_STREQ(FrameWord(1), "medium");
    EXPECT_STREQ(FrameWord(2), "large");
    EXPECT_STREQ(FrameWord(7), "large");
}

TEST(CalcFormulasTest, ChildEnergyCountsWholeKilogramsByHalfYear)
{
    struct Column
    {
        std::uint16_t pounds;
        int kg;             // whole kilograms counted
        std::int16_t young; // 1 to 6 months
        std::int16_t older; // 7 to 12 months
    };
    // Part kilograms are dropped, not rounded: 15 lbs is about 6.8 kg and counts as 6. Each
    // counted kilogram gives 115 in the first half-year and 105 in the second, so 15 lbs gives 6 *
    // 115 = 690 or 6 * 105 = 630. 20 and 22 lbs both count as 9 kg and so share their figures.
    const Column columns[] = {{5, 2, 230, 210},   {6, 2, 230, 210},    {7, 3, 345, 315},  {9, 4, 460, 420},
                              {11, 4, 460, 420},  {12, 5, 575, 525},   {15, 6, 690, 630}, {20, 9, 1035, 945},
                              {22, 9, 1035, 945}, {25, 11, 1265, 1155}};
    for (const Column& c : columns) {
        EXPECT_EQ(static_cast<int>(PoundsToKilograms(c.pounds)), c.kg) << c.pounds << " lbs";
        // Both ends of each half-year are tried, so a border moved away from between 6 and 7
        // months would show here.
        for (std::uint16_t months : {1, 6})
            EXPECT_EQ(ChildNeed(months, c.pounds).nEnergy, c.young) << c.pounds << " lbs at " << months;
        for (std::uint16_t months : {7, 12})
            EXPECT_EQ(ChildNeed(months, c.pounds).nEnergy, c.older) << c.pounds << " lbs at " << months;
    }

    // The reference intakes of the two half-years, as the dialog writes them.
    const CChildNeed young = ChildNeed(6, 15);
    const CChildNeed older = ChildNeed(7, 15);
    EXPECT_EQ(FloatToText(young.fProtein) + " " + FloatToText(young.fCarbohydrate) + " " +
                  FloatToText(young.fFat),
              "9.1 60 31");
    EXPECT_EQ(FloatToText(older.fProtein) + " " + FloatToText(older.fCarbohydrate) + " " +
                  FloatToText(older.fFat),
              "11 95 30");
}

TEST(CalcFormulasTest, MotherNeedIsCalcRecommendedOfTheInputs)
{
    struct Case
    {
        std::uint16_t age, weight, activity;
        bool bPregnant, bLactating;
        std::int32_t energy, protein, carbohydrate, fat, vitaminA, calcium, iron;
    };
    // The first three rows differ only in the two flags: pregnancy adds 300 to the energy and
    // lactation 500. Carbohydrate and fat follow the energy, with fractions dropped: 1972 / 8
    // gives 246 and 1972 / 30 gives 65.
    const Case cases[] = {
        {30, 130, 5, false, false, 1972, 47, 246, 65, 800, 800, 15},
        {30, 130, 5, true, false, 2272, 57, 284, 75, 800, 1200, 30},
        {30, 130, 5, false, true, 2472, 60, 309, 82, 1250, 1200, 15},
        {50, 100, 1, false, false, 950, 36, 118, 31, 800, 800, 15},
    };
    for (const Case& c : cases) {
        CMotherInput input;
        input.age.Set(c.age);
        input.weight.Set(c.weight);
        input.activity.Set(c.activity);
        if (c.bPregnant)
            input.TogglePregnant();
        if (c.bLactating)
            input.ToggleLactating();
        const CNutrients need = input.Need();
        const std::int32_t expected[] = {c.energy,   c.protein, c.carbohydrate, c.fat,
                                         c.vitaminA, c.calcium, c.iron};
        // Walks the nutrient numbers from energy to iron, so expected must list its values in the
        // order of those constants, without a gap.
        for (int n = nutEnergy; n <= nutIron; ++n)
            EXPECT_EQ(need.m_lAmount[n], expected[n - nutEnergy])
                << c.age << "/" << c.weight << " nutrient " << n;
    }
}

TEST(CalcFormulasTest, PregnancyAndLactationAreNeverBothChecked)
{
    struct Case
    {
        const char* clicks; // P pregnancy, L lactation
        std::int16_t pregnant;
        std::int16_t lactating;
    };
    // Checking one box clears the other, and unchecking does not bring the other back: in "PLL"
    // the first L replaces the pregnancy and the second clears lactation, leaving both at 0.
    const Case cases[] = {
        {"", 0, 0}, {"P", 1, 0}, {"L", 0, 1}, {"PL", 0, 1}, {"LP", 1, 0}, {"PLL", 0, 0}, {"PP", 0, 0},
    };
    for (const Case& c : cases) {
        CMotherInput input;
        for (const char* p = c.clicks; *p; ++p)
            *p == 'P' ? input.TogglePregnant() : input.ToggleLactating();
        EXPECT_EQ(input.pregnant, c.pregnant) << c.clicks;
        EXPECT_EQ(input.lactating, c.lactating) << c.clicks;
    }
}

TEST(CalcFormulasTest, ABoundedStepStaysAtItsBounds)
{
    // The arguments are the lowest value, the highest and the start. Up and Down report whether
    // the value moved, so from 6 the first Up reaches 7 and the second returns false.
    CBoundedStep step(5, 7, 6);
    EXPECT_TRUE(step.Up());
    EXPECT_FALSE(step.Up());
    EXPECT_EQ(step.Value(), 7);
    EXPECT_TRUE(step.Down());
    EXPECT_TRUE(step.Down());
    EXPECT_FALSE(step.Down());
    EXPECT_EQ(step.Value(), 5);
    // Set takes a value outside the bounds and holds it at the nearer one instead of refusing it.
    step.Set(65535);
    EXPECT_EQ(step.Value(), 7);
    step.Set(0);
    EXPECT_EQ(step.Value(), 5);
}

// Each dialog's record read from a hand-edited file and written back: what OK stores, keys in order.
TEST(CalcFormulasTest, RecordsOpenWithTheClampsAndDefaultsAndStoreSoundValues)
{
    struct Case
    {
        const char* text;
        std::string weightKeys; // CDesirableWeightInput
        std::string motherKeys; // CMotherInput
        std::string childKeys;  // CChildInput
        std::string fatKeys;    // CFatWarningInput
    };
    // An empty file still yields every key, filled with its default. In the second case each
    // number is pulled to its nearest bound, and with both flags set pregnancy wins. Percent=0 is
    // a valid setting and stays 0, while a missing Percent becomes 30.
    const Case cases[] = {
        {"", "Height=66;Sex=0;Frame=1;", "Age=40;Weight=180;Activity=5;Pregnant=0;Lactating=0;",
         "Age=6;Weight=15;", "Percent=30;"},
        {"[Recommended Weight]\nHeight=80\nSex=2\nFrame=7\n"
         "[Caloric Need]\nAge=19\nWeight=211\nActivity=0\nPregnant=1\nLactating=1\n"
         "[Caloric Need Child]\nAge=0\nWeight=40\n[Fat Warning]\nPercent=150\n",
         "Height=75;Sex=1;Frame=2;", "Age=20;Weight=210;Activity=1;Pregnant=1;Lactating=0;",
         "Age=1;Weight=25;", "Percent=99;"},
        // The file's numbers are 16-bit: a negative one is a large unsigned value and opens at the top.
        {"[recommended weight]\nheight=-1\nframe=-3\n[caloric need]\nage=-5\nactivity=-1\nLactating=-1\n"
         "[Caloric Need Child]\nAge=-1\n[fat warning]\npercent=-5\n",
         "Height=75;Sex=0;Frame=2;", "Age=50;Weight=180;Activity=10;Pregnant=0;Lactating=1;",
         "Age=12;Weight=15;", "Percent=99;"},
        // Words and numbers beyond 16 bits read as missing.
        {"[Recommended Weight]\nHeight=abc\nSex=x\n[Caloric Need]\nAge=70000\nWeight=12.5\n"
         "[Caloric Need Child]\nWeight=\n[Fat Warning]\nPercent=0\n",
         "Height=66;Sex=0;Frame=1;", "Age=40;Weight=180;Activity=5;Pregnant=0;Lactating=0;",
         "Age=6;Weight=15;", "Percent=0;"},
        {"[Recommended Weight]\nHeight=57\n[Caloric Need]\nAge=50\nWeight=100\nActivity=10\n"
         "[Caloric Need Child]\nAge=12\nWeight=5\n[Fat Warning]\nPercent=99\n",
         "Height=57;Sex=0;Frame=1;", "Age=50;Weight=100;Activity=10;Pregnant=0;Lactating=0;",
         "Age=12;Weight=5;", "Percent=99;"},
    };
    for (const Case& c : cases) {
        // One snapshot feeds all four records, so each must pick out its own section: Age and
        // Weight occur under both the mother's and the child's heading.
        const CProfileSnapshot profile = SnapshotOf(c.text);
        EXPECT_EQ(Keys(CDesirableWeightInput::Load(profile).Changes()), c.weightKeys) << c.text;
        EXPECT_EQ(Keys(CMotherInput::Load(profile).Changes()), c.motherKeys) << c.text;
        EXPECT_EQ(Keys(CChildInput::Load(profile).Changes()), c.childKeys) << c.text;
        EXPECT_EQ(Keys(CFatWarningInput::Load(profile).Changes()), c.fatKeys) << c.text;
    }
}

TEST(CalcFormulasTest, MotherDataIsThereOnceAnyOfItsKeysIs)
{
    EXPECT_FALSE(HasMotherData(SnapshotOf("")));
    EXPECT_FALSE(HasMotherData(SnapshotOf("[Caloric Need Child]\nAge=6\n[Fat Warning]\nPercent=30\n")));
    EXPECT_TRUE(HasMotherData(SnapshotOf("[caloric need]\nLACTATING=0\n")));
    // The key's presence decides, not its value: "abc" does not read as a number, yet it counts as
    // data, just as LACTATING=0 does above.
    EXPECT_TRUE(HasMotherData(SnapshotOf("[Caloric Need]\nAge=abc\n")));
}

// Whatever a hand-edited settings file holds, a 16-bit number reaches the formulas only within the tables.
TEST(CalcFormulasTest, EverySixteenBitValueGivesAFigureOfTheTables)
{
    // The counter is an int because a 16-bit one would wrap from 65535 to 0 and the loop would not
    // end.
    for (int v = 0; v <= 0xFFFF; ++v) {
        const auto u = static_cast<std::uint16_t>(v);
        // The same number serves as height, sex and frame. Above 32767 the sex turns negative,
        // which is still non-zero and so female.
        const std::int16_t weight = RecommendedWeight(u, static_cast<std::int16_t>(u), u);
        // 99 and 176 are the least and greatest weights of the reference rows: a small-framed
        // woman at 57 and a large-framed man at 75. ASSERT ends the test at the first bad value
        // instead of reporting thousands.
        ASSERT_GE(weight, 99) << v;
        ASSERT_LE(weight, 176) << v;
        const CChildNeed child = ChildNeed(u, u);
        // The limits are the lightest child at the lower rate, 2 * 105 = 210, and the heaviest at
        // the higher one, 11 * 115 = 1265.
        ASSERT_GE(child.nEnergy, 210) << v;
        ASSERT_LE(child.nEnergy, 1265) << v;
        // A new step on each pass keeps the result of one value from hiding a failure of the next.
        CBoundedStep step(20, 50, 40);
        step.Set(u);
        ASSERT_GE(step.Value(), 20) << v;
        ASSERT_LE(step.Value(), 50) << v;
    }
}
