/*
 * Prints a day report as a table over as many pages as it needs. PrintAnalysis runs the loop: each
 * PrintPage call draws the header, then PrintBody goes on from the meal, entry and part recorded
 * in m_state until the page is full or the report ends. Page breaks depend on everything before
 * them, so pages outside the requested range are laid out too, through a canvas that measures but
 * does not draw. Text is measured in the font currently selected, so a style must be selected
 * before its text is measured or drawn.
 */
#include "output/AnalysisLayout.h"

#include "core/NumberText.h"
#include "core/PrintFont.h"
#include "core/StringTable.h"

namespace {

std::string Text(unsigned id)
{
    // A missing string becomes empty text, so the job prints a blank label rather than stopping.
    return LoadString(id).value_or(std::string());
}

// The canvas of a job as a page range sees it: every measure and font goes to the canvas underneath, the
// drawing only on the pages of the range, and only a page break within the range starts a page there.
class CPageRangeCanvas final : public ICanvas
{
public:
    CPageRangeCanvas(ICanvas& canvas, const CPageRange& range) : m_canvas(canvas), m_range(range) {}

    CCanvasMetrics GetMetrics() const override { return m_canvas.GetMetrics(); }
    void SelectFont(const CFontDesc& font) override { m_canvas.SelectFont(font); }
    CTextSize GetTextExtent(std::string_view text) override { return m_canvas.GetTextExtent(text); }
    int DrawText(std::string_view text, CPageRect& rect, unsigned flags) override
    {
        // A call that only measures goes through on every page, because the layout needs its
        // result written into the caller's rectangle.
        if (IsDrawn() || (flags & DT_CALCRECT) != 0)
            return m_canvas.DrawText(text, rect, flags);
        // Off the range, drawing turns into measuring on a copy: the caller still gets a return
        // value, and its rectangle stays as it was.
        CPageRect measured = rect;
        return m_canvas.DrawText(text, measured, flags | DT_CALCRECT);
    }
    void TextOut(int x, int y, std::string_view text) override
    {
        if (IsDrawn())
            m_canvas.TextOut(x, y, text);
    }
    void DrawLine(int x1, int y1, int x2, int y2) override
    {
        if (IsDrawn())
            m_canvas.DrawLine(x1, y1, x2, y2);
    }
    void FillRect(const CPageRect& rect) override
    {
        if (IsDrawn())
            m_canvas.FillRect(rect);
    }
    bool NewPage() override
    {
        ++m_nPage;
        // For pages 2 to 3, the step from 1 to 2 starts no page, since the canvas's first one is
        // still unused; 2 to 3 does, and 3 to 4 does not. A skipped break reports success so that
        // the loop goes on.
        return m_range.Contains(m_nPage - 1) && m_range.Contains(m_nPage) ? m_canvas.NewPage() : true;
    }

private:
    bool IsDrawn() const { return m_range.Contains(m_nPage); }

    ICanvas& m_canvas;
    const CPageRange m_range;
    // Starts at 1 because the first page is drawn without a NewPage call, and so keeps step with
    // nPages in PrintAnalysis.
    int m_nPage = 1;
};

} // namespace

CFontDesc AnalysisFont(const CFontDesc& base, EAnalysisFont style)
{
    // Each style starts from the base font, so changes do not add up from one selection to the
    // next. Integer division drops fractions: a base height of -16 gives -20 for the title and -12
    // for the footnote.
    CFontDesc font = base;
    switch (style) {
    case EAnalysisFont::Base:
        break;
    case EAnalysisFont::Title:
        font.lfHeight = base.lfHeight * 5 / 4;
        font.lfWeight = FW_HEAVY;
        break;
    case EAnalysisFont::Bold:
        font.lfWeight = FW_BOLD;
        break;
    case EAnalysisFont::MealHeading:
        font.lfWeight = FW_SEMIBOLD;
        break;
    case EAnalysisFont::MealFatLine:
        font.lfItalic = 1;
        break;
    case EAnalysisFont::DayTotal:
        font.lfWeight = FW_HEAVY;
        break;
    case EAnalysisFont::Footnote:
        font.lfItalic = 1;
        font.lfHeight = base.lfHeight * 4 / 5;
        break;
    }
    return font;
}

CAnalysisJobMetrics CAnalysisJobMetrics::From(const CCanvasMetrics& metrics)
{
    CAnalysisJobMetrics job;
    job.H = metrics.nDefaultLineHeight;
    job.CW = metrics.nDefaultCharWidth;
    // The gap below each entry; with a line height of 60 it is 10, and below 6 it vanishes.
    job.G = job.H / 6;
    return job;
}

CAnalysisPageGeometry CAnalysisPageGeometry::From(const CCanvasMetrics& metrics)
{
    CAnalysisPageGeometry page;
    // Half an inch, since the metric is pixels per logical inch.
    page.MX = metrics.nLogPixelsX / 2;
    page.MY = metrics.nLogPixelsY / 2;
    page.left = page.MX;
    page.right = metrics.nPageWidth - page.MX;
    page.bottom = metrics.nPageHeight - page.MY;
    // Names get the left part up to S, and the eight amount columns share the rest. A page 4960
    // wide at 600 pixels per inch has MX 300, right 4660, S 2330 and W 291; the division's
    // remainder is dropped.
    page.S = page.right / 2;
    page.W = (page.right - page.S) / 8;
    return page;
}

CAnalysisLayout::CAnalysisLayout(const CDayReport& report, const CFontDesc& base,
                                 const CCanvasMetrics& metrics)
    : m_report(report), m_base(base), m_job(CAnalysisJobMetrics::From(metrics)),
      m_page(CAnalysisPageGeometry::From(metrics))
{
    for (unsigned k = 0; k < NUTRIENT_COUNT; ++k) {
        // Adding k to the first identifier requires each group of strings to be numbered
        // consecutively in nutrient order.
        m_strName[k] = Text(IDS_NUTRIENT_NAME + k);
        m_strShortName[k] = Text(IDS_NUTRIENT_SHORT_NAME + k);
        m_strUnit[k] = "(" + Text(IDS_NUTRIENT_UNIT + k) + ")";
        m_strShortUnit[k] = "(" + Text(IDS_NUTRIENT_SHORT_UNIT + k) + ")";
    }
}

void CAnalysisLayout::Select(ICanvas& canvas, EAnalysisFont style)
{
    canvas.SelectFont(AnalysisFont(m_base, style));
}

namespace {

// f scaled by num / den, truncated toward zero but never to 0 from a size that was not 0.
std::int32_t ScaleSize(std::int32_t f, int num, int den)
{
    if (f == 0)
        return 0;
    // The product is formed in 64 bits so that a large size times a large width cannot overflow
    // before the division.
    const auto scaled = static_cast<std::int32_t>(static_cast<std::int64_t>(f) * num / den);
    // A font height or width of 0 asks for the default size, so a shrunken size must not reach it:
    // -3 scaled by 1/4 becomes -1.
    return scaled != 0 ? scaled : (f < 0 ? -1 : 1);
}

} // namespace

void CAnalysisLayout::DrawInColumn(ICanvas& canvas, const std::string& text, int k, int y, int nBoxBottom,
                                   EAnalysisFont style)
{
    // Room for the text with a gap of half a character to the column on its left.
    DrawFitted(canvas, text, {m_page.MX, y, m_page.ColumnEdge(k), nBoxBottom}, m_page.W - m_job.CW / 2,
               DT_RIGHT, style);
}

void CAnalysisLayout::DrawFitted(ICanvas& canvas, const std::string& text, CPageRect box, int nRoom,
                                 unsigned flags, EAnalysisFont style)
{
    // The caller must already have selected the font of style: this width is measured in it, and
    // style itself serves to build the smaller font and to restore the old one.
    int nWidth = canvas.GetTextExtent(text).cx;
    // Without positive room there is no usable ratio, so the text is drawn at full size.
    if (nRoom <= 0 || nWidth <= nRoom) {
        canvas.DrawText(text, box, flags);
        return;
    }
    CFontDesc font = AnalysisFont(m_base, style);
    const int nFullHeight = canvas.GetTextExtent(text).cy;
    // Sizes of a face do not scale quite linearly: a second step catches what the first left over.
    int nHeight = nFullHeight;
    for (int step = 0; step < 2 && nWidth > nRoom; ++step) {
        // With room 200 and width 250, a height of -50 becomes -40. Should that still measure 204,
        // the second step gives -39. After two steps the text is drawn whatever its width.
        font.lfHeight = ScaleSize(font.lfHeight, nRoom, nWidth);
        font.lfWidth = ScaleSize(font.lfWidth, nRoom, nWidth);
        canvas.SelectFont(font);
        const CTextSize size = canvas.GetTextExtent(text);
        nWidth = size.cx;
        nHeight = size.cy;
    }
    // The smaller text stands on about the line's base rather than at its top (a descent is about a fifth
    // of the cell).
    box.top += (nFullHeight - nHeight) * 4 / 5;
    canvas.DrawText(text, box, flags);
    // Callers draw several texts after one Select, so the full-size font has to be back before
    // returning.
    Select(canvas, style);
}

void CAnalysisLayout::DrawAmounts(ICanvas& canvas, const CNutrients& amounts, int y, int nBoxBottom,
                                  EAnalysisFont style)
{
    for (int k = 0; k < NUTRIENT_COUNT; ++k)
        DrawInColumn(canvas, LongToText(amounts.m_lAmount[static_cast<std::size_t>(k)]), k, y, nBoxBottom,
                     style);
}

void CAnalysisLayout::PrintPage(ICanvas& canvas)
{
    if (m_state.bFinished)
        return;
    Select(canvas, EAnalysisFont::Base);
    // The header is the argument, so it is drawn first, and the y it returns is where the body
    // starts. It is repeated on each page.
    PrintBody(canvas, PrintHeader(canvas));
}

// Draws the header and returns the y of the first body line.
int CAnalysisLayout::PrintHeader(ICanvas& canvas)
{
    const int H = m_job.H;
    const int CW = m_job.CW;
    const CAnalysisPageGeometry& p = m_page;
    int top = 2 * H;

    Select(canvas, EAnalysisFont::Title);
    CPageRect box{p.MX, top, p.right, p.bottom};
    canvas.DrawText(m_report.strTitle, box, DT_SINGLELINE | DT_LEFT);
    Select(canvas, EAnalysisFont::Base);
    // The file line shares the title's line, at the opposite margin. The box is built anew because
    // DrawText takes it by reference and may alter it.
    box = {p.MX, top, p.right, p.bottom};
    canvas.DrawText(m_report.strFileLine, box, DT_SINGLELINE | DT_RIGHT);

    // With H 60 the bar is at 210, the names at 230, the units at 290 and the rule at 370; the
    // body starts at 430.
    top += 3 * H / 2;
    canvas.FillRect({p.MX - CW, top, p.right + CW, top + H / 4});
    top += H / 3;

    Select(canvas, EAnalysisFont::Bold);
    for (std::size_t k = 0; k < NUTRIENT_COUNT; ++k) {
        const std::string& name =
            canvas.GetTextExtent(m_strName[k]).cx > p.W ? m_strShortName[k] : m_strName[k];
        DrawInColumn(canvas, name, static_cast<int>(k), top, p.bottom, EAnalysisFont::Bold);
    }

    Select(canvas, EAnalysisFont::Base);
    top += H;
    box = {p.MX + 3 * CW, top, p.right, p.bottom};
    canvas.DrawText("Food Name", box, DT_LEFT);
    for (std::size_t k = 0; k < NUTRIENT_COUNT; ++k) {
        const std::string& unit =
            canvas.GetTextExtent(m_strUnit[k]).cx > p.W ? m_strShortUnit[k] : m_strUnit[k];
        DrawInColumn(canvas, unit, static_cast<int>(k), top, p.bottom, EAnalysisFont::Base);
    }

    top += 4 * H / 3;
    canvas.DrawLine(p.MX - CW, top, p.right + CW, top);
    top += H;
    return top;
}

void CAnalysisLayout::PrintBody(ICanvas& canvas, int y)
{
    const int H = m_job.H;
    const int CW = m_job.CW;
    const int G = m_job.G;
    const CAnalysisPageGeometry& p = m_page;
    // The top of this box and y move together, so that an entry's amounts stand level with the
    // first line of its name.
    CPageRect nameBox{p.MX, y, p.S, p.bottom};
    // Nothing of the body is on this page yet. An element that does not fit then can never fit: it is drawn
    // anyway (cut at the page's edge) and the job ends with this page.
    bool bPageEmpty = true;
    auto placeAnyway = [&](int nNeeded) {
        // nNeeded is the y that the element would reach. False tells the caller to return with
        // m_state unchanged for this element, so that the next page begins with it.
        if (nNeeded <= p.bottom)
            return true;
        if (!bPageEmpty)
            return false;
        m_bCut = true;
        return true;
    };
    auto endIfCut = [&] {
        // Runs after an element is drawn and its progress recorded; from then on, the next one
        // that does not fit waits for a new page.
        bPageEmpty = false;
        if (m_bCut)
            m_state.bFinished = true;
        return m_bCut;
    };

    while (m_state.nNextMeal < MEAL_COUNT) {
        const CReportMeal& meal = m_report.meals[static_cast<std::size_t>(m_state.nNextMeal)];
        const int n = static_cast<int>(meal.entries.size());
        if (n > 0) {
            // Stays set over a page break, so a meal continued on the next page does not get its
            // heading again.
            if (!m_state.bHeadingDone) {
                // The three steps below add up to about these two lines. No room is asked for an
                // entry, so a heading may be the last thing on a page.
                if (!placeAnyway(y + 2 * H))
                    return;
                y += 2 * H / 3;
                Select(canvas, EAnalysisFont::MealHeading);
                CPageRect box{p.MX, y, p.right, p.bottom};
                canvas.DrawText(meal.strName, box, DT_LEFT);
                Select(canvas, EAnalysisFont::Base);
                y += H / 3;
                y += H;
                m_state.bHeadingDone = true;
                nameBox.top = y;
                if (endIfCut())
                    return;
            }

            nameBox.left = p.MX + 3 * CW;
            while (m_state.nNextFood < n) {
                const CReportEntry& entry = meal.entries[static_cast<std::size_t>(m_state.nNextFood)];
                // Measuring rewrites the rectangle, hence the copy. Its height covers every
                // wrapped line of the name between the indent and S.
                CPageRect measure = nameBox;
                canvas.DrawText(entry.strText, measure, DT_CALCRECT | DT_WORDBREAK);
                const int h = measure.bottom - measure.top;
                // An entry that reaches the bottom exactly does not fit either.
                if (!placeAnyway(nameBox.top + h + 1))
                    return;
                canvas.DrawText(entry.strText, nameBox, DT_WORDBREAK);
                DrawAmounts(canvas, entry.amounts, y, y + h, EAnalysisFont::Base);
                if (entry.bMarked)
                    m_state.bFatNote = true;
                // The mark goes into the three-character indent, one character left of the name.
                canvas.TextOut(p.MX + 2 * CW, y, entry.Mark());
                nameBox.top += h + G;
                y = nameBox.top;
                ++m_state.nNextFood;
                // Unlike nNextFood, this is not reset for the next meal; it feeds the progress
                // report.
                ++m_nEntriesDone;
                if (endIfCut())
                    return;
            }

            if (!m_state.bTotalDone) {
                // The block moves y by about 2.75 lines: with H 60 it takes 165 of the 180 asked
                // for.
                if (!placeAnyway(y + 3 * H))
                    return;
                Select(canvas, EAnalysisFont::Bold);
                y += H / 2;
                CPageRect box{p.MX, y, p.right, p.bottom};
                canvas.DrawText("Total", box, DT_WORDBREAK);
                DrawAmounts(canvas, meal.total, y, p.bottom, EAnalysisFont::Bold);
                y += H;
                Select(canvas, EAnalysisFont::MealFatLine);
                box = {p.MX + 3 * CW, y, p.S, p.bottom};
                DrawFitted(canvas,
                           "Calories from fat:   " + IntToText(static_cast<std::int16_t>(meal.nFatPercent)) +
                               "%",
                           box, box.right - box.left, DT_CENTER, EAnalysisFont::MealFatLine);
                Select(canvas, EAnalysisFont::Base);
                y += 5 * H / 4;
                canvas.DrawLine(p.MX - CW, y, p.right + CW, y);
                m_state.bTotalDone = true;
                if (endIfCut())
                    return;
            }

            // A return after this gap leaves the meal number as it is. The next page finds
            // heading, entries and total done, passes over them and moves on to the next meal.
            y += H / 2;
            // On a page that holds nothing yet the gap needs no room of its own.
            if (y >= p.bottom && !bPageEmpty)
                return;
        }
        // A meal without entries comes straight here and prints nothing. The part flags are
        // cleared together with the step, or the next meal would lose its heading and total.
        ++m_state.nNextMeal;
        m_state.nNextFood = 0;
        m_state.bHeadingDone = false;
        m_state.bTotalDone = false;
    }

    // With H 60 the totals and bar end 217 below y, within the 240 asked for; the footnote starts
    // at 300 and is about 48 high, within 360.
    if (!placeAnyway(y + (m_state.bFatNote ? 6 : 4) * H))
        return;
    m_state.bFinished = true;
    y += H;
    Select(canvas, EAnalysisFont::DayTotal);
    CPageRect box{p.MX, y, p.right, p.bottom};
    canvas.DrawText("TOTAL FOR DAY", box, DT_LEFT);
    DrawAmounts(canvas, m_report.dayTotal, y, p.bottom, EAnalysisFont::DayTotal);
    y += H;
    box = {p.MX, y, p.right, p.bottom};
    DrawFitted(canvas,
               "Percentage of calories from fat:   " +
                   IntToText(static_cast<std::int16_t>(m_report.nDayFatPercent)) + "%",
               box, box.right - box.left, DT_LEFT, EAnalysisFont::DayTotal);
    Select(canvas, EAnalysisFont::Base);
    y += 3 * H / 2;
    canvas.FillRect({p.MX - CW, y, p.right + CW, y + H / 8});
    if (m_state.bFatNote) {
        y += 3 * H / 2;
        Select(canvas, EAnalysisFont::Footnote);
        box = {p.MX, y, p.right, p.bottom};
        canvas.DrawText("* Food item has more than " + IntToText(m_report.nFatWarning) +
                            "% of its calories from fat.",
                        box, DT_LEFT);
        Select(canvas, EAnalysisFont::Base);
    }
}

CAnalysisResult PrintAnalysis(const CDayReport& report, ICanvas& canvas, CPrintFont& font,
                              const std::function<bool(const CAnalysisProgress&)>& onPage,
                              const CPageRange& range)
{
    const CCanvasMetrics metrics = canvas.GetMetrics();
    const CFontDesc base = font.BeginJob(metrics.nDefaultLineHeight);
    CAnalysisLayout layout(report, base, metrics);
    CPageRangeCanvas pages(canvas, range);
    CAnalysisResult result;
    const int nEntriesTotal = report.GetEntryCount();
    for (;;) {
        // Drawing goes through the range canvas even before the first wanted page, as that page's
        // starting point is known only from laying out the earlier ones.
        layout.PrintPage(pages);
        ++result.nPages;
        if (range.Contains(result.nPages))
            ++result.nPagesPrinted;
        // Nothing after the last wanted page is laid out. For pages 2 to 3 of a longer report,
        // nPages ends at 3 and nPagesPrinted at 2.
        if (layout.IsFinished() || result.nPages >= range.nLast)
            break;
        // Called between pages, not after the last one, and also for pages outside the range.
        // Returning false ends the job before another page is started; an empty function is
        // skipped.
        if (onPage && !onPage({result.nPages, layout.GetEntriesDone(), nEntriesTotal})) {
            result.end = CAnalysisResult::EEnd::Cancelled;
            return result;
        }
        if (!pages.NewPage()) {
            result.end = CAnalysisResult::EEnd::DeviceFailed;
            return result;
        }
    }
    // Stopping at the end of the range counts as finished, unless an element too tall for an empty
    // page ended the job.
    result.end = layout.WasCut() ? CAnalysisResult::EEnd::Cut : CAnalysisResult::EEnd::Finished;
    return result;
}
