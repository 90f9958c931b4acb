#include "app/AppDialogs.h"

#include "app/AboutDlg.h"
#include "core/CommandIds.h"

// Each entry below that opens nothing yet is filled by the issue that builds its window; until then
// HasDialog answers false for its command, so no menu item leads to it.

bool CAppDialogs::HasDialog(unsigned id) const
{
    switch (id) {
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
    (void)doc;
    (void)totals;
    (void)parent;
}

void CAppDialogs::ChoosePrinterFont(QWidget* parent)
{
    (void)parent;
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
