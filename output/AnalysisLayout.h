#pragma once

#include "core/Canvas.h"
#include "core/DayReport.h"

#include <array>
#include <functional>
#include <string>

class CPrintFont;

// The styles of the analysis, each the base font with a change.
enum class EAnalysisFont
{
    Base,        // file line, "Food Name", units, entries, amounts, marks
    Title,       // height 5/4, weight 900
    Bold,        // weight 700: nutrient names, "Total" and the meal's amounts
    MealHeading, // weight 600
    MealFatLine, // italic
    DayTotal,    // weight 900
    Footnote,    // italic, height 4/5
};

// The font of a style over a base description; heights scale with truncation toward zero.
CFontDesc AnalysisFont(const CFontDesc& base, EAnalysisFont style);

// Spacing of one job, from the device's default font (not the print font): a larger chosen font changes
// the letters, not the spacing.
struct CAnalysisJobMetrics
{
    int H = 0;  // line height
    int CW = 0; // average character width
    int G = 0;  // gap between entries, H / 6

    static CAnalysisJobMetrics From(const CCanvasMetrics& metrics);
};

// The geometry of every page, device pixels.
struct CAnalysisPageGeometry
{
    int MX = 0; // half an inch across
    int MY = 0; // half an inch down
    int left = 0;
    int right = 0;
    int bottom = 0;
    int S = 0; // where the amount columns begin: right / 2
    int W = 0; // width of one amount column: (right - S) / 8

    // The right edge of amount column k (0..7, nutrient order).
    int ColumnEdge(int k) const { return S + (k + 1) * W; }
    static CAnalysisPageGeometry From(const CCanvasMetrics& metrics);
};

// What carries from one page of a job to the next; a new job starts from the default.
struct CAnalysisPagination
{
    int nNextMeal = 0;         // 0..5, 6 once every meal is done
    int nNextFood = 0;         // next entry of that meal
    bool bHeadingDone = false; // the next meal's heading is printed
    bool bTotalDone = false;   // the next meal's total block is printed
    bool bFatNote = false;     // a printed entry was marked "*"
    bool bFinished = false;    // the day total block is placed: no further page
};

// One job of the analysis over a report: each PrintPage call draws the header and as much of the body as
// fits on the canvas's current page. A text of an amount column that would reach into the column on its left
// (a large printer font) is drawn in a smaller size of its font, so that figures never run together; so is a
// "calories from fat" line wider than its box, so that it is never clipped. An element that does not fit in
// the rest of a page moves whole to the next page. One that cannot fit even on a page holding nothing but the
// header is drawn there anyway, cut at the page's edge, and the job ends with that page: no job runs forever.
class CAnalysisLayout
{
public:
    // report and base must outlive the layout.
    CAnalysisLayout(const CDayReport& report, const CFontDesc& base, const CCanvasMetrics& metrics);

    void PrintPage(ICanvas& canvas);

    bool IsFinished() const { return m_state.bFinished; }
    // Whether an element was too tall for a whole page (the job then ended early, unless it was the day
    // total block itself).
    bool WasCut() const { return m_bCut; }
    const CAnalysisPagination& GetState() const { return m_state; }
    int GetEntriesDone() const { return m_nEntriesDone; }
    const CAnalysisJobMetrics& GetJobMetrics() const { return m_job; }
    const CAnalysisPageGeometry& GetGeometry() const { return m_page; }

private:
    int PrintHeader(ICanvas& canvas);
    void PrintBody(ICanvas& canvas, int y);
    void Select(ICanvas& canvas, EAnalysisFont style);
    void DrawAmounts(ICanvas& canvas, const CNutrients& amounts, int y, int nBoxBottom, EAnalysisFont style);
    void DrawInColumn(ICanvas& canvas, const std::string& text, int k, int y, int nBoxBottom,
                      EAnalysisFont style);
    // Draws text in box with flags in the current font (that of style), or, when it is wider than nRoom, in
    // a smaller size of that font that fits nRoom, on about the line's base.
    void DrawFitted(ICanvas& canvas, const std::string& text, CPageRect box, int nRoom, unsigned flags,
                    EAnalysisFont style);

    const CDayReport& m_report;
    const CFontDesc& m_base;
    CAnalysisJobMetrics m_job;
    CAnalysisPageGeometry m_page;
    CAnalysisPagination m_state;
    bool m_bCut = false;
    int m_nEntriesDone = 0;
    std::array<std::string, NUTRIENT_COUNT> m_strName, m_strShortName, m_strUnit, m_strShortUnit;
};

// How far a job got, handed to the progress function after every page but the last.
struct CAnalysisProgress
{
    int nPagesDone = 0;
    int nEntriesDone = 0;
    int nEntriesTotal = 0;
};

struct CAnalysisResult
{
    enum class EEnd
    {
        Finished,     // the day total block is placed, or the last page of the range is printed
        Cut,          // an element taller than a page was cut and the job ended on its page
        Cancelled,    // the progress function asked to stop
        DeviceFailed, // the canvas could not start another page
    };
    EEnd end = EEnd::Finished;
    int nPages = 0;        // pages laid out: the number of the page the job ended on
    int nPagesPrinted = 0; // of those, the pages of the range, which alone went to the canvas
};

// Prints the whole analysis of report on canvas, from a fresh pagination state every time (a preview asks
// for the job more than once): the job metrics from the canvas, the base font from font (the first job of
// the run builds the default), then page after page until the day total block is placed. onPage, when given,
// is asked after every page that is not the last; returning false cancels the job.
// Pages outside range are laid out as they would be printed, but nothing of them is drawn and they take no
// page of the canvas: the first page of the range goes on the canvas's first page, and the job ends after
// the range's last page. A range that begins after the last page prints nothing (nPagesPrinted 0).
CAnalysisResult PrintAnalysis(const CDayReport& report, ICanvas& canvas, CPrintFont& font,
                              const std::function<bool(const CAnalysisProgress&)>& onPage = {},
                              const CPageRange& range = {});
