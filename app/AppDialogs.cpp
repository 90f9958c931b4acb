#include "app/AppDialogs.h"

#include "app/AboutDlg.h"
#include "calc/ChildCaloricNeedDlg.h"
#include "calc/DesirableWeightDlg.h"
#include "calc/FatWarningDlg.h"
#include "calc/MotherCaloricNeedDlg.h"
#include "calc/WeightControlPlanDlg.h"
#include "core/CommandIds.h"
#include "core/Nutrients.h"
#include "core/ProfileFile.h"
#include "output/AnalysisPrint.h"
#include "output/CaloricAnalysisDlg.h"
#include "output/NutrientGraphDlg.h"
#include "view/VytView.h"

#include <QMainWindow>
#include <QStatusBar>

namespace {

// Runs a calculator modally; true when it was confirmed and its values were stored.
template <class Dialog> bool RunStored(QWidget* parent)
{
    Dialog dialog(parent);
    return dialog.DoModal() == QDialog::Accepted && !dialog.StoreFailed();
}

// The mother's data and the fat-warning level are read by every day window: each open one shows its
// "% RDA" and its fat button for the new values at once, not only after its next edit.
void RefreshOpenDays(QWidget* parent)
{
    QWidget* window = parent ? parent->window() : nullptr;
    if (!window)
        return;
    for (CVytView* view : window->findChildren<CVytView*>())
        view->RefreshTargets();
    // The default-target prompt goes once the mother's data is stored, not when only the fat level changed.
    if (auto* frame = qobject_cast<QMainWindow*>(window))
        if (frame->statusBar()->currentMessage() == QLatin1String(CVytView::DEFAULT_TARGETS_PROMPT) &&
            HasMotherData(AppProfile().Snapshot()))
            frame->statusBar()->clearMessage();
}

} // namespace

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
    case ID_TOOLS_DESIRABLE_WEIGHT:
    case ID_TOOLS_CALORIC_MOTHER:
    case ID_TOOLS_CALORIC_CHILD:
    case ID_OPTIONS_FAT_WARNING:
    case ID_TOOLS_WEIGHT_PLAN:
        return true;
    default:
        return false;
    }
}

void CAppDialogs::RunCalculator(unsigned id, QWidget* parent)
{
    switch (id) {
    case ID_TOOLS_DESIRABLE_WEIGHT:
        RunStored<CDesirableWeightDlg>(parent);
        break;
    case ID_TOOLS_CALORIC_MOTHER:
        if (RunStored<CMotherCaloricNeedDlg>(parent))
            RefreshOpenDays(parent);
        break;
    case ID_TOOLS_CALORIC_CHILD:
        RunStored<CChildCaloricNeedDlg>(parent);
        break;
    case ID_OPTIONS_FAT_WARNING:
        if (RunStored<CFatWarningDlg>(parent))
            RefreshOpenDays(parent);
        break;
    case ID_TOOLS_WEIGHT_PLAN:
        RunStored<CWeightControlPlanDlg>(parent); // the plan's result means nothing
        break;
    default:
        break;
    }
}

void CAppDialogs::ShowCaloricAnalysis(const CDayTotals& totals, QWidget* parent)
{
    CCaloricAnalysisDlg dialog(totals.m_dayTotal, parent);
    dialog.DoModal();
}

void CAppDialogs::ShowCaloricAnalysisOfDay(const std::string& dayPath, QWidget* parent)
{
    g_strGraphDayName = dayPath;
    CCaloricAnalysisDlg dialog(std::nullopt, parent);
    dialog.DoModal();
}

void CAppDialogs::ShowNutrientGraph(const CDayTotals& totals, QWidget* parent)
{
    CNutrientGraphDlg dialog(totals, parent);
    dialog.DoModal();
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
