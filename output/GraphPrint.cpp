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
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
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
    if (!AskForPrinter(printer, title, parent))
        return;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        PrintPdf(graph, title, printer, parent);
        return;
    }
    if (!PrintChartOn(graph, printer))
        VytMessageBox(parent, QString::fromStdString(LoadString(IDS_NO_PRINTER_DC).value_or(std::string())));
}
