#include "app/AppDialogs.h"

#include "app/AboutDlg.h"
#include "core/CommandIds.h"
#include "output/AnalysisPrint.h"

// Each entry below that opens nothing yet is filled by the issue that builds its window; until then
// HasDialog answers false for its command, so no menu item leads to it.

bool CAppDialogs::HasDialog(unsigned id) const
{
    switch (id) {
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_OPTIONS_PRINTER_FONT:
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
    (void)totals;
    (void)parent;
}

void CAppDialogs::ShowCaloricAnalysisOfDay(const std::string& dayPath, QWidget* parent)
{
    (void)dayPath;
    (void)parent;
}

void CAppDialogs::ShowNutrientGraph(const CDayTotals& totals, QWidget* parent)
{
    (void)totals;
    (void)parent;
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
