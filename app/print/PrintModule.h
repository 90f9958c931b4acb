#pragma once

#include "controls/PrintService.h"
#include "output/AnalysisLayout.h"
#include "output/PrintHooks.h"

class CChartControl;
class QPrinter;
struct CDayReport;

// The print module's own face: the service the program uses, and what the tests reach besides. Only the
// module and the tests include this; the program sees IPrintService alone. Every call is virtual, so a test
// reaches the module that PrintService loaded and links none of its code.
class IPrintModule : public IPrintService
{
public:
    // The printer every print-out and Print Setup share; made on first use, it lives until the program
    // ends (it goes just before the QApplication does).
    virtual QPrinter& Printer() = 0;
    // One job of report on printer, with the wait cursor and, past half a second, a progress dialog with
    // Cancel over parent. A PDF is written to a file beside the chosen one and put in its place only when
    // complete, so a failure or a cancel leaves no partial PDF; a failure is reported naming the file.
    virtual CAnalysisResult PrintAnalysisReport(const CDayReport& report, QPrinter& printer,
                                                QWidget* parent) = 0;
    // graph on the upper half of a page of printer, in black and white when the printer prints grey. False
    // when the printer cannot be opened; nothing else is drawn then.
    virtual bool PrintChart(const CChartControl& graph, QPrinter& printer) = 0;

    virtual void SetPrintDialogHook(PrintDialogHook hook) = 0;
    virtual void SetFontDialogHook(FontDialogHook hook) = 0;
    virtual void SetPreviewDialogHook(PreviewDialogHook hook) = 0;
    virtual void SetGraphPrintDialogHook(GraphPrintDialogHook hook) = 0;
};
