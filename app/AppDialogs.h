#pragma once

#include "controls/DialogServices.h"

// The program's own dialogs behind IDialogServices: the application includes the calculators, the
// print-outs and the graphs, so it is the one place that ties a command to its window.
class CAppDialogs final : public IDialogServices
{
public:
    bool HasDialog(unsigned id) const override;
    void RunCalculator(unsigned id, QWidget* parent) override;
    void ShowCaloricAnalysis(const CDayTotals& totals, QWidget* parent) override;
    void ShowCaloricAnalysisOfDay(const std::string& dayPath, QWidget* parent) override;
    void ShowNutrientGraph(const CDayTotals& totals, QWidget* parent) override;
    void PrintDay(const CVytDoc& doc, const CDayTotals& totals, QWidget* parent) override;
    void PreviewDay(const CVytDoc& doc, const CDayTotals& totals, QWidget* parent) override;
    void ChoosePrinterFont(QWidget* parent) override;
    void ShowAbout(QWidget* parent) override;
};

// Registers the program's dialogs for the window folders below the application; again is harmless. The
// application object does it as it is made; the widget tests' main does it too.
void InstallAppDialogs();
