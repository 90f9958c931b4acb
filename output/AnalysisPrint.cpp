/*
 * Joins a day and its already computed totals into one report and passes that to the print
 * service, which does the dialogs and drawing.
 */
#include "output/AnalysisPrint.h"

#include "controls/PrintService.h"
#include "core/DayTotals.h"
#include "core/ProfileFile.h"
#include "core/SettingsKeys.h"
#include "core/VytDoc.h"
#include "output/PreviewPages.h"

#include <array>

CDayReport AnalysisReportOf(const CVytDoc& doc, const CDayTotals& totals)
{
    // Totals are copied, not recomputed, so they must be up to date; meal m keeps index m.
    std::array<CNutrients, MEAL_COUNT> meals;
    for (std::size_t m = 0; m < meals.size(); ++m)
        meals[m] = totals.m_mealTotal[m];
    return BuildDayReport(doc, meals, totals.m_dayTotal, GetFatWarning());
}

void PrintAnalysisDay(const CVytDoc& doc, const CDayTotals& totals, QWidget* parent)
{
    // The report is built only once a service is there; on null nothing is printed.
    if (IPrintService* service = PrintService(parent))
        service->PrintAnalysis(AnalysisReportOf(doc, totals), parent);
}

void PreviewAnalysisDay(const CVytDoc& doc, const CDayTotals& totals, QWidget* parent)
{
    // A missing setting reads as 0, outside 1 to 4, so two pages show.
    if (IPrintService* service = PrintService(parent))
        service->PreviewAnalysis(
            AnalysisReportOf(doc, totals),
            PreviewPagesSideBySide(AppProfile().GetProfileInt(SECTION_SETTINGS, KEY_PREVIEW_PAGES, 0)),
            parent);
}

void ChooseAnalysisPrinterFont(QWidget* parent)
{
    if (IPrintService* service = PrintService(parent))
        service->ChoosePrinterFont(parent);
}
