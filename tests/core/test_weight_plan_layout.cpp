// The printed weight control plan, drawn on a recording canvas.
#include "calc/WeightPlanFormulas.h"
#include "calc/WeightPlanLayout.h"

#include "core/Day.h"
#include "core/DayArchive.h"
#include "core/RecordingCanvas.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Needed just for the report test at the end, which reads real day files; the layout tests make up
// their rows.
const std::string EXAMPLE45 = std::string(GRAVIDEL_TEST_DATA) + "/example45.qdy";

// 100 pixels an inch, a letter page, the default font 20 pixels high and 6 wide. Then X0 = 80, WD = 690,
// X1 = 252, AW = 64, the first line at 60 and nothing below 1040.
CCanvasMetrics Letter(int nPageWidth = 850, int nCharWidth = 6, int nPageHeight = 1100)
{
    // The numbers follow from the page by whole-number division: a quarter of WD goes to the
    // names, 80 + 690 / 4 = 252, and the rest is split into eight amount columns, (770 - 252) / 8
    // = 64. The lower limit is 60 above the page's end, so a height of 200 leaves 140.
    CCanvasMetrics m;
    m.nLogPixelsX = 100;
    m.nLogPixelsY = 100;
    m.nPageWidth = nPageWidth;
    m.nPageHeight = nPageHeight;
    m.nDefaultLineHeight = 20;
    m.nDefaultCharWidth = nCharWidth;
    return m;
}

// The worked example's figures with rows of days of rows kcal each.
CWeightPlanReport Report(int nRows, bool bGain = false)
{
    CWeightPlanReport r;
    for (int i = 0; i < nRows; ++i) {
        CPlanPrintRow row{"day" + std::to_string(i) + ".qdy", CPlanPrintRow::State::Read, CNutrients()};
        // The first amount grows with the row, and the eight differ from one another in row 0, so
        // a one-day plan can be searched for a single amount such as "30".
        row.totals.m_lAmount = {1000 + i, 2000, 80, 250, 70, 800, 1200, 30};
        r.rows.push_back(row);
    }
    r.nCurrentWeight = 180;
    r.nActivityLevel = 5;
    r.nMaintenance = 2520;
    // These figures are set by hand and do not follow from the rows, but they agree with one
    // another: 2520 - 3000 is a surplus of 480 kcal, 480 x 60 / 3200 = 9 lbs., and 180 + 9 = 189.
    r.lAverageEnergy = bGain ? 3000 : 2200;
    r.nAverageFatPercent = 28;
    r.dPoundsPerWeek = bGain ? 1.05 : 0.7;
    r.dPoundsPerMonth = bGain ? 4.5 : 3.0;
    r.dPoundsPerQuarter = bGain ? 13.5 : 9.0;
    r.dProjectedWeight = bGain ? 189 : 174;
    r.nProjectionDays = 60;
    r.bGain = bGain;
    return r;
}

// The one record of text on page, failing the test when there is none or more than one.
CCanvasRecord Only(const CRecordingCanvas& canvas, const std::string& text, int nPage = 1)
{
    std::vector<CCanvasRecord> found;
    for (const CCanvasRecord& r : canvas.FindText(text)) {
        if (r.nPage == nPage)
            found.push_back(r);
    }
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. On a failure
    // with no match an empty record goes back, so the caller's own checks still run without
    // reading past the end of the list.
    EXPECT_EQ(found.size(), 1u) << '"' << text << "\" on page " << nPage << '\n' << canvas.Dump();
    return found.empty() ? CCanvasRecord() : found.front();
}

std::vector<CCanvasRecord> OfKind(const CRecordingCanvas& canvas, CCanvasRecord::Kind kind, int nPage)
{
    // Keeps the order of the page's records, which lets callers take the first or the last rule by
    // its position.
    std::vector<CCanvasRecord> out;
    for (const CCanvasRecord& r : canvas.PageRecords(nPage)) {
        if (r.kind == kind)
            out.push_back(r);
    }
    return out;
}

// One day: title, bar, the two heading lines, the rule under them, the row two lines below it, the rule two
// lines below the row and the first figure two lines below that.
TEST(WeightPlanLayout, OneDayPlanRowsRulesAndFiguresSitWhereTheLinesPutThem)
{
    CRecordingCanvas canvas(Letter());
    ASSERT_TRUE(PrintWeightPlan(canvas, Report(1), nullptr));
    EXPECT_EQ(canvas.GetPageCount(), 1);

    const CCanvasRecord title = Only(canvas, "Quorvanta - Weight Control Plan");
    EXPECT_EQ(title.kind, CCanvasRecord::Kind::TextOut);
    EXPECT_EQ(title.x, 80);
    EXPECT_EQ(title.y, 60);
    const std::vector<CCanvasRecord> fills = OfKind(canvas, CCanvasRecord::Kind::Fill, 1);
    ASSERT_EQ(fills.size(), 1u);
    // The bar starts one line below the title and spans the text width, 80 to 80 + 690, as both
    // rules do.
    EXPECT_EQ(fills[0].rect, (CPageRect{80, 80, 770, 85}));
    EXPECT_EQ(Only(canvas, "File name").y, 100);

    const CCanvasRecord energy = Only(canvas, "Energy");
    // Energy is the second amount column, so it starts at X1 + AW = 316 and ends at 380.
    EXPECT_EQ(energy.rect, (CPageRect{316, 100, 380, 120}));
    // Masked, as other format flags may be set along with this one.
    EXPECT_EQ(energy.nFlags & DT_RIGHT, DT_RIGHT);
    EXPECT_EQ(Only(canvas, "(kcal)").rect, (CPageRect{316, 120, 380, 140}));

    const std::vector<CCanvasRecord> lines = OfKind(canvas, CCanvasRecord::Kind::Line, 1);
    // The rule under the headings comes first, the one above the figures second.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rect, (CPageRect{80, 140, 770, 140}));
    const CCanvasRecord name = Only(canvas, "day0.qdy");
    EXPECT_EQ(name.y, 180);
    EXPECT_EQ(name.rect.right, 252) << "the name stops at the first amount column";
    const CCanvasRecord iron = Only(canvas, "30");
    // Iron is the eighth column: 252 + 7 x 64 = 700. It ends at 764, short of the rule's end at
    // 770, because the division that gives AW drops a remainder.
    EXPECT_EQ(iron.rect, (CPageRect{700, 180, 764, 200}));
    EXPECT_EQ(lines[1].rect, (CPageRect{80, 220, 770, 220}));
    const CCanvasRecord weight = Only(canvas, "Your current weight: ");
    EXPECT_EQ(weight.x, 80);
    EXPECT_EQ(weight.y, 260);
}

TEST(WeightPlanLayout, FigureLinesFollowInTheirOrderAndSpacing)
{
    CRecordingCanvas canvas(Letter());
    ASSERT_TRUE(PrintWeightPlan(canvas, Report(1), nullptr));
    // Lines are 20 apart, with one left blank before the calorie lines and before the closing
    // statement. The weekly rate and the last sentence stand a line and a half, 30 pixels, below
    // the text before them. LOSE shares the line of the middle rate.
    struct Case
    {
        const char* text;
        int x, y;
    };
    // First figure line at 260; VX = X1 + 2 AW = 380 as the activity text (55 x 6) is narrower than 380.
    const Case cases[] = {
        {"Your current weight: ", 80, 260},
        {"180 lbs.", 380, 260},
        {"Your activity level [ 1 to 10 ]: ", 80, 280},
        {"5", 380, 280},
        {"Calories needed to maintain weight: ", 80, 320},
        {"2520 calories a day.", 380, 320},
        {"Average caloric intake from plan: ", 80, 340},
        {"2200 calories a day.", 380, 340},
        {"Average fat content of plan: ", 80, 360},
        {"28%.", 380, 360},
        {"With this plan, on average, you will", 80, 400},
        {"0.7 lbs. per week.", 252, 430},
        {"LOSE", 80, 450},
        {"3.0 lbs. per month.", 252, 450},
        {"9.0 lbs. per quarter.", 252, 470},
        {"In other words, you will weigh 174 lbs. in 60 days.", 80, 500},
    };
    for (const Case& c : cases) {
        const CCanvasRecord r = Only(canvas, c.text);
        EXPECT_EQ(r.kind, CCanvasRecord::Kind::TextOut) << c.text;
        EXPECT_EQ(r.x, c.x) << c.text;
        EXPECT_EQ(r.y, c.y) << c.text;
    }
    // The long wording must not be printed: it would run from 80 to 410, over the values at 380.
    EXPECT_TRUE(canvas.FindText("Your activity level [1 = sedentary to 10 = strenuous]: ").empty());
    EXPECT_TRUE(canvas.FindText("GAIN").empty());

    CRecordingCanvas gaining(Letter());
    ASSERT_TRUE(PrintWeightPlan(gaining, Report(1, true), nullptr));
    const CCanvasRecord gain = Only(gaining, "GAIN");
    EXPECT_EQ(gain.x, 80);
    // Compared with the monthly rate's own line, so the word has to stay beside the middle one of
    // the three rates.
    EXPECT_EQ(gain.y, Only(gaining, "4.5 lbs. per month.").y);
    // 1.05 is shown as "1.1", but 13.5 loses its fraction, as numbers from ten up are shown whole.
    EXPECT_EQ(Only(gaining, "1.1 lbs. per week.").y, 430);
    EXPECT_EQ(Only(gaining, "13 lbs. per quarter.").x, 252);
    EXPECT_TRUE(gaining.FindText("LOSE").empty());
}

TEST(WeightPlanLayout, AProjectedWeightBelowZeroIsPrintedWithItsMinus)
{
    CWeightPlanReport report = Report(1);
    // Set directly, without matching rates, since the layout prints the figure it is given. The
    // sentence must keep its usual place at 500.
    report.dProjectedWeight = -1;
    report.nProjectionDays = 300;
    CRecordingCanvas canvas(Letter());
    ASSERT_TRUE(PrintWeightPlan(canvas, report, nullptr));
    EXPECT_EQ(Only(canvas, "In other words, you will weigh -1.0 lbs. in 300 days.").y, 500);
}

TEST(WeightPlanLayout, HeadingsWiderThanAColumnTakeTheirShortForms)
{
    CRecordingCanvas canvas(Letter()); // AW = 64, six pixels a character
    ASSERT_TRUE(PrintWeightPlan(canvas, Report(1), nullptr));
    // A text is shortened when it is wider than 64 pixels: "Carbohydrate" takes 12 x 6 = 72 and
    // "(kcalories)" 66, while "Total Fat" at 54 stays whole. "(grams)" fits with 42, so "(gm)" is
    // not used.
    for (const char* shown : {"Weight", "Energy", "Protein", "Carb.", "Total Fat", "Vitamin A", "Calcium",
                              "Iron", "(grams)", "(kcal)", "(r.e.)", "(mg)"})
        EXPECT_FALSE(canvas.FindText(shown).empty()) << shown;
    for (const char* hidden : {"Carbohydrate", "(kcalories)", "(retinol eq.)", "(milligrams)", "(gm)"})
        EXPECT_TRUE(canvas.FindText(hidden).empty()) << hidden;
}

TEST(WeightPlanLayout, TheValueColumnMovesRightOnANarrowPage)
{
    struct Case
    {
        const char* what;
        int nPageWidth, nCharWidth, nValueColumn;
    };
    // The 55 characters of the long activity text decide the column. At 8 pixels they take 440,
    // more than X1 + 2 AW = 380, so the values move to 252 + 4 x 64 = 508. On the narrow page 330
    // exceeds 165 + 62 = 227, which gives 165 + 124 = 289.
    const Case cases[] = {
        {"letter, narrow characters: X1 + 2 AW", 850, 6, 380},
        {"letter, wide characters: X1 + 4 AW", 850, 8, 508},
        {"narrow page: X1 + 4 AW", 500, 6, 289}, // WD 340, X1 165, AW 31
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingCanvas canvas(Letter(c.nPageWidth, c.nCharWidth));
        // The geometry is checked by itself and then through a value drawn with it, so the two
        // cannot drift apart.
        EXPECT_EQ(WeightPlanGeometry(canvas).nValueColumn, c.nValueColumn);
        ASSERT_TRUE(PrintWeightPlan(canvas, Report(1), nullptr));
        EXPECT_EQ(Only(canvas, "180 lbs.").x, c.nValueColumn);
        EXPECT_EQ(Only(canvas, "Your activity level [ 1 to 10 ]: ").x, 80);
    }
}

TEST(WeightPlanLayout, ThePrintFontIsSelectedFirstAndSetsTheLineHeight)
{
    CFontDesc font;
    font.lfHeight = 30;
    font.lfFaceName = "Serif";
    CRecordingCanvas canvas(Letter());
    ASSERT_TRUE(PrintWeightPlan(canvas, Report(1), &font));
    // A record with another font would mean that something was drawn before the print font was
    // selected.
    for (const CCanvasRecord& r : canvas.Records())
        ASSERT_EQ(r.font, font);
    // The heading is two lines below the top and the first row six, as with the default font, but
    // at 30 pixels a line: 120 and 240.
    EXPECT_EQ(Only(canvas, "File name").y, 60 + 2 * 30);
    EXPECT_EQ(Only(canvas, "day0.qdy").y, 60 + 6 * 30);
}

// Rows past the page's end go on under repeated headings; figures that do not fit below the rows go to a
// page of their own. Rows at 180 + 20 i fit while they end by 1040: 43 on the first page.
TEST(WeightPlanLayout, LongPlansContinueOnFurtherPagesUnderTheHeadings)
{
    struct Case
    {
        int nRows;
        int nPages;
        int nLastRowPage, nLastRowY;
        int nRuleY; // the rule above the figures, on the last page
    };
    // A later page has no title or bar, so its rows start at 140 and 45 of them fit, the last
    // ending at 1040. For 130 rows, 43 + 45 leaves 42 for page 3, the last at 140 + 41 x 20 = 960.
    // The figures then find no room and take page 4.
    const Case cases[] = {
        {42, 2, 1, 1000, 60},          // 1000 + 2 L + the figures' 15 L pass 1040
        {43, 2, 1, 1020, 60},          //
        {50, 2, 2, 140 + 6 * 20, 300}, // 7 rows on page 2 under headings at 60, 80, the line at 100
        {130, 4, 3, 960, 60},          // 43, 45, 42 rows, then the figures
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nRows);
        CRecordingCanvas canvas(Letter());
        ASSERT_TRUE(PrintWeightPlan(canvas, Report(c.nRows), nullptr));
        EXPECT_EQ(canvas.GetPageCount(), c.nPages);
        const CCanvasRecord last = Only(canvas, "day" + std::to_string(c.nRows - 1) + ".qdy", c.nLastRowPage);
        EXPECT_EQ(last.y, c.nLastRowY);
        // Headings are looked for up to the page of the last row; a page that holds just the
        // figures is not expected to have them.
        for (int page = 2; page <= c.nLastRowPage; ++page) {
            EXPECT_EQ(Only(canvas, "File name", page).y, 60);
            EXPECT_EQ(Only(canvas, "Energy", page).rect.top, 60);
        }
        EXPECT_EQ(canvas.FindText("Quorvanta - Weight Control Plan").size(), 1u);
        const std::vector<CCanvasRecord> lines = OfKind(canvas, CCanvasRecord::Kind::Line, c.nPages);
        ASSERT_FALSE(lines.empty());
        // The last rule is the one wanted: with 50 rows, page 2 also has the rule under its
        // repeated headings at 100.
        EXPECT_EQ(lines.back().rect.top, c.nRuleY);
        EXPECT_EQ(Only(canvas, "Your current weight: ", c.nPages).y, c.nRuleY + 40);
        for (const CCanvasRecord& r : canvas.Records())
            EXPECT_LE(r.y + 20, 1040) << r.strText << " on page " << r.nPage;
    }
}

TEST(WeightPlanLayout, ACanvasThatRefusesAPageStopsTheJobAndAPageTooShortStillEnds)
{
    // Fifty rows need a second page, which this canvas refuses. The job then reports failure, the
    // first page stays as drawn and the figures are not printed.
    CRecordingCanvas full(Letter());
    full.SetPageLimit(1);
    EXPECT_FALSE(PrintWeightPlan(full, Report(50), nullptr));
    EXPECT_EQ(full.GetPageCount(), 1);
    EXPECT_TRUE(full.FindText("Your current weight: ").empty());

    // Too short for the headings and a row: each page takes one row, then the figures take one.
    CRecordingCanvas tiny(Letter(850, 6, 200));
    ASSERT_TRUE(PrintWeightPlan(tiny, Report(3), nullptr));
    EXPECT_EQ(tiny.GetPageCount(), 4);
    // The limit is 140 here, so the rows lie below it. Placing one row on a page regardless is
    // what lets the job end instead of asking for new pages forever.
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(Only(tiny, "day" + std::to_string(page - 1) + ".qdy", page).y, page == 1 ? 180 : 140);
}

TEST(WeightPlanLayout, PrintingAgainDrawsTheSame)
{
    CRecordingCanvas first(Letter());
    CRecordingCanvas second(Letter());
    // Sixty rows reach a second page, so the repeated headings and the page change are compared
    // too. A difference would mean that state is carried from one job to the next.
    const CWeightPlanReport report = Report(60);
    ASSERT_TRUE(PrintWeightPlan(first, report, nullptr));
    ASSERT_TRUE(PrintWeightPlan(second, report, nullptr));
    EXPECT_EQ(first.Dump(), second.Dump());
}

// A suite with its own name, because googletest does not let TEST and TEST_F share one.
class WeightPlanReportFiles : public testsupport::TempDirTest
{
};

// Rows are read again when printed: a file gone since it was added is marked, not printed as zeros.
TEST_F(WeightPlanReportFiles, DaysGoneOrDamagedSinceTheyWereAddedAreMarked)
{
    CWeightControlPlan plan;
    for (const char* name : {"kept.qdy", "gone.qdy", "damaged.qdy"}) {
        fs::copy_file(EXAMPLE45, m_dir / name);
        ASSERT_EQ(plan.AddDay((m_dir / name).string()), PlanAddResult::Added);
    }
    plan.UpdateProjection();
    // The files change after the plan has its totals and before the report is made, as the report
    // is what reads them again.
    fs::remove(m_dir / "gone.qdy");
    testsupport::WriteText(m_dir / "damaged.qdy", "x");

    const CWeightPlanReport report = MakeWeightPlanReport(plan);
    ASSERT_EQ(report.rows.size(), 3u);
    EXPECT_EQ(report.rows[0].state, CPlanPrintRow::State::Read);
    EXPECT_EQ(report.rows[0].totals, CDay::LoadDayTotal(EXAMPLE45));
    EXPECT_EQ(report.rows[1].state, CPlanPrintRow::State::NotFound);
    EXPECT_EQ(report.rows[2].state, CPlanPrintRow::State::Damaged);
    // The average remains that of three equal days, although two can no longer be read: the
    // figures come from the totals the plan holds, and just the rows depend on the files.
    EXPECT_EQ(report.lAverageEnergy, 380);
    EXPECT_EQ(report.nMaintenance, 2520);

    CRecordingCanvas canvas(Letter());
    ASSERT_TRUE(PrintWeightPlan(canvas, report, nullptr));
    const std::vector<CCanvasRecord> gone = canvas.FindText("(file not found)");
    ASSERT_EQ(gone.size(), 1u);
    // Row i lies at 180 + 20 i, so the marks of the second and third day are expected at 200 and
    // 220.
    EXPECT_EQ(gone[0].rect.top, 200);
    EXPECT_EQ(Only(canvas, "(damaged: not a day file)").rect.top, 220);
    for (const CCanvasRecord& r : canvas.Records()) {
        if (r.rect.top == 200 || r.rect.top == 220) {
            EXPECT_NE(r.strText, "0") << "a zero amount on the row of a day that was not read";
        }
    }
    // The average is printed as part of a longer text and is not counted here, so the one match is
    // the amount in the first row.
    EXPECT_EQ(canvas.FindText("380").size(), 1u) << "the kept day's energy";
}

TEST(WeightPlanLayout, NamesAreShownOnOneLineInValidText)
{
    struct Case
    {
        std::string name, shown;
    };
    // Valid UTF-8 passes unchanged, and a control character, 0x7F included, becomes "?". In a
    // malformed sequence each byte is replaced by its own U+FFFD, the bytes EF BF BD: the two of
    // C0 AF give two marks, the four of F4 90 80 80 give four.
    const Case cases[] = {
        {"A day.qdy", "A day.qdy"},
        {"caf\xC3\xA9.qdy", "caf\xC3\xA9.qdy"},
        {"\xF0\x9F\x8D\x8E.qdy", "\xF0\x9F\x8D\x8E.qdy"},
        {"new\nline.qdy", "new?line.qdy"},
        {"tab\t\x7F.qdy", "tab??.qdy"},
        {"\xFF\xFE.qdy", "\xEF\xBF\xBD\xEF\xBF\xBD.qdy"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                 // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                 // surrogate
        {"end\xE2\x82", "end\xEF\xBF\xBD\xEF\xBF\xBD"},                           // cut short
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // beyond U+10FFFF
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanDisplayName(c.name), c.shown) << c.name;
}

} // namespace
