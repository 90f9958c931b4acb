#include "output/GraphPrint.h"

#include "controls/ChartControl.h"
#include "controls/MessageBox.h"
#include "controls/PdfFile.h"
#include "core/StringTable.h"
#include "output/Printer.h"

#include <QDir>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

GraphPrintDialogHook& PrintHook()
{
    static GraphPrintDialogHook hook;
    return hook;
}

// Asks where to print: the print dialog over the program's printer. Without any printer on the machine
// the graph goes to a PDF named after its title in the current folder, so that it never lands by chance
// in a file an earlier print chose.
bool AskForPrinter(QPrinter& printer, const QString& title, QWidget* parent)
{
    const bool bNoPrinter = QPrinterInfo::availablePrinters().isEmpty();
    if (bNoPrinter) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir::current().absoluteFilePath(title + QStringLiteral(".pdf")));
    }
    if (PrintHook())
        return PrintHook()(printer, parent);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(
        bNoPrinter ? QStringLiteral("Print - no printer is installed: the graph is saved as a PDF file")
                   : QStringLiteral("Print"));
    // The graph is one page; the dialog shows "Pages from ... to ..." whatever it is told, and with this
    // option the pages chosen come back here instead of going to the print system alone.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}

void PrintPdf(const CChartControl& graph, const QString& title, const QPrinter& printer, QWidget* parent)
{
    const bool bGrey = printer.colorMode() == QPrinter::GrayScale;
    WritePdfFile(
        PdfPagesOf(printer), title,
        [&](QPainter& painter, QPagedPaintDevice& pages) {
            graph.PaintPage(painter, pages.pageLayout().paintRectPixels(printer.resolution()), bGrey);
            return true;
        },
        parent);
}

} // namespace

void SetGraphPrintDialogHook(GraphPrintDialogHook hook)
{
    PrintHook() = std::move(hook);
}

bool PrintChartOn(const CChartControl& graph, QPrinter& printer)
{
    QPainter p;
    if (!p.begin(&printer))
        return false;
    graph.PaintPage(p, printer.pageLayout().paintRectPixels(printer.resolution()),
                    printer.colorMode() == QPrinter::GrayScale);
    return p.end();
}

void PrintGraphAsked(const CChartControl& graph, const QString& title, QWidget* parent)
{
    QPrinter& printer = VytPrinter();
    const bool bAccepted = AskForPrinter(printer, title, parent);
    const CPageRange range = PagesChosen(printer);
    ChooseAllPages(printer);
    if (!bAccepted)
        return;
    if (!range.Contains(1)) {
        const bool bPdf = printer.outputFormat() == QPrinter::PdfFormat;
        VytMessageBox(parent,
                      QStringLiteral("Nothing was printed: the graph is one page, and the pages chosen "
                                     "begin at page %1.%2")
                          .arg(range.nFirst)
                          .arg(bPdf ? QStringLiteral(" No PDF file was written.") : QString()));
        return;
    }
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        PrintPdf(graph, title, printer, parent);
        return;
    }
    if (!PrintChartOn(graph, printer))
        VytMessageBox(parent, QString::fromStdString(LoadString(IDS_NO_PRINTER_DC).value_or(std::string())));
}
