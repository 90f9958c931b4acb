#include "app/AppDialogs.h"

#include "app/AboutDlg.h"
#include "core/CommandIds.h"
#include "output/AnalysisPrint.h"
#include "output/CaloricAnalysisDlg.h"
#include "output/NutrientGraphDlg.h"

// Each entry below that opens nothing yet is filled by the issue that builds its window; until then
// HasDialog answers false for its command, so no menu item leads to it.

bool CAppDialogs::HasDialog(unsigned id) const
{
    switch (id) {
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_OPTIONS_PRINTER_FONT:
    case ID_VIEW_CALORIC_ANALYSIS:
    case ID_VIEW_NUTRIENT_ANALYSIS:
        return true;
    default:
        return false;
    }
}

void CAppDialogs::RunCalculator(unsigned id, QWidget* parent)
{
    (void)parent;
    switch (id) {
    default:
        break;
    }
}

void CAppDialogs::ShowCaloricAnalysis(const CDayTotals& totals, QWidget* parent)
{
    CCaloricAnalysisDlg dialog(totals.m_dayTotal, parent);
    dialog.exec();
}

void CAppDialogs::ShowCaloricAnalysisOfDay(const std::string& dayPath, QWidget* parent)
{
    g_strGraphDayName = dayPath;
    CCaloricAnalysisDlg dialog(std::nullopt, parent);
    dialog.exec();
}

void CAppDialogs::ShowNutrientGraph(const CDayTotals& totals, QWidget* parent)
{
    CNutrientGraphDlg dialog(totals, parent);
    dialog.exec();
}

void CAppDialogs::PrintDay(const CVytDoc& doc, const CDayTotals& totals, QWidget* parent)
{
    PrintAnalysisDay(doc, totals, parent);
}

void CAppDialogs::PreviewDay(const CVytDoc& doc, const CDayTotals& totals, QWidget* parent)
{
    PreviewAnalysisDay(doc, totals, parent);
}

void CAppDialogs::ChoosePrinterFont(QWidget* parent)
{
    ChooseAnalysisPrinterFont(parent);
}

void CAppDialogs::ShowAbout(QWidget* parent)
{
    ShowAboutBox(parent);
}

void InstallAppDialogs()
{
    static CAppDialogs dialogs;
    SetDialogServices(&dialogs);
}
