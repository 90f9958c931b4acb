/*
 * Prints a plan in two stages: MakeWeightPlanReport copies the plan's figures and rereads its day
 * files into a report, then PrintWeightPlan draws that report on an ICanvas without touching the
 * plan. The font has to be selected before the geometry is taken, because the line height and the
 * value column come from measured text. While drawing, the current vertical position and a flag
 * for "this page already has a row" are shared by the row and figure steps and decide together
 * when a new page starts.
 */
#include "calc/WeightPlanLayout.h"

#include "calc/WeightPlanFormulas.h"
#include "core/DayArchive.h"
#include "core/FileError.h"
#include "core/Meal.h"
#include "core/NumberText.h"
#include "core/StringTable.h"

#include <array>

namespace {

// Bytes in the UTF-8 sequence that starts at text[i], 0 when none well-formed starts there.
std::size_t Utf8Length(const std::string& text, std::size_t i)
{
    // Plain char may be signed; without the cast a byte such as 0xE9 would be negative and pass
    // the ASCII test below.
    const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80; // the range of the second byte, narrowed against overlong forms and surrogates
    unsigned char high = 0xBF;
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would encode something under U+0800, which fits in
        // two bytes. After 0xED one above 0x9F would land in the surrogates from U+D800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 90 starts at U+10000, the first code point that needs four bytes, and F4 8F ends at
        // U+10FFFF, the last one there is.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // A stray continuation byte, 0xC0, 0xC1 or anything from 0xF5 up cannot start a sequence.
        return 0;
    }
    // The length test comes first so that a sequence cut off by the end of the text is rejected
    // before its second byte is looked at.
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    }
    return length;
}

// An id without a string gives empty text, so a heading stays blank and the print-out goes on.
std::string Text(unsigned id)
{
    return LoadString(id).value_or(std::string());
}

// One line of the figures below the rule: how far down from the line before, the label at the left margin
// and the value at its column.
struct FigureLine
{
    enum class Column
    {
        Value, // VX
        First, // X1
    };
    int nHalfLines; // advance in half line heights
    std::string strLabel;
    Column column;
    std::string strValue;
};

// The lines in print order. Each advance is relative to the line before, so inserting or removing
// a line shifts all that follow. GAIN or LOSE sits on the month line, the middle of the three
// amounts it applies to.
std::vector<FigureLine> FigureLines(const CWeightPlanReport& r)
{
    using C = FigureLine::Column;
    return {
        {0, "Your current weight: ", C::Value,
         IntToText(static_cast<std::int16_t>(r.nCurrentWeight)) + " lbs."},
        {2, "Your activity level [ 1 to 10 ]: ", C::Value,
         IntToText(static_cast<std::int16_t>(r.nActivityLevel))},
        {4, "Calories needed to maintain weight: ", C::Value, IntToText(r.nMaintenance) + " calories a day."},
        {2, "Average caloric intake from plan: ", C::Value,
         LongToText(r.lAverageEnergy) + " calories a day."},
        {2, "Average fat content of plan: ", C::Value,
         IntToText(static_cast<std::int16_t>(r.nAverageFatPercent)) + "%."},
        {4, "With this plan, on average, you will", C::First, ""},
        {3, "", C::First, DoubleToText(r.dPoundsPerWeek) + " lbs. per week."},
        {2, r.bGain ? "GAIN" : "LOSE", C::First, DoubleToText(r.dPoundsPerMonth) + " lbs. per month."},
        {2, "", C::First, DoubleToText(r.dPoundsPerQuarter) + " lbs. per quarter."},
        {3,
         "In other words, you will weigh " + ProjectedWeightText(r.dProjectedWeight) + " lbs. in " +
             IntToText(static_cast<std::int16_t>(r.nProjectionDays)) + " days.",
         C::First, ""},
    };
}

// Advance of a figure line: whole line heights as such, one and a half as 3L / 2 truncated.
int Advance(int nHalfLines, int nLineHeight)
{
    // With a line height of 15, an advance of 4 gives 30 and one of 3 gives 45 / 2 = 22.
    return nHalfLines % 2 == 0 ? nHalfLines / 2 * nLineHeight : nHalfLines * nLineHeight / 2;
}

// m_nY is the top of the line being drawn; methods that draw a line use it as it stands, and the
// callers move it. The canvas and report are held by reference and must outlive the printer.
class CPlanPrinter
{
public:
    CPlanPrinter(ICanvas& canvas, const CWeightPlanReport& report)
        : m_canvas(canvas), m_report(report), m_g(WeightPlanGeometry(canvas))
    {
    }

    bool Print()
    {
        m_nY = m_g.nTop;
        m_canvas.TextOut(m_g.nLeft, m_nY, "Quorvanta - Weight Control Plan");
        m_nY += m_g.nLineHeight;
        m_canvas.FillRect({m_g.nLeft, m_nY, m_g.nLeft + m_g.nTextWidth, m_nY + m_g.nLineHeight / 4});
        m_nY += m_g.nLineHeight;
        Headings();
        for (const CPlanPrintRow& row : m_report.rows) {
            // m_nY still holds the top of the previous row, so it moves before the fit test. With
            // a line height of 20 and a bottom of 1000, a row at 980 still fits and one at 1000
            // goes to the next page.
            m_nY += m_g.nLineHeight;
            // A page takes at least one row, so even a page too short for any keeps the job moving.
            if (m_nY + m_g.nLineHeight > m_g.nBottom && m_bRowOnPage) {
                if (!NextPage())
                    return false;
                Headings();
                // The same step as before the fit test, so the first row sits equally far below
                // the headings on each page.
                m_nY += m_g.nLineHeight;
            }
            Row(row);
        }
        return Figures();
    }

private:
    CPageRect Column(int k) const
    {
        const int left = m_g.nFirstColumn + k * m_g.nColumnWidth;
        return {left, m_nY, left + m_g.nColumnWidth, m_nY + m_g.nLineHeight};
    }

    // Text right-aligned in amount column k.
    void InColumn(int k, const std::string& text)
    {
        CPageRect rect = Column(k);
        m_canvas.DrawText(text, rect, DT_RIGHT | DT_SINGLELINE);
    }

    // The long text, or the short one when the long one is wider than a column.
    std::string Fitting(const std::string& strLong, const std::string& strShort)
    {
        // Measured in the current font, so the same heading can be long in one font and short in
        // another.
        return m_canvas.GetTextExtent(strLong).cx > m_g.nColumnWidth ? strShort : strLong;
    }

    void Headings()
    {
        m_canvas.TextOut(m_g.nLeft, m_nY, "File name");
        // k is added to the first string id and also indexes m_lAmount, so the string ids must be
        // consecutive and in the order of the amounts.
        for (int k = 0; k < NUTRIENT_COUNT; ++k)
            InColumn(k, Fitting(Text(IDS_NUTRIENT_NAME + k), Text(IDS_NUTRIENT_SHORT_NAME + k)));
        m_nY += m_g.nLineHeight;
        for (int k = 0; k < NUTRIENT_COUNT; ++k) {
            InColumn(k, Fitting("(" + Text(IDS_NUTRIENT_UNIT + k) + ")",
                                "(" + Text(IDS_NUTRIENT_SHORT_UNIT + k) + ")"));
        }
        m_nY += m_g.nLineHeight;
        m_canvas.DrawLine(m_g.nLeft, m_nY, m_g.nLeft + m_g.nTextWidth, m_nY);
        m_nY += m_g.nLineHeight;
        // Headings alone do not count as a row; otherwise a very short page would be left with
        // nothing but headings.
        m_bRowOnPage = false;
    }

    void Row(const CPlanPrintRow& row)
    {
        // The name is cut at the first amount column rather than written over the amounts.
        CPageRect nameRect{m_g.nLeft, m_nY, m_g.nFirstColumn, m_nY + m_g.nLineHeight};
        m_canvas.DrawText(PlanDisplayName(row.strName), nameRect, DT_LEFT | DT_SINGLELINE);
        // Set before the early return below, so a row that only shows a reason counts for page
        // breaks too.
        m_bRowOnPage = true;
        if (row.state != CPlanPrintRow::State::Read) {
            // A day that cannot be read shows why, not a row of zeros that reads as a day of eating nothing.
            CPageRect rect{m_g.nFirstColumn, m_nY, m_g.nFirstColumn + NUTRIENT_COUNT * m_g.nColumnWidth,
                           m_nY + m_g.nLineHeight};
            const char* reason = row.state == CPlanPrintRow::State::NotFound ? "(file not found)"
                                                                             : "(damaged: not a day file)";
            m_canvas.DrawText(reason, rect, DT_RIGHT | DT_SINGLELINE);
            return;
        }
        for (int k = 0; k < NUTRIENT_COUNT; ++k)
            InColumn(k, LongToText(row.totals.m_lAmount[static_cast<std::size_t>(k)]));
    }

    bool Figures()
    {
        const std::vector<FigureLine> lines = FigureLines(m_report);
        const int nRuleGap = 2 * m_g.nLineHeight;
        // The height from the last row's top to the end of the last figure: two gaps, the advances
        // and one line for the final text. With a line height of 20 that is 80 + 240 + 20 = 340.
        int nHeight = 2 * nRuleGap + m_g.nLineHeight;
        for (const FigureLine& line : lines)
            nHeight += Advance(line.nHalfLines, m_g.nLineHeight);
        // The figures stay together: below the rows when they fit, else at the top of a page of their own.
        m_nY += nRuleGap;
        // The gap was already added to m_nY, so it is taken off again to measure from the last
        // row. With no row on the page the figures stay here, since a new page would offer no more
        // room.
        if (m_nY - nRuleGap + nHeight > m_g.nBottom && m_bRowOnPage) {
            if (!NextPage())
                return false;
        }
        m_canvas.DrawLine(m_g.nLeft, m_nY, m_g.nLeft + m_g.nTextWidth, m_nY);
        m_nY += nRuleGap;
        for (const FigureLine& line : lines) {
            m_nY += Advance(line.nHalfLines, m_g.nLineHeight);
            if (!line.strLabel.empty())
                m_canvas.TextOut(m_g.nLeft, m_nY, line.strLabel);
            if (!line.strValue.empty()) {
                const int x = line.column == FigureLine::Column::Value ? m_g.nValueColumn : m_g.nFirstColumn;
                m_canvas.TextOut(x, m_nY, line.strValue);
            }
        }
        return true;
    }

    // Position and flag are reset only once the canvas has given a page. Column headings are left
    // to the caller, because a page holding only the figures has none.
    bool NextPage()
    {
        if (!m_canvas.NewPage())
            return false;
        m_nY = m_g.nTop;
        m_bRowOnPage = false;
        return true;
    }

    ICanvas& m_canvas;
    const CWeightPlanReport& m_report;
    // Measured once for the whole job, so the canvas font must not change while printing.
    const CWeightPlanGeometry m_g;
    int m_nY = 0;
    bool m_bRowOnPage = false;
};

} // namespace

// Each pass consumes at least one byte, so the loop ends on any input. A bad byte is replaced
// singly and the scan resumes right after it: 0xC3 followed by "b" gives U+FFFD and "b".
std::string PlanDisplayName(const std::string& name)
{
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = Utf8Length(name, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else if (length == 1 && (static_cast<unsigned char>(name[i]) < 0x20 || name[i] == 0x7F)) {
            out += '?';
            ++i;
        } else {
            out.append(name, i, length);
            i += length;
        }
    }
    return out;
}

// The rows come from the files as they are now, the figures from the plan as it was computed, so
// the rows need not add up to the printed average if a file changed since it was added.
CWeightPlanReport MakeWeightPlanReport(const CWeightControlPlan& plan)
{
    CWeightPlanReport report;
    for (const CPlanEntry& entry : plan.Entries()) {
        CPlanPrintRow row{entry.strName, CPlanPrintRow::State::Read, CNutrients()};
        // Caught per entry, so a damaged file costs only its own row. An empty result means not
        // found, a CFileError means damaged; in both cases the totals stay unread and Row() prints
        // the reason instead.
        try {
            if (std::optional<CDayMeals> meals = ReadDayFileIfPresent(entry.strName))
                row.totals = GetDayTotal(*meals);
            else
                row.state = CPlanPrintRow::State::NotFound;
        } catch (const CFileError&) {
            row.state = CPlanPrintRow::State::Damaged;
        }
        report.rows.push_back(std::move(row));
    }
    report.nCurrentWeight = plan.m_currentWeight.Value();
    report.nActivityLevel = plan.m_activityLevel.Value();
    report.nMaintenance = plan.m_nMaintenance;
    report.lAverageEnergy = plan.m_planAverage.m_lAmount[nutEnergy];
    report.nAverageFatPercent = plan.m_nAverageFatPercent;
    report.dPoundsPerWeek = plan.m_dPoundsPerWeek;
    report.dPoundsPerMonth = plan.m_dPoundsPerMonth;
    report.dPoundsPerQuarter = plan.m_dPoundsPerQuarter;
    report.dProjectedWeight = plan.m_dProjectedWeight;
    report.nProjectionDays = plan.m_projectionDays.Value();
    report.bGain = plan.m_bGain;
    return report;
}

CWeightPlanGeometry WeightPlanGeometry(ICanvas& canvas)
{
    const CCanvasMetrics metrics = canvas.GetMetrics();
    CWeightPlanGeometry g;
    // Multiplying before dividing keeps the fraction in whole numbers: 300 pixels per inch give a
    // margin of 240, while 4 / 5 alone would be 0.
    g.nLeft = metrics.nLogPixelsX * 4 / 5;
    g.nTop = metrics.nLogPixelsY * 3 / 5;
    g.nBottom = metrics.nPageHeight - metrics.nLogPixelsY * 3 / 5;
    g.nLineHeight = canvas.GetTextExtent("Ag").cy;
    g.nTextWidth = metrics.nPageWidth - 2 * g.nLeft;
    g.nFirstColumn = g.nLeft + g.nTextWidth / 4;
    // Truncation keeps eight columns inside the right margin: a text width of 2070 from 240 puts
    // the first column at 757 and makes each 194 wide, ending at 2309 of 2310.
    g.nColumnWidth = g.nTextWidth * 3 / 4 / 8;
    // The longer activity text only places the column; the line printed is the short one.
    const int width = canvas.GetTextExtent("Your activity level [1 = sedentary to 10 = strenuous]: ").cx;
    // Values start on a column edge, the third or the fifth. With the numbers above that is 1145
    // for a text narrower than 1145, otherwise 1533.
    g.nValueColumn = width < g.nFirstColumn + 2 * g.nColumnWidth ? g.nFirstColumn + 2 * g.nColumnWidth
                                                                 : g.nFirstColumn + 4 * g.nColumnWidth;
    return g;
}

bool PrintWeightPlan(ICanvas& canvas, const CWeightPlanReport& report, const CFontDesc* pFont)
{
    // Must come before the printer is constructed, since its constructor measures the geometry in
    // the canvas's current font.
    if (pFont)
        canvas.SelectFont(*pFont);
    return CPlanPrinter(canvas, report).Print();
}
