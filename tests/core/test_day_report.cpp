// The day's report that the print-out and the exports share, and the print font's base description.
#include "core/DayReport.h"
#include "core/Food.h"
#include "core/PrintFont.h"
#include "core/VytDoc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr std::uint16_t EGG = 164; // "Eggs, cooked, fried (1 egg)", 70 percent of its calories from fat

TEST(DayReport, EntryTextEndsWithTheServings)
{
    struct Case
    {
        float fServings;
        const char* text;
    };
    const Case cases[] = {
        {1.0f, "Eggs, cooked, fried (1 egg) [1 serving]"},
        {2.0f, "Eggs, cooked, fried (1 egg) [2 servings]"},
        {1.5f, "Eggs, cooked, fried (1 egg) [1.5 servings]"},
        {0.5f, "Eggs, cooked, fried (1 egg) [0.5 servings]"},
        {1.0001f, "Eggs, cooked, fried (1 egg) [1 servings]"}, // shown as 1, but not exactly one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fServings);
        CVytDoc doc;
        doc.m_meal[4].Add(std::make_unique<CFood>(EGG, c.fServings));
        const CDayReport report = BuildDayReport(doc, 30);
        ASSERT_EQ(report.meals[4].entries.size(), 1u);
        EXPECT_EQ(report.meals[4].entries[0].strText, c.text);
        EXPECT_EQ(report.meals[4].entries[0].amounts, CFood::GetNutrients(EGG, c.fServings));
    }
    EXPECT_EQ(ReportEntryText("plain name", 1.0f), "plain name [1 serving]");
    EXPECT_EQ(ReportEntryText("7;a;b", 3.0f), "a;b [3 servings]");
}

// The mark compares the fat share and the level as unsigned 16-bit numbers: a negative level is above
// every share.
TEST(DayReport, MarkIsForAShareAboveTheLevel)
{
    struct Case
    {
        std::int16_t nLevel;
        bool bMarked;
    };
    for (const Case c : {Case{69, true}, Case{70, false}, Case{0, true}, Case{100, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.nLevel);
        CVytDoc doc;
        doc.m_meal[0].Add(std::make_unique<CFood>(EGG, 1.0f));
        const CDayReport report = BuildDayReport(doc, c.nLevel);
        const CReportEntry& entry = report.meals[0].entries[0];
        EXPECT_EQ(entry.nFatPercent, 70);
        EXPECT_EQ(entry.bMarked, c.bMarked);
        EXPECT_STREQ(entry.Mark(), c.bMarked ? "*" : "-");
        EXPECT_EQ(report.bAnyMarked, c.bMarked);
        EXPECT_EQ(report.nFatWarning, c.nLevel);
    }
}

// The totals are the ones the day window holds, not a recount of the document.
TEST(DayReport, TotalsAndNamesComeFromTheWindowAndTheDocument)
{
    CVytDoc doc;
    doc.SetTitle("monday.qdy");
    doc.m_meal[1].Add(std::make_unique<CFood>(EGG, 1.0f));
    std::array<CNutrients, MEAL_COUNT> meals;
    meals[1].m_lAmount = {10, 100, 1, 0, 10, 0, 0, 0}; // 90 of 100 kcal from fat
    CNutrients day;
    day.m_lAmount = {20, 200, 1, 2, 2, 3, 4, 5};
    const CDayReport report = BuildDayReport(doc, meals, day, 30);
    EXPECT_EQ(report.strTitle, "NUTRITIONAL  ANALYSIS");
    EXPECT_EQ(report.strFileLine, "File name: monday.qdy");
    EXPECT_EQ(report.meals[1].total, meals[1]);
    EXPECT_EQ(report.meals[1].nFatPercent, 90);
    EXPECT_EQ(report.dayTotal, day);
    EXPECT_EQ(report.nDayFatPercent, day.FatPercent());
    EXPECT_EQ(report.GetEntryCount(), 1);
    const char* names[] = {"BREAKFAST",         "SNACK - Morning", "LUNCH",
                           "SNACK - Afternoon", "DINNER",          "SNACK - Evening"};
    for (int m = 0; m < MEAL_COUNT; ++m)
        EXPECT_EQ(report.meals[static_cast<std::size_t>(m)].strName, names[m]);

    // Without a window the totals are summed from the entries.
    const CDayReport counted = BuildDayReport(doc, 30);
    EXPECT_EQ(counted.meals[1].total, CFood::GetNutrients(EGG, 1.0f));
    EXPECT_EQ(counted.dayTotal, CFood::GetNutrients(EGG, 1.0f));
}

TEST(PrintFont, FirstJobBuildsTheDefaultLaterJobsKeepIt)
{
    CPrintFont font;
    EXPECT_FALSE(font.GetBase().has_value());
    const CFontDesc first = font.BeginJob(50);
    EXPECT_EQ(first.lfHeight, 50);
    EXPECT_EQ(first.lfWeight, 400);
    EXPECT_EQ(first.lfItalic, 0);
    EXPECT_EQ(first.lfPitchAndFamily, 0x10);
    EXPECT_EQ(first.lfFaceName, "Times New Roman");
    // A second job, even on a printer of another line height, reuses it.
    EXPECT_EQ(font.BeginJob(120), first);

    // A choice replaces it for the rest of the run.
    CFontDesc chosen = first;
    chosen.lfFaceName = "DejaVu Serif";
    chosen.lfHeight = -80;
    font.Choose(chosen);
    EXPECT_TRUE(font.IsChosen());
    EXPECT_EQ(font.BeginJob(50), chosen);

    // A choice before the first job means the default is never built.
    CPrintFont early;
    early.Choose(chosen);
    EXPECT_EQ(early.BeginJob(50), chosen);
    EXPECT_EQ(early.BeginJob(70), chosen);
}

} // namespace

namespace {

TEST(PrintFont, ChosenFontScalesFromScreenToPrinterPixels)
{
    struct Case
    {
        std::int32_t a, b, c, result;
    };
    const Case cases[] = {
        {-16, 1200, 96, -200}, {-13, 300, 96, -41},    // -40.625
        {7, 3, 2, 11},         {-7, 3, 2, -11},        // halves away from zero
        {5, 1, 0, -1},         {0x40000000, 4, 1, -1}, // no divisor, too large
        {0, 600, 96, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " * " << c.b << " / " << c.c);
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result);
    }
    CFontDesc screen = CPrintFont::DefaultDesc(-16);
    screen.lfWidth = 8;
    const CFontDesc printer = ScalePrinterFont(screen, 600, 1200, 96, 96);
    EXPECT_EQ(printer.lfHeight, -200);
    EXPECT_EQ(printer.lfWidth, 50);
    EXPECT_EQ(printer.lfFaceName, screen.lfFaceName);
}

} // namespace
