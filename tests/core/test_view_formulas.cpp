// The day window's own arithmetic, without a window: the servings reading and the % RDA column.
#include "core/Nutrients.h"
#include "view/ViewFormulas.h"

#include <gtest/gtest.h>

namespace {

// Only ReadTypedServings knows decimal commas and fractions: "1,5" gives 1 from ReadServings,
// which stops at the comma, and 1.5 from the typed reader. Where the typed reader does not
// understand the text, these rows expect the value ReadServings gives, so "2 cups" is 2 from both.
TEST(ViewFormulas, ServingsFromPlainText)
{
    // servings: ReadServings; typed, bUnderstood: ReadTypedServings, as the servings field reads them.
    struct SCase
    {
        const char* text;
        float servings;
        float typed;
        // Clamping does not clear this: "12345" counts as understood although it ends at 100.
        bool bUnderstood;
    };
    // Results are held between 0.1 and 100, for a fraction after the division: "1/20" is 0.05 and
    // becomes 0.1. A plain decimal is read from its first four characters, leading spaces
    // included, while a fraction may be longer, as "  2  3/4 " shows. "-3" is understood, yet
    // gives 1 and not the lower limit.
    const SCase cases[] = {
        {"", 1.0f, 1.0f, false},
        {"2", 2.0f, 2.0f, true},
        {"  2.5", 2.0f, 2.0f, true}, // "  2." is all that is read
        {"12345", 100.0f, 100.0f, true},
        {"0.05", 0.1f, 0.1f, true},
        {"+1.5", 1.5f, 1.5f, true},
        {"-3", 1.0f, 1.0f, true},
        {"inf", 1.0f, 1.0f, false},
        {"1e2", 100.0f, 100.0f, true},
        {"3\t", 3.0f, 3.0f, true},
        {"\xC3\xA9"
         "2",
         1.0f, 1.0f, false},              // a letter beyond ASCII first: no number
        {"2\xC2\xBD", 2.0f, 2.0f, false}, // "2½": the number ends at the fraction sign
        {"1.", 1.0f, 1.0f, true},         // as "I Eat" leaves the field
        {".5", 0.5f, 0.5f, true},
        // The forms people write.
        {"1,5", 1.0f, 1.5f, true},
        {" 2,25 ", 2.0f, 2.2f, true}, // four characters, as for a point
        {",5", 1.0f, 0.5f, true},
        {"1/2", 1.0f, 0.5f, true},
        {"1 1/2", 1.0f, 1.5f, true},
        {"  2  3/4 ", 2.0f, 2.75f, true},
        {"1/20", 1.0f, 0.1f, true},      // clamped
        {"250/2", 100.0f, 100.0f, true}, // clamped
        {"1/0", 1.0f, 1.0f, false},
        {"1 /2", 1.0f, 1.0f, false},
        {"-1/2", 1.0f, 1.0f, false},
        {"1,5,5", 1.0f, 1.0f, false},
        {"1.5,5", 1.5f, 1.5f, false},
        {"2 cups", 2.0f, 2.0f, false},
        {"abc", 1.0f, 1.0f, false},
        {"e2", 1.0f, 1.0f, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Compared exactly: a clamped 0.05 must be the very float 0.1f, not merely close to it.
        EXPECT_EQ(ReadServings(c.text), c.servings);
        const SServingsReading typed = ReadTypedServings(c.text);
        EXPECT_EQ(typed.fServings, c.typed);
        EXPECT_EQ(typed.bUnderstood, c.bUnderstood);
    }
}

TEST(ViewFormulas, MealEntriesShowServingsOtherThanOne)
{
    EXPECT_EQ(MealEntryText("5;Cheerios cereal (1 oz)", 1.0f), "5;Cheerios cereal (1 oz)");
    EXPECT_EQ(MealEntryText("5;Cheerios cereal (1 oz)", 2.5f), "5;Cheerios cereal (1 oz)  \xC3\x97 2.5");
    EXPECT_EQ(MealEntryText("1961;Soup", 0.1f), "1961;Soup  \xC3\x97 0.1");
    EXPECT_EQ(MealEntryText("7;Tea", 1.0f / 3.0f), "7;Tea  \xC3\x97 0.3333");
}

TEST(ViewFormulas, RdaPercentages)
{
    // The quotient is cut, not rounded: 179400 / 1972 is 90.97 and gives 90, 179500 / 1972 is
    // 91.02 and gives 91. For energy that step crosses from Low to Good.
    EXPECT_EQ(RdaPercent(1794, 1972), 90);
    EXPECT_EQ(RdaPercent(1795, 1972), 91);
    EXPECT_EQ(RdaPercent(-50, 100), -50);
    EXPECT_EQ(RdaPercent(500, 0), 0) << "no reference";
    EXPECT_EQ(RdaPercent(2000000, 1), 32767) << "held at the 16-bit end";
    EXPECT_EQ(RdaPercent(-2000000, 1), -32768);

    EXPECT_EQ(RdaFloodPercent(0), 0);
    // The bar fills at half the percentage, and the odd 91 drops its remainder to give 45.
    EXPECT_EQ(RdaFloodPercent(91), 45);
    EXPECT_EQ(RdaFloodPercent(200), 100);
    EXPECT_EQ(RdaFloodPercent(32767), 100) << "a full bar beyond 200 %";
}

TEST(ViewFormulas, RdaBandAtTheEdges)
{
    struct SCase
    {
        int row;
        std::int16_t pct;
        RdaBand band;
    };
    // Energy is Low up to 90, Good up to 120, High up to 200 and Excess above. Fat changes band on
    // reaching 40, 90 and 110, so 89 is Good and 90 is High. Carbohydrate turns Good at 100 and
    // stays so even at 32767.
    const SCase cases[] = {
        {nutEnergy, 0, RdaBand::Low},
        {nutEnergy, 90, RdaBand::Low},
        {nutEnergy, 91, RdaBand::Good},
        {nutEnergy, 120, RdaBand::Good},
        {nutEnergy, 121, RdaBand::High},
        {nutEnergy, 200, RdaBand::High},
        {nutEnergy, 201, RdaBand::Excess},
        {nutIron, 90, RdaBand::Low},
        {nutIron, 201, RdaBand::Excess},
        {nutProtein, 121, RdaBand::High},
        {nutVitaminA, 91, RdaBand::Good},
        {nutCalcium, 120, RdaBand::Good},
        {nutFat, 39, RdaBand::Low},
        {nutFat, 40, RdaBand::Good},
        {nutFat, 89, RdaBand::Good},
        {nutFat, 90, RdaBand::High},
        {nutFat, 109, RdaBand::High},
        {nutFat, 110, RdaBand::Excess},
        {nutCarbohydrate, 99, RdaBand::Low},
        {nutCarbohydrate, 100, RdaBand::Good},
        {nutCarbohydrate, 32767, RdaBand::Good},
        {nutEnergy, -5, RdaBand::Low},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(RdaBandOf(c.row, c.pct), c.band) << "row " << c.row << " " << c.pct;
}

} // namespace
