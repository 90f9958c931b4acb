#pragma once

#include "core/DayReport.h"
#include "output/AnalysisLayout.h"

#include <QString>

#include <functional>

struct CDayTotals;
class CVytDoc;
class QFont;
class QPrinter;
class CPreviewDialog;
class QWidget;

// The printed nutritional analysis of a day window: Print, Print Preview and Choose Printer Font. Every
// call is modal over parent and reports its own failures in the program's message boxes.

// The report of doc with the totals its window shows, marked against the program's fat-warning level.
CDayReport AnalysisReportOf(const CVytDoc& doc, const CDayTotals& totals);

// Print: the print dialog on the program's printer (saying so when the system has no printer and the
// analysis goes to a PDF file), then the job.
void PrintAnalysisDay(const CVytDoc& doc, const CDayTotals& totals, QWidget* parent);
// Print Preview: the pages as the program's printer would print them, "PreviewPages" side by side from
// page 1 (2 unless the settings say 1 to 4); its Print button prints as Print does.
void PreviewAnalysisDay(const CVytDoc& doc, const CDayTotals& totals, QWidget* parent);
// Choose Printer Font: the font dialog; a confirmed font, scaled from screen to printer pixels, becomes the
// base font of every print-out for the rest of the run.
void ChooseAnalysisPrinterFont(QWidget* parent);

// One job of report on printer, with the wait cursor and, past half a second, a progress dialog with
// Cancel over parent. A PDF is written to a file beside the chosen one and put in its place only when
// complete, so a failure or a cancel leaves no partial PDF; a failure is reported naming the file.
CAnalysisResult PrintAnalysisReport(const CDayReport& report, QPrinter& printer, QWidget* parent);

// Replaces the print dialog (tests): the hook may set up printer and returns whether to print. An empty
// function restores the dialog.
using PrintDialogHook = std::function<bool(QPrinter& printer, const QString& title)>;
void SetPrintDialogHook(PrintDialogHook hook);
// Replaces the font dialog (tests): the hook returns whether a font was chosen, and the font in font. An
// empty function restores the dialog.
using FontDialogHook = std::function<bool(QFont& font)>;
void SetFontDialogHook(FontDialogHook hook);
// Replaces running the preview dialog (tests): the hook gets the dialog, set up and not yet shown. An empty
// function restores running it.
using PreviewDialogHook = std::function<void(CPreviewDialog& dialog)>;
void SetPreviewDialogHook(PreviewDialogHook hook);
