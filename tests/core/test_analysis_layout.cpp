// The nutritional analysis laid out on a recording canvas, with every expected position worked out here from
// the page's measures: H line height, CW character width, MX and MY half-inch margins, S and W the columns.
#include "core/Food.h"
#include "core/NumberText.h"
#include "core/PrintFont.h"
#include "core/RecordingCanvas.h"
#include "core/VytDoc.h"
#include "output/AnalysisLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <memory>
#include <string>
#include <vector>

namespace {

// 300 pixels per inch; a wide page so that some nutrient names fit their column and some do not.
constexpr int DPI = 300;
constexpr int H = 60;
constexpr int CW = 30;
constexpr int PAGE_WIDTH = 4200;
constexpr int MX = DPI / 2;
constexpr int MY = DPI / 2;
constexpr int RIGHT = PAGE_WIDTH - MX;
constexpr int S = RIGHT / 2;
constexpr int W = (RIGHT - S) / 8;
constexpr int G = H / 6;
// The header: 2H, then 3H/2 to the bar, H/3 to the names, H to the units, 4H/3 to the rule, H to the body.
constexpr int BODY_TOP = 2 * H + 3 * H / 2 + H / 3 + H + 4 * H / 3 + H;

int Edge(int k)
{
    return S + (k + 1) * W;
}

CCanvasMetrics Metrics(int nPageHeight)
{
    return {DPI, DPI, PAGE_WIDTH, nPageHeight, H, CW};
}

// Food 164 "Eggs, cooked, fried (1 egg)": 70 percent of its calories from fat. Food 42: none.
constexpr std::uint16_t EGG = 164;
constexpr std::uint16_t LEAN = 42;

class Analysis : public testing::Test
{
protected:
    void SetUp() override
    {
        m_doc.OnNewDocument();
        m_doc.SetTitle("KVX1");
    }

    void Add(int meal, std::uint16_t food, float servings = 1.0f)
    {
        m_doc.m_meal[static_cast<std::size_t>(meal)].Add(std::make_unique<CFood>(food, servings));
    }

    // Lays the day out on a fresh canvas of the given page height.
    CAnalysisResult Lay(int nPageHeight, std::int16_t nFatWarning = 30)
    {
        m_report = BuildDayReport(m_doc, nFatWarning);
        m_canvas = std::make_unique<CRecordingCanvas>(Metrics(nPageHeight));
        return PrintAnalysis(m_report, *m_canvas, m_font);
    }

    const CCanvasRecord& Only(const std::string& text) const
    {
        static const CCanvasRecord none;
        const std::vector<CCanvasRecord> found = m_canvas->FindText(text);
        EXPECT_EQ(found.size(), 1u) << text;
        return found.empty() ? none
                             : *std::find_if(m_canvas->Records().begin(), m_canvas->Records().end(),
                                             [&](const CCanvasRecord& r) { return r.strText == text; });
    }

    // The eight amounts of a line at y: each right-aligned against its column's edge.
    // (A figure made smaller for its column may stand up to nLower pixels lower, on the line's base.)
    void ExpectAmountsAt(const CNutrients& amounts, int nPage, int y, int nLower = 0) const
    {
        for (int k = 0; k < NUTRIENT_COUNT; ++k) {
            const std::string text = LongToText(amounts.m_lAmount[static_cast<std::size_t>(k)]);
            bool bFound = false;
            for (const CCanvasRecord& r : m_canvas->PageRecords(nPage)) {
                if (r.kind == CCanvasRecord::Kind::Text && r.strText == text && r.rect.right == Edge(k) &&
                    r.y >= y && r.y <= y + nLower && (r.nFlags & DT_RIGHT) && r.rect.left == MX)
                    bFound = true;
            }
            EXPECT_TRUE(bFound) << "amount " << k << " '" << text << "' at y " << y << " on page " << nPage;
        }
    }

    CVytDoc m_doc;
    CDayReport m_report;
    CPrintFont m_font;
    std::unique_ptr<CRecordingCanvas> m_canvas;
};

TEST_F(Analysis, HeaderPositionsFontsAndShortNames)
{
    ASSERT_EQ(Lay(3300).nPages, 1);
    const CFontDesc base = CPrintFont::DefaultDesc(H);

    const CCanvasRecord& title = Only("NUTRITIONAL  ANALYSIS");
    EXPECT_EQ(title.x, MX);
    EXPECT_EQ(title.y, 2 * H);
    EXPECT_EQ(title.font.lfHeight, H * 5 / 4);
    EXPECT_EQ(title.font.lfWeight, 900);
    EXPECT_EQ(title.font.lfFaceName, "Times New Roman");

    const CCanvasRecord& file = Only("File name: KVX1");
    EXPECT_EQ(file.rect.right, RIGHT);
    EXPECT_EQ(file.y, 2 * H);
    EXPECT_TRUE(file.nFlags & DT_RIGHT);
    EXPECT_EQ(file.font, base);

    const int bar = 2 * H + 3 * H / 2;
    const std::vector<CCanvasRecord> page = m_canvas->PageRecords(1);
    ASSERT_FALSE(page.empty());
    const auto fill = std::find_if(
        page.begin(), page.end(), [](const CCanvasRecord& r) { return r.kind == CCanvasRecord::Kind::Fill; });
    ASSERT_NE(fill, page.end());
    EXPECT_EQ(fill->rect, (CPageRect{MX - CW, bar, RIGHT + CW, bar + H / 4}));

    // Bold names are 30 pixels a character here and a column 253 wide: eight characters fit.
    const int names = bar + H / 3;
    const char* expectedNames[] = {"Weight", "Energy", "Protein", "Carb.", "Fat", "Vit.A", "Calcium", "Iron"};
    const char* expectedUnits[] = {"(grams)", "(kcal)", "(grams)", "(grams)",
                                   "(grams)", "(r.e.)", "(mg)",    "(mg)"};
    for (int k = 0; k < NUTRIENT_COUNT; ++k) {
        SCOPED_TRACE(k);
        bool bName = false;
        bool bUnit = false;
        for (const CCanvasRecord& r : page) {
            if (r.strText == expectedNames[k] && r.y == names && r.rect.right == Edge(k) &&
                r.font.lfWeight == 700)
                bName = true;
            if (r.strText == expectedUnits[k] && r.y == names + H && r.rect.right == Edge(k) &&
                r.font == base)
                bUnit = true;
        }
        EXPECT_TRUE(bName) << expectedNames[k];
        EXPECT_TRUE(bUnit) << expectedUnits[k];
    }
    const CCanvasRecord& foodName = Only("Food Name");
    EXPECT_EQ(foodName.x, MX + 3 * CW);
    EXPECT_EQ(foodName.y, names + H);

    const int rule = names + H + 4 * H / 3;
    EXPECT_TRUE(std::any_of(page.begin(), page.end(), [&](const CCanvasRecord& r) {
        return r.kind == CCanvasRecord::Kind::Line && r.rect == CPageRect{MX - CW, rule, RIGHT + CW, rule};
    }));
    EXPECT_EQ(rule + H, BODY_TOP);
}

TEST_F(Analysis, EmptyDayIsOnePageWithTheDayTotalOfZeros)
{
    const CAnalysisResult result = Lay(3300);
    EXPECT_EQ(result.end, CAnalysisResult::EEnd::Finished);
    EXPECT_EQ(result.nPages, 1);
    EXPECT_EQ(m_canvas->GetPageCount(), 1);

    const int y = BODY_TOP + H;
    const CCanvasRecord& total = Only("TOTAL FOR DAY");
    EXPECT_EQ(total.x, MX);
    EXPECT_EQ(total.y, y);
    EXPECT_EQ(total.font.lfWeight, 900);
    ExpectAmountsAt(CNutrients(), 1, y);
    EXPECT_EQ(Only("Percentage of calories from fat:   0%").y, y + H);
    const int bar = y + H + 3 * H / 2;
    const CCanvasRecord& last = m_canvas->Records().back();
    EXPECT_EQ(last.kind, CCanvasRecord::Kind::Fill);
    EXPECT_EQ(last.rect, (CPageRect{MX - CW, bar, RIGHT + CW, bar + H / 8}));
    for (const char* absent :
         {"BREAKFAST", "Total", "* Food item has more than 30% of its calories from fat."})
        EXPECT_TRUE(m_canvas->FindText(absent).empty()) << absent;
}

TEST_F(Analysis, MealHeadingEntriesTotalAndFootnote)
{
    // Only lunch has foods: breakfast and the morning snack print nothing, not even a gap.
    Add(2, EGG, 2.0f);
    Add(2, LEAN, 0.5f);
    ASSERT_EQ(Lay(3300).end, CAnalysisResult::EEnd::Finished);
    EXPECT_TRUE(m_canvas->FindText("BREAKFAST").empty());

    int y = BODY_TOP + 2 * H / 3;
    const CCanvasRecord& heading = Only("LUNCH");
    EXPECT_EQ(heading.x, MX);
    EXPECT_EQ(heading.y, y);
    EXPECT_EQ(heading.font.lfWeight, 600);
    y += H / 3 + H;

    const CReportMeal& lunch = m_report.meals[2];
    const char* marks[] = {"*", "-"};
    for (std::size_t i = 0; i < 2; ++i) {
        const CReportEntry& entry = lunch.entries[i];
        const CCanvasRecord& name = Only(entry.strText);
        EXPECT_EQ(name.rect, (CPageRect{MX + 3 * CW, y, S, 3300 - MY}));
        EXPECT_EQ(name.y, y);
        ExpectAmountsAt(entry.amounts, 1, y);
        EXPECT_TRUE(std::any_of(m_canvas->Records().begin(), m_canvas->Records().end(),
                                [&](const CCanvasRecord& r) {
                                    return r.kind == CCanvasRecord::Kind::TextOut && r.strText == marks[i] &&
                                           r.x == MX + 2 * CW && r.y == y;
                                }))
            << marks[i];
        y += name.nLines * H + G;
    }

    y += H / 2;
    const CCanvasRecord& total = Only("Total");
    EXPECT_EQ(total.y, y);
    EXPECT_EQ(total.font.lfWeight, 700);
    ExpectAmountsAt(lunch.total, 1, y);
    y += H;
    const CCanvasRecord& fat =
        Only("Calories from fat:   " + IntToText(static_cast<std::int16_t>(lunch.nFatPercent)) + "%");
    EXPECT_EQ(fat.y, y);
    EXPECT_EQ(fat.rect.left, MX + 3 * CW);
    EXPECT_EQ(fat.rect.right, S);
    EXPECT_TRUE(fat.nFlags & DT_CENTER);
    EXPECT_EQ(fat.font.lfItalic, 1);
    y += 5 * H / 4;
    y += H / 2; // the gap after the meal
    y += H;
    EXPECT_EQ(Only("TOTAL FOR DAY").y, y);

    y += H + 3 * H / 2 + 3 * H / 2;
    const CCanvasRecord& note = Only("* Food item has more than 30% of its calories from fat.");
    EXPECT_EQ(note.y, y);
    EXPECT_EQ(note.font.lfItalic, 1);
    EXPECT_EQ(note.font.lfHeight, H * 4 / 5);
}

TEST_F(Analysis, WrappedNameKeepsItsAmountsOnTheFirstLineAndPushesTheNextEntry)
{
    // A narrow page: the name box is S - (MX + 3CW) wide, so a long name takes several lines.
    Add(0, EGG);
    Add(0, LEAN);
    m_report = BuildDayReport(m_doc, 30);
    m_canvas = std::make_unique<CRecordingCanvas>(CCanvasMetrics{DPI, DPI, 1800, 3300, H, CW});
    PrintAnalysis(m_report, *m_canvas, m_font);
    const int nRight = 1800 - MX;
    const int nS = nRight / 2;
    const CCanvasRecord& first = Only(m_report.meals[0].entries[0].strText);
    ASSERT_GE(first.nLines, 2) << "the name box is " << nS - MX - 3 * CW << " wide";
    const int y = BODY_TOP + 2 * H / 3 + H / 3 + H;
    EXPECT_EQ(first.y, y);
    const std::string weight = LongToText(m_report.meals[0].entries[0].amounts.m_lAmount[0]);
    EXPECT_TRUE(
        std::any_of(m_canvas->Records().begin(), m_canvas->Records().end(), [&](const CCanvasRecord& r) {
            return r.strText == weight && r.y == y && r.rect.bottom == y + first.nLines * H;
        }));
    EXPECT_EQ(Only(m_report.meals[0].entries[1].strText).y, y + first.nLines * H + G);
}

// The last entry that fits leaves its bottom above the page's bottom; one reaching it exactly moves on.
TEST_F(Analysis, EntryThatDoesNotFitMovesWholeWithoutItsHeading)
{
    for (int i = 0; i < 6; ++i)
        Add(0, LEAN);
    const int firstEntry = BODY_TOP + 2 * H / 3 + H / 3 + H;
    struct Case
    {
        int nBottom;
        std::size_t nOnFirstPage;
    };
    // Entry i begins at firstEntry + i(H + G) and is one line high.
    const Case cases[] = {
        {firstEntry + 3 * (H + G) + H, 3},
        {firstEntry + 3 * (H + G) + H + 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nBottom);
        ASSERT_EQ(Lay(c.nBottom + MY).end, CAnalysisResult::EEnd::Finished);
        const std::string& text = m_report.meals[0].entries[0].strText;
        std::size_t nFirst = 0;
        std::vector<int> secondPageY;
        for (const CCanvasRecord& r : m_canvas->FindText(text)) {
            if (r.nPage == 1)
                ++nFirst;
            else if (r.nPage == 2)
                secondPageY.push_back(r.y);
        }
        EXPECT_EQ(nFirst, c.nOnFirstPage);
        ASSERT_FALSE(secondPageY.empty());
        EXPECT_EQ(secondPageY.front(), BODY_TOP); // no heading above it
        EXPECT_EQ(secondPageY.size() >= 2 ? secondPageY[1] : 0, BODY_TOP + H + G);
        for (const CCanvasRecord& r : m_canvas->FindText("BREAKFAST"))
            EXPECT_EQ(r.nPage, 1);
        EXPECT_EQ(m_canvas->PageRecords(2).front().strText, "NUTRITIONAL  ANALYSIS");
    }
}

TEST_F(Analysis, DayTotalThatDoesNotFitStandsAloneOnTheLastPage)
{
    Add(0, LEAN);
    // The meal ends at y; the day total needs 4H below it (no entry is marked).
    const int y = BODY_TOP + 2 * H / 3 + H / 3 + H + H + G + H / 2 + H + 5 * H / 4 + H / 2;
    struct Case
    {
        int nBottom;
        int nPages;
    };
    for (const Case c : {Case{y + 4 * H, 1}, Case{y + 4 * H - 1, 2}}) {
        SCOPED_TRACE(c.nBottom);
        const CAnalysisResult result = Lay(c.nBottom + MY);
        EXPECT_EQ(result.end, CAnalysisResult::EEnd::Finished);
        EXPECT_EQ(result.nPages, c.nPages);
        const CCanvasRecord& total = Only("TOTAL FOR DAY");
        EXPECT_EQ(total.nPage, c.nPages);
        EXPECT_EQ(total.y, c.nPages == 1 ? y + H : BODY_TOP + H);
    }
    // The last page holds the header and the block only.
    const std::vector<CCanvasRecord> last = m_canvas->PageRecords(2);
    EXPECT_TRUE(std::none_of(last.begin(), last.end(), [](const CCanvasRecord& r) {
        return r.strText == "BREAKFAST" || r.strText == "Total";
    }));
}

TEST_F(Analysis, FootnoteNeedsSixLinesOfRoom)
{
    Add(0, EGG);
    const int y = BODY_TOP + 2 * H / 3 + H / 3 + H + H + G + H / 2 + H + 5 * H / 4 + H / 2;
    EXPECT_EQ(Lay(y + 6 * H + MY).nPages, 1);
    EXPECT_EQ(Lay(y + 6 * H - 1 + MY).nPages, 2);
    EXPECT_EQ(Only("* Food item has more than 30% of its calories from fat.").nPage, 2);
}

// A printer font of twice the default height changes the letters, not the spacing: every element of the
// header, a meal heading, an entry's first line and the day total stand where they stood.
TEST_F(Analysis, DoubledPrinterFontKeepsTheSpacing)
{
    Lay(3300);
    const std::vector<CCanvasRecord> normal = m_canvas->Records();
    Add(3, LEAN);
    Lay(3300);
    const int nHeading = Only("SNACK - Afternoon").y;
    const int nEntry = Only(m_report.meals[3].entries[0].strText).y;

    CFontDesc doubled = CPrintFont::DefaultDesc(2 * H);
    doubled.lfFaceName = "DejaVu Serif";
    m_font.Reset();
    m_font.Choose(doubled);
    Lay(3300);
    EXPECT_EQ(Only("SNACK - Afternoon").y, nHeading);
    EXPECT_EQ(Only("SNACK - Afternoon").font.lfHeight, 2 * H);
    EXPECT_EQ(Only(m_report.meals[3].entries[0].strText).y, nEntry);

    m_doc.m_meal[3].RemoveAll();
    Lay(3300);
    const std::vector<CCanvasRecord>& big = m_canvas->Records();
    ASSERT_EQ(big.size(), normal.size());
    for (std::size_t i = 0; i < big.size(); ++i) {
        SCOPED_TRACE(big[i].strText);
        // A column heading too wide for its column is made smaller and stands on the line's base.
        const bool bSmaller = std::abs(big[i].font.lfHeight) < 2 * H && big[i].font.lfHeight != H * 2 * 4 / 5;
        const int nLower = bSmaller ? 2 * H * 4 / 5 : 0;
        EXPECT_GE(big[i].y, normal[i].y);
        EXPECT_LE(big[i].y, normal[i].y + nLower);
        EXPECT_EQ(big[i].rect.left, normal[i].rect.left);
        EXPECT_EQ(big[i].rect.right, normal[i].rect.right);
        EXPECT_EQ(big[i].font.lfFaceName, "DejaVu Serif");
    }
    EXPECT_EQ(Only("TOTAL FOR DAY").font.lfHeight, 2 * H);
    EXPECT_EQ(Only("NUTRITIONAL  ANALYSIS").font.lfHeight, 2 * H * 5 / 4);
}

// An element taller than the room under the header can never fit: it is drawn on its page, cut at the edge,
// and the job ends there instead of running forever.
TEST_F(Analysis, ElementThatCanNeverFitEndsTheJob)
{
    struct Case
    {
        const char* what;
        int nEntries;
        int nPageHeight;
        std::int32_t lfHeight; // of the chosen font, 0 for the default
        int nPages;
        const char* lastText; // the last text the job draws
    };
    const Case cases[] = {
        // The body has less than 2H of room: the first meal heading is cut on the first page.
        {"heading", 3, BODY_TOP + 2 * H - 1 + MY, 0, 1, "BREAKFAST"},
        // An entry in a huge font is taller than a page: after the heading the page ends, the next page
        // shows the header and the entry cut at the page's edge, and nothing more is printed.
        {"entry", 3, 3300, 20000, 2, "-"},
        // With no entries the day total block is the only element: placed and cut, the job is done.
        {"day total", 0, BODY_TOP + 4 * H - 1 + MY, 0, 1, "Percentage of calories from fat:   0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_doc.m_meal[0].RemoveAll();
        for (int i = 0; i < c.nEntries; ++i)
            Add(0, LEAN);
        m_font.Reset();
        if (c.lfHeight != 0)
            m_font.Choose(CPrintFont::DefaultDesc(c.lfHeight));
        const CAnalysisResult result = Lay(c.nPageHeight);
        EXPECT_EQ(result.end, CAnalysisResult::EEnd::Cut);
        EXPECT_EQ(result.nPages, c.nPages);
        EXPECT_EQ(m_canvas->GetPageCount(), c.nPages);
        const std::vector<CCanvasRecord>& records = m_canvas->Records();
        const auto last = std::find_if(records.rbegin(), records.rend(), [](const CCanvasRecord& r) {
            return r.kind == CCanvasRecord::Kind::Text || r.kind == CCanvasRecord::Kind::TextOut;
        });
        ASSERT_NE(last, records.rend());
        EXPECT_EQ(last->strText, c.lastText);
    }
}

TEST_F(Analysis, EveryJobStartsAfreshAndStopsWhenAsked)
{
    for (int i = 0; i < 120; ++i)
        Add(i % MEAL_COUNT, i % 2 ? EGG : LEAN);
    const CAnalysisResult first = Lay(3300);
    ASSERT_GT(first.nPages, 2);
    const std::string once = m_canvas->Dump();
    // The same report laid out again, as a preview asks for it, gives the same pages.
    CRecordingCanvas again(Metrics(3300));
    EXPECT_EQ(PrintAnalysis(m_report, again, m_font).nPages, first.nPages);
    EXPECT_EQ(again.Dump(), once);

    // Cancelled after the second page.
    CRecordingCanvas cancelled(Metrics(3300));
    std::vector<CAnalysisProgress> seen;
    const CAnalysisResult stopped =
        PrintAnalysis(m_report, cancelled, m_font, [&](const CAnalysisProgress& p) {
            seen.push_back(p);
            return p.nPagesDone < 2;
        });
    EXPECT_EQ(stopped.end, CAnalysisResult::EEnd::Cancelled);
    EXPECT_EQ(stopped.nPages, 2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].nEntriesTotal, 120);
    EXPECT_GT(seen[1].nEntriesDone, seen[0].nEntriesDone);
    EXPECT_LT(seen[1].nEntriesDone, 120);

    // A device that cannot take a third page ends the job there.
    CRecordingCanvas full(Metrics(3300));
    full.SetPageLimit(3);
    const CAnalysisResult failed = PrintAnalysis(m_report, full, m_font);
    EXPECT_EQ(failed.end, CAnalysisResult::EEnd::DeviceFailed);
    EXPECT_EQ(failed.nPages, 3);
}

// What one page shows, whatever its number: every record of it in drawing order.
std::string PageContent(const CRecordingCanvas& canvas, int nPage)
{
    std::string content;
    for (const CCanvasRecord& r : canvas.PageRecords(nPage))
        content += std::to_string(static_cast<int>(r.kind)) + ' ' + r.strText + ' ' +
                   std::to_string(r.rect.left) + ',' + std::to_string(r.rect.top) + ',' +
                   std::to_string(r.rect.right) + ',' + std::to_string(r.rect.bottom) + ' ' +
                   std::to_string(r.nFlags) + ' ' + std::to_string(r.x) + ',' + std::to_string(r.y) + ' ' +
                   std::to_string(r.nLines) + ' ' + r.font.lfFaceName + ' ' +
                   std::to_string(r.font.lfHeight) + ' ' + std::to_string(r.font.lfWeight) + ' ' +
                   std::to_string(r.font.lfItalic) + '\n';
    return content;
}

// A page range chosen in the print dialog: the pages of the range come out exactly as they do in the whole
// job, from the canvas's first page on; pages before it are laid out but not drawn, and the job stops after
// its last page. A range past the end prints what exists of it, or nothing.
TEST_F(Analysis, PageRangePrintsItsPagesAsTheWholeJobDoes)
{
    for (int i = 0; i < 80; ++i)
        Add(i % MEAL_COUNT, i % 2 ? EGG : LEAN);
    const CAnalysisResult whole = Lay(3300);
    ASSERT_EQ(whole.nPages, 3);
    ASSERT_EQ(whole.nPagesPrinted, 3);
    const CRecordingCanvas& all = *m_canvas;
    ASSERT_FALSE(PageContent(all, 3).empty());
    struct Case
    {
        int nFirst;
        int nLast;
        int nLaidOut;
        std::vector<int> printed; // the pages of the whole job that come out, in order
    };
    const Case cases[] = {
        {1, 3, 3, {1, 2, 3}}, {1, 1, 1, {1}}, {2, 2, 2, {2}},    {2, 3, 3, {2, 3}},
        {3, 9, 3, {3}},       {4, 5, 3, {}},  {1, 2, 2, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nFirst) + "-" + std::to_string(c.nLast));
        CRecordingCanvas canvas(Metrics(3300));
        std::vector<int> progress;
        const CAnalysisResult result = PrintAnalysis(m_report, canvas, m_font,
                                                     [&](const CAnalysisProgress& p) {
                                                         progress.push_back(p.nPagesDone);
                                                         return true;
                                                     },
                                                     {c.nFirst, c.nLast});
        EXPECT_EQ(result.end, CAnalysisResult::EEnd::Finished);
        EXPECT_EQ(result.nPages, c.nLaidOut);
        EXPECT_EQ(result.nPagesPrinted, static_cast<int>(c.printed.size()));
        EXPECT_EQ(progress.size(), static_cast<std::size_t>(c.nLaidOut - 1))
            << "asked after every page laid out";
        EXPECT_EQ(canvas.GetPageCount(), std::max<int>(1, static_cast<int>(c.printed.size())));
        for (std::size_t k = 0; k < c.printed.size(); ++k)
            EXPECT_EQ(PageContent(canvas, static_cast<int>(k) + 1), PageContent(all, c.printed[k]))
                << "page " << k + 1 << " is page " << c.printed[k] << " of the whole job";
        if (c.printed.empty()) {
            EXPECT_EQ(canvas.GetDrawCount(), 0) << "nothing is drawn";
        }
    }

    // A device that takes only one page fails at the range's second page, not before.
    CRecordingCanvas one(Metrics(3300));
    one.SetPageLimit(1);
    const CAnalysisResult failed = PrintAnalysis(m_report, one, m_font, {}, {2, 3});
    EXPECT_EQ(failed.end, CAnalysisResult::EEnd::DeviceFailed);
    EXPECT_EQ(failed.nPages, 2);
    EXPECT_EQ(PageContent(one, 1), PageContent(all, 2));
}

// A large printer font would make neighbouring figures run together ("1365" and "2880" read as "13652880"):
// a figure wider than its column, less half a character, is drawn in a smaller size of its font, at its
// place. With the default font nothing is made smaller.
TEST_F(Analysis, FiguresOfALargeFontDoNotRunTogether)
{
    Add(0, EGG, 2.0f);
    for (const std::int32_t lfHeight : {H, 4 * H, -3 * H}) {
        SCOPED_TRACE(lfHeight);
        m_font.Reset();
        m_font.Choose(CPrintFont::DefaultDesc(lfHeight));
        Lay(3300);
        const CReportEntry& entry = m_report.meals[0].entries[0];
        const int nLower = std::abs(lfHeight) * 4 / 5;
        ExpectAmountsAt(entry.amounts, 1, Only(entry.strText).y, nLower);
        ExpectAmountsAt(m_report.dayTotal, 1, Only("TOTAL FOR DAY").y, nLower);
        int nShrunk = 0;
        for (const CCanvasRecord& r : m_canvas->Records()) {
            if (r.kind != CCanvasRecord::Kind::Text || !(r.nFlags & DT_RIGHT) || r.rect.right > S + 8 * W)
                continue;
            if (r.rect.right < Edge(0) || (r.rect.right - S) % W != 0)
                continue; // not an amount column (the file line)
            const int nWidth = static_cast<int>(r.strText.size()) * m_canvas->CharWidth(r.font);
            EXPECT_LE(nWidth, W - CW / 2) << r.strText;
            if (std::abs(r.font.lfHeight) < std::abs(lfHeight) && r.font.lfWeight != 900)
                ++nShrunk;
        }
        if (lfHeight == H)
            EXPECT_EQ(nShrunk, 0);
        else
            EXPECT_GT(nShrunk, 0);
    }
}

// The "calories from fat" lines of a meal total and of the day total are clipped to their boxes, which come
// from the default font: in a large printer font a line wider than its box is drawn in a smaller size of its
// font, whole, in the same box and on about the same line. With the default font it keeps its size.
TEST_F(Analysis, FatLinesOfALargeFontFitTheirBoxes)
{
    Add(0, EGG, 2.0f);
    struct Line
    {
        const char* text;
        int left;
        int right;
        unsigned flags;
        int nBelowTotal; // its y below the "Total" or "TOTAL FOR DAY" line
        std::int32_t lfWeight;
        std::uint8_t lfItalic;
    };
    const Line lines[] = {
        {"Calories from fat:   70%", MX + 3 * CW, S, DT_CENTER, H, FW_NORMAL, 1},
        {"Percentage of calories from fat:   70%", MX, RIGHT, DT_LEFT, H, FW_HEAVY, 0},
    };
    const char* totals[] = {"Total", "TOTAL FOR DAY"};
    for (const std::int32_t lfHeight : {H, 4 * H, -3 * H}) {
        SCOPED_TRACE(lfHeight);
        m_font.Reset();
        m_font.Choose(CPrintFont::DefaultDesc(lfHeight));
        ASSERT_EQ(Lay(3300).end, CAnalysisResult::EEnd::Finished);
        for (std::size_t i = 0; i < std::size(lines); ++i) {
            const Line& line = lines[i];
            SCOPED_TRACE(line.text);
            const CCanvasRecord& r = Only(line.text);
            EXPECT_EQ(r.rect.left, line.left);
            EXPECT_EQ(r.rect.right, line.right);
            EXPECT_EQ(r.nFlags, line.flags);
            EXPECT_EQ(r.font.lfWeight, line.lfWeight);
            EXPECT_EQ(r.font.lfItalic, line.lfItalic);
            const int nWidth = static_cast<int>(r.strText.size()) * m_canvas->CharWidth(r.font);
            EXPECT_LE(nWidth, line.right - line.left);
            EXPECT_GE(r.x, line.left);
            const int y = Only(totals[i]).y + line.nBelowTotal;
            EXPECT_GE(r.y, y);
            EXPECT_LE(r.y, y + std::abs(lfHeight) * 4 / 5);
            // Only a line that would not fit is made smaller, and then no smaller than it must be.
            const int nFullWidth = static_cast<int>(r.strText.size()) * std::abs(lfHeight) / 2;
            if (nFullWidth <= line.right - line.left)
                EXPECT_EQ(r.font.lfHeight, lfHeight);
            else
                EXPECT_GT(nWidth, (line.right - line.left) * 9 / 10);
        }
    }
}

// The whole drawing of the 45-byte example day on a Letter page at 1200 pixels per inch, compared with the
// drawing kept in tests/data. After a change that is meant to move things, run the test once with
// GRAVIDEL_UPDATE_GOLDEN=1 to write the new drawing, and look at the difference before committing it.
TEST(AnalysisGolden, ExampleDayDrawsAsKept)
{
    const std::string dayPath = std::string(GRAVIDEL_TEST_DATA) + "/example45.qdy";
    const std::string goldenPath = std::string(GRAVIDEL_TEST_DATA) + "/analysis_example45.txt";
    CVytDoc doc;
    ASSERT_FALSE(doc.OnOpenDocument(dayPath).has_value());
    const CDayReport report = BuildDayReport(doc, 30);
    CRecordingCanvas canvas(CCanvasMetrics{1200, 1200, 9866, 12866, 233, 120});
    CPrintFont font;
    ASSERT_EQ(PrintAnalysis(report, canvas, font).end, CAnalysisResult::EEnd::Finished);
    const std::string drawing = canvas.Dump();
    if (const char* update = std::getenv("GRAVIDEL_UPDATE_GOLDEN"); update != nullptr && *update == '1') {
        std::ofstream(goldenPath, std::ios::binary) << drawing;
        GTEST_SKIP() << "wrote " << goldenPath;
    }
    std::ifstream in(goldenPath, std::ios::binary);
    ASSERT_TRUE(in) << goldenPath;
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(drawing, kept);
}

} // namespace
