#pragma once

// Part of the print module (app/print/PrintModule.h): the printing of the nutritional analysis.

#include "output/AnalysisLayout.h"
#include "output/PrintHooks.h"

class QPrinter;
class QWidget;
struct CDayReport;

// Print: the print dialog on the program's printer, then the job of report.
void AskAndPrintAnalysis(const CDayReport& report, QWidget* parent);
// Print Preview of report, nPagesSideBySide pages side by side.
void PreviewAnalysisReport(const CDayReport& report, int nPagesSideBySide, QWidget* parent);
// Choose Printer Font.
void ChoosePrinterFontFor(QWidget* parent);

// One job of report on printer (IPrintModule::PrintAnalysisReport).
CAnalysisResult PrintAnalysisReport(const CDayReport& report, QPrinter& printer, QWidget* parent);

void SetPrintDialogHook(PrintDialogHook hook);
void SetFontDialogHook(FontDialogHook hook);
void SetPreviewDialogHook(PreviewDialogHook hook);
