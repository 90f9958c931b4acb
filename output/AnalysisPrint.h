#pragma once

#include "core/DayReport.h"

struct CDayTotals;
class CVytDoc;
class QWidget;

// The printed nutritional analysis of a day window: Print, Print Preview and Choose Printer Font, done by
// the print module (controls/PrintService.h). Every call is modal over parent and reports its own failures
// in the program's message boxes, a print module that cannot be loaded included.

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
