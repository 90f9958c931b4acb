// vyt-report's whole output for small days, against the expected files in tests/data/report/, and its files
// read back by real readers: Python's csv and json modules, pdftotext and pdfinfo.

#include "tests/tools/report_days.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace report_test {
namespace {

const std::filesystem::path GOLDEN_DIR = std::filesystem::path(GRAVIDEL_TEST_DATA) / "report";

// With GRAVIDEL_UPDATE_GOLDEN=1 in the environment the expected files are written from the output instead.
void ExpectGolden(const std::string& actual, const std::string& name)
{
    const std::filesystem::path expected = GOLDEN_DIR / name;
    if (const char* update = std::getenv("GRAVIDEL_UPDATE_GOLDEN"); update != nullptr && *update == '1') {
        WriteText(expected, actual);
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(expected)) << expected;
    EXPECT_EQ(actual, ReadText(expected)) << "differs from " << expected;
}

// Mother's data and a fat-warning level in the settings; the options replace some of them.
const std::string WEEK_SETTINGS = "[Caloric Need]\nAge=35\nWeight=140\nActivity=7\nLactating=1\n"
                                  "[Fat Warning]\nPercent=25\n";
const std::vector<std::string> WEEK_ARGS = {"--weight",      "150",        "--pregnant",
                                            "example45.qdy", "marked.qdy", "empty.qdy"};

class ReportOutputTest : public ReportDaysTest
{
};

TEST_F(ReportOutputTest, WholeOutputMatchesTheExpectedFiles)
{
    struct Case
    {
        const char* format;
        const char* extension;
    };
    for (const Case c : {Case{"text", "txt"}, Case{"csv", "csv"}, Case{"json", "json"}}) {
        SCOPED_TRACE(c.format);
        // The example day with no settings file: the program's defaults.
        const SRun single = Report({"--format", c.format, "example45.qdy"});
        EXPECT_EQ(single.status, 0) << single.err;
        EXPECT_EQ(single.err, "");
        ExpectGolden(single.out, std::string("example45.") + c.extension);

        WriteSettings(WEEK_SETTINGS);
        std::vector<std::string> args = {"--format", c.format};
        args.insert(args.end(), WEEK_ARGS.begin(), WEEK_ARGS.end());
        const SRun week = Report(args);
        EXPECT_EQ(week.status, 0) << week.err;
        EXPECT_EQ(week.err, "");
        ExpectGolden(week.out, std::string("week.") + c.extension);
        std::filesystem::remove(m_dir / "config" / "VYT.INI");
    }
    // Text is the default format.
    EXPECT_EQ(Report({"example45.qdy"}).out, Report({"--format=text", "example45.qdy"}).out);
}

// Prints, one JSON array per line, the file and food cells of every food row of the CSV file named by the
// first argument, after checking that every row has the 17 columns and the text is strict UTF-8.
constexpr const char* CSV_READER = R"(
import csv, json, sys
with open(sys.argv[1], newline='', encoding='utf-8', errors='strict') as f:
    rows = list(csv.reader(f, strict=True))
assert rows[0][:3] == ['file', 'meal', 'kind'], rows[0]
for row in rows:
    assert len(row) == 17, row
for row in rows[1:]:
    if row[2] == 'food':
        print(json.dumps([row[0], row[5]]))
)";

// The same for the JSON file: every food of every meal of every day.
constexpr const char* JSON_READER = R"(
import json, sys
with open(sys.argv[1], encoding='utf-8', errors='strict') as f:
    doc = json.load(f)
for day in doc['days']:
    assert len(day['meals']) == 6
    for meal in day['meals']:
        for food in meal['foods']:
            print(json.dumps([day['file'], food['food']]))
)";

// Every line of the text fits a terminal of 100 columns, a day file's long name included: its file line is
// broken at blanks (a word longer than a line is cut) and nothing of it is lost.
TEST_F(ReportOutputTest, EveryTextLineFitsAHundredColumns)
{
    const std::string longName = "Week 52 of the pregnancy, Thursday the twenty-fourth of December, with the "
                                 "midwife's notes and a word_without_blanks_" +
                                 std::string(90, 'x') + ".qdy";
    std::filesystem::copy_file(m_dir / "marked.qdy", m_dir / longName);
    const SRun run = Report({"example45.qdy", "marked.qdy", longName, "empty.qdy"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto withoutBlanks = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        return text;
    };
    std::string fileLine; // the lines from "File name: Week 52" to the bar under the header
    std::size_t nFileLines = 0;
    bool bInFileLine = false;
    std::size_t start = 0;
    for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = run.out.substr(start, end - start);
        const auto columns = std::count_if(
            line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
        EXPECT_LE(columns, 100) << line;
        if (line.rfind("File name: Week 52", 0) == 0)
            bInFileLine = true;
        else if (line.rfind("=====", 0) == 0)
            bInFileLine = false;
        if (bInFileLine) {
            fileLine += line;
            ++nFileLines;
        }
    }
    EXPECT_GE(nFileLines, 3u);
    EXPECT_EQ(withoutBlanks(fileLine), withoutBlanks("File name: " + longName));
}

// Age or weight 0 in the mother's data gives no recommended amounts: like the day window's dash, the report
// says there is no "% RDA" instead of "0%", which would read as if nothing had been eaten.
TEST_F(ReportOutputTest, NoRecommendedAmountsGiveNoPercentOfThem)
{
    struct Case
    {
        const char* settings;
        const char* rda; // the "% RDA" row of the text, blanks at the end removed
        const char* json;
    };
    const std::string dash = "\xE2\x80\x93";
    const std::string dashes = "      " + dash + "      " + dash + "      " + dash + "      " + dash +
                               "      " + dash + "      " + dash + "      " + dash;
    const std::string rdaNone = "% RDA" + std::string(44 + 7 - 5, ' ') + dashes;
    const Case cases[] = {
        {"[Caloric Need]\nAge=0\n", rdaNone.c_str(), "[None, None, None, None, None, None, None]"},
        {"[Caloric Need]\nWeight=0\n", rdaNone.c_str(), "[None, None, None, None, None, None, None]"},
        {"",
         "% RDA                                                  19%    14%    15%    10%    15%    16%    "
         "33%",
         "[19, 14, 15, 10, 15, 16, 33]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        WriteSettings(c.settings);
        const SRun text = Report({"example45.qdy", "example45.qdy"});
        ASSERT_EQ(text.status, 0) << text.err;
        std::size_t nRows = 0;
        for (std::size_t at = 0; (at = text.out.find("\n% RDA", at)) != std::string::npos; ++nRows) {
            ++at;
            EXPECT_EQ(text.out.substr(at, text.out.find('\n', at) - at), c.rda);
        }
        EXPECT_EQ(nRows, 3u) << "each day and the average day";

        ASSERT_EQ(
            Report({"--format", "json", "--output", "out.json", "example45.qdy", "example45.qdy"}).status, 0);
        const SRun json = Python(R"(
import json, sys
doc = json.load(open(sys.argv[1]))
for rda in [day['rda_percent'] for day in doc['days']] + [doc['average']['rda_percent']]:
    print(list(rda.values()))
)",
                                 {"out.json"});
        EXPECT_EQ(json.status, 0) << json.err;
        EXPECT_EQ(json.out, std::string(c.json) + "\n" + c.json + "\n" + c.json + "\n");
    }
}

TEST_F(ReportOutputTest, CsvAndJsonReadBackToTheSameTexts)
{
    // A day file whose name holds a quote, a comma and a line break, and bytes that are not UTF-8.
    const std::string awkward = "week \"1\", day\n2 \xFF.qdy";
    std::filesystem::copy_file(m_dir / "marked.qdy", m_dir / awkward);
    const std::string awkwardUtf8 = "week \\\"1\\\", day\\n2 \\u00ff.qdy";

    ASSERT_EQ(Report({"--format", "csv", "--output", "out.csv", "marked.qdy", awkward}).status, 0);
    ASSERT_EQ(Report({"--format", "json", "--output", "out.json", "marked.qdy", awkward}).status, 0);

    // The texts as they went in; a text that starts like a formula is read back after its apostrophe.
    const std::vector<std::string> foods = {
        "Eggs, cooked, fried (1 egg)",
        "=HYPERLINK(http://example.com) (1 cup)",
        "Caf\\u00e9 au lait, large (1 cup)",
        "Beer, light (12 fl oz)",
        "Cr\\u00e8me br\\u00fbl\\u00e9e, baked custard with caramelised sugar and vanilla (1 ramekin)",
        "@SUM(A1) snack (1)",
        "-fried +dough (1 piece)",
    };
    const auto expected = [&](bool bCsv) {
        std::string lines;
        for (const std::string& file : {std::string("marked.qdy"), awkwardUtf8}) {
            for (const std::string& food : foods) {
                const bool bFormula = food[0] == '=' || food[0] == '@' || food[0] == '-' || food[0] == '+';
                lines += "[\"" + file + "\", \"" + (bCsv && bFormula ? "'" : "") + food + "\"]\n";
            }
        }
        return lines;
    };
    const SRun csv = Python(CSV_READER, {"out.csv"});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out, expected(true));
    const SRun json = Python(JSON_READER, {"out.json"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, expected(false));
    const SRun tool = RunProgram(GRAVIDEL_PYTHON3, {"-m", "json.tool", "out.json"}, m_dir, {});
    EXPECT_EQ(tool.status, 0) << tool.err;
}

// Text with every run of blanks made one blank (pdftotext places words by their position).
std::string OneBlank(const std::string& text)
{
    std::string out;
    for (const char ch : text) {
        if (ch != ' ' || out.empty() || out.back() != ' ')
            out += ch;
    }
    return out;
}

TEST_F(ReportOutputTest, PdfHasEveryDayOnItsOwnPagesInThePaperAsked)
{
    struct Case
    {
        const char* paper;
        const char* pageSize;
    };
    for (const Case c : {Case{"letter", "Page size: 612 x 792 pts (letter)\n"},
                         Case{"a4", "Page size: 595 x 842 pts (A4)\n"}}) {
        SCOPED_TRACE(c.paper);
        const SRun run = Report({"--format", "pdf", "--paper", c.paper, "--output", "week.pdf",
                                 "example45.qdy", "marked.qdy", "empty.qdy"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        const SRun info = RunProgram(GRAVIDEL_PDFINFO, {"week.pdf"}, m_dir, {});
        EXPECT_NE(OneBlank(info.out).find("Pages: 3\n"), std::string::npos) << info.out;
        EXPECT_NE(OneBlank(info.out).find(c.pageSize), std::string::npos) << info.out;
        // The document's title is the one Print gives its PDF.
        EXPECT_NE(info.out.find("Title:           NUTRITIONAL  ANALYSIS\n"), std::string::npos) << info.out;

        // Page by page: pdftotext ends each page with a form feed.
        const SRun text = RunProgram(GRAVIDEL_PDFTOTEXT, {"-layout", "week.pdf", "-"}, m_dir, {});
        ASSERT_EQ(text.status, 0) << text.err;
        std::vector<std::string> pages;
        std::string::size_type start = 0;
        for (std::string::size_type ff; (ff = text.out.find('\f', start)) != std::string::npos;
             start = ff + 1)
            pages.push_back(OneBlank(text.out.substr(start, ff - start)));
        ASSERT_EQ(pages.size(), 3u);
        const char* files[] = {"example45.qdy", "marked.qdy", "empty.qdy"};
        for (std::size_t i = 0; i < pages.size(); ++i) {
            EXPECT_NE(pages[i].find("NUTRITIONAL ANALYSIS"), std::string::npos) << pages[i];
            EXPECT_NE(pages[i].find(std::string("File name: ") + files[i]), std::string::npos) << pages[i];
            EXPECT_NE(pages[i].find("TOTAL FOR DAY"), std::string::npos) << pages[i];
        }
        EXPECT_NE(pages[0].find("- Cheerios cereal (1 oz) [0.5 servings] 14 55 2 10 1 123 58 4"),
                  std::string::npos)
            << pages[0];
        EXPECT_NE(pages[1].find("* Food item has more than 30% of its calories from fat."), std::string::npos)
            << pages[1];
        EXPECT_NE(pages[1].find("Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                                "e"),
                  std::string::npos)
            << pages[1];
        EXPECT_EQ(pages[2].find("BREAKFAST"), std::string::npos) << pages[2];
    }

    // Without --paper the locale decides: Letter where it measures in US units.
    for (const Case c : {Case{"en_US.UTF-8", "(letter)"}, Case{"de_DE.UTF-8", "(A4)"}, Case{"C", "(A4)"}}) {
        SCOPED_TRACE(c.paper);
        ASSERT_EQ(Report({"--format", "pdf", "--output", "day.pdf", "example45.qdy"}, StdOut::Captured,
                         std::vector<std::string>{"LC_ALL=" + std::string(c.paper)})
                      .status,
                  0);
        const SRun info = RunProgram(GRAVIDEL_PDFINFO, {"day.pdf"}, m_dir, {});
        EXPECT_NE(info.out.find(c.pageSize), std::string::npos) << info.out;
    }
}

} // namespace
} // namespace report_test
