#pragma once

// The small days the report tests share, and the personal food file some of their foods come from.

#include "tests/tools/report_runner.h"

#include <filesystem>
#include <string>

namespace report_test {

// Personal foods 1961.. : names a spreadsheet would take for formulas, text that is not UTF-8 (Windows-1252
// "Café"), UTF-8, commas, and a name long enough to wrap in the text report.
inline const std::string USER_FOODS =
    "\"=HYPERLINK(http://example.com) (1 cup)\",240,120,2,30,0,0,10,0\n"
    "\"Caf\xE9 au lait, large (1 cup)\",250,110,6,10,5,60,220,0\n"
    "\"Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
    "e, baked custard with caramelised sugar and vanilla (1 ramekin)\",120,330,5,30,22,210,100,1\n"
    "\"@SUM(A1) snack (1)\",30,150,2,15,9,0,10,1\n"
    "\"-fried +dough (1 piece)\",60,250,3,30,14,5,20,1\n";

// In the test's folder: example45.qdy (the 45-byte example), marked.qdy (fat-marked and personal foods in
// four meals), empty.qdy (six empty meals), damaged.qdy (the example cut inside a float), userfood.txt.
class ReportDaysTest : public ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        std::filesystem::copy_file(std::filesystem::path(GRAVIDEL_TEST_DATA) / "example45.qdy",
                                   m_dir / "example45.qdy");
        WriteText(m_dir / "userfood.txt", USER_FOODS);
        // 164 is a fried egg: 70 % of its calories from fat.
        WriteDay(m_dir / "marked.qdy", {{{164, 1.0f}, {1961, 2.0f}},
                                        {},
                                        {{1962, 0.5f}, {42, 1.0f}},
                                        {},
                                        {{1963, 1.5f}},
                                        {{1964, 1.0f}, {1965, 0.3f}}});
        WriteDay(m_dir / "empty.qdy", {});
        WriteText(m_dir / "damaged.qdy", ReadText(m_dir / "example45.qdy").substr(0, 20));
    }
};

} // namespace report_test
