#include "output/Printer.h"

#include <QCoreApplication>
#include <QPrinter>

#include <memory>

namespace {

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
