// The print module's entry point and its service: the one library of the program that links Qt's print
// support. The program loads it on the first use of printing (controls/PrintService.cpp); the program's own
// functions it calls are those the program exports for it (CMakeLists.txt).
#include "app/print/PrintModule.h"

#include "controls/PdfFile.h"
#include "controls/WaitCursor.h"
#include "output/AnalysisPrintJob.h"
#include "output/GraphPrint.h"
#include "output/Printer.h"

#include <QDialogButtonBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <cstring>

namespace {

class CPrintModule final : public IPrintModule
{
public:
    void PrintAnalysis(const CDayReport& report, QWidget* parent) override
    {
        AskAndPrintAnalysis(report, parent);
    }

    void PreviewAnalysis(const CDayReport& report, int nPagesSideBySide, QWidget* parent) override
    {
        PreviewAnalysisReport(report, nPagesSideBySide, parent);
    }

    void ChoosePrinterFont(QWidget* parent) override { ChoosePrinterFontFor(parent); }

    void PrintSetup(QWidget* parent) override
    {
        // The print dialog is the one that chooses the printer (its Properties give paper and orientation);
        // here it only sets up, so it offers no page range and its button says OK rather than Print.
        // Printing to a PDF file stays on offer, so a machine without printers still has one.
        QPrintDialog dialog(&VytPrinter(), parent);
        dialog.setWindowTitle(QStringLiteral("Print Setup"));
        dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintToFile);
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("OK"));
        dialog.exec();
    }

    QPageLayout PageLayout() override { return VytPrinter().pageLayout(); }

    void PrintGraph(const CChartControl& graph, const QString& title, QWidget* parent) override
    {
        PrintGraphAsked(graph, title, parent);
    }

    EPrinted PrintOnDefaultPrinter(const QString& docName, const PdfJob& job, QString& printerName) override
    {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return EPrinted::NoDefaultPrinter;
        printerName = info.printerName();
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setDocName(docName);
        const CWaitCursor wait;
        QPainter painter;
        if (!painter.begin(&printer))
            return EPrinted::Failed;
        const bool bDrawn = job(painter, printer);
        return painter.end() && bDrawn ? EPrinted::Printed : EPrinted::Failed;
    }

    PdfWritten WritePdf(const QString& path, const QString& title, const PdfJob& job,
                        QWidget* parent) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return WritePdfFile(PdfPagesOf(printer), title, job, parent);
    }

    QPrinter& Printer() override { return VytPrinter(); }

    CAnalysisResult PrintAnalysisReport(const CDayReport& report, QPrinter& printer, QWidget* parent) override
    {
        return ::PrintAnalysisReport(report, printer, parent);
    }

    bool PrintChart(const CChartControl& graph, QPrinter& printer) override
    {
        return PrintChartOn(graph, printer);
    }

    void SetPrintDialogHook(PrintDialogHook hook) override { ::SetPrintDialogHook(std::move(hook)); }
    void SetFontDialogHook(FontDialogHook hook) override { ::SetFontDialogHook(std::move(hook)); }
    void SetPreviewDialogHook(PreviewDialogHook hook) override { ::SetPreviewDialogHook(std::move(hook)); }
    void SetGraphPrintDialogHook(GraphPrintDialogHook hook) override
    {
        ::SetGraphPrintDialogHook(std::move(hook));
    }
};

} // namespace

// The program hands over the mark of its build; a module of another build refuses, as its code would not
// fit the program's.
extern "C" Q_DECL_EXPORT IPrintService* GravidelPrintModuleEntry(const char* build)
{
    if (build == nullptr || std::strcmp(build, GRAVIDEL_PRINT_MODULE_BUILD) != 0)
        return nullptr;
    static CPrintModule module;
    return &module;
}
