/*
 * Holds the one printer that print jobs share and reads its settings in the forms the printing
 * code needs. PagesChosen must run before ChooseAllPages, which wipes the range.
 */
#include "output/Printer.h"

#include <QCoreApplication>
#include <QPageRanges>
#include <QPrinter>
#include <QString>

#include <algorithm>

#include <memory>

namespace {

// A function of its own, so that VytPrinter and the clean-up routine reach the same slot.
std::unique_ptr<QPrinter>& PrinterSlot()
{
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

} // namespace

QPrinter& VytPrinter()
{
    std::unique_ptr<QPrinter>& printer = PrinterSlot();
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The printer talks to the print system; it goes before the application object does.
        qAddPostRoutine([] { PrinterSlot().reset(); });
    }
    return *printer;
}

CPdfPages PdfPagesOf(const QPrinter& printer)
{
    return {printer.outputFileName(), printer.resolution(), printer.pageLayout()};
}

CPageRange PagesChosen(const QPrinter& printer)
{
    // A default CPageRange stands for all pages.
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() < 1)
        return {};
    // An end before the start is raised to it: 3 to 0 becomes 3 to 3.
    return {printer.fromPage(), std::max(printer.fromPage(), printer.toPage())};
}

void ChooseAllPages(QPrinter& printer)
{
    printer.setPrintRange(QPrinter::AllPages);
    // The page numbers are cleared as well as the mode, so none of the last job's remain.
    printer.setPageRanges(QPageRanges());
}

QString PageCountText(int nPages)
{
    return nPages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(nPages);
}
