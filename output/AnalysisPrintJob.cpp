#include "output/AnalysisPrintJob.h"

#include "controls/MessageBox.h"
#include "controls/PainterCanvas.h"
#include "controls/PdfFile.h"
#include "controls/WaitCursor.h"
#include "core/AtomicFileWriter.h"
#include "core/NumberText.h"
#include "core/Nutrients.h"
#include "core/PrintFont.h"
#include "core/StringTable.h"
#include "output/PreviewDialog.h"
#include "output/Printer.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScreen>

#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

PrintDialogHook& PrintHook()
{
    static PrintDialogHook hook;
    return hook;
}

FontDialogHook& FontHook()
{
    static FontDialogHook hook;
    return hook;
}

PreviewDialogHook& PreviewHook()
{
    static PreviewDialogHook hook;
    return hook;
}

QString Text(unsigned id)
{
    return QString::fromStdString(LoadString(id).value_or(std::string()));
}

// The PDF a day goes to when nothing else was chosen: its title's name with ".pdf", in the current folder.
QString ProposedPdfName(const CDayReport& report)
{
    QString base = QFileInfo(QString::fromStdString(report.strDayTitle)).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("analysis");
    return QDir::current().absoluteFilePath(base + QStringLiteral(".pdf"));
}

// With no printer installed at all the PDF printer is the printer; returns whether that is so.
bool UsePdfWithoutPrinter(QPrinter& printer, const CDayReport& report)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    if (printer.outputFileName().isEmpty())
        printer.setOutputFileName(ProposedPdfName(report));
    return true;
}

bool IsPdfFile(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

// Runs the job on a painter already active on device, with the wait cursor and the progress dialog; only
// the pages of range go to device.
CAnalysisResult RunJob(const CDayReport& report, QPainter& painter, QPagedPaintDevice& device,
                       QWidget* parent, const CPageRange& range = {})
{
    CWaitCursor wait;
    CPainterCanvas canvas(painter, &device);
    QProgressDialog progress(QStringLiteral("Printing the nutritional analysis ..."),
                             QStringLiteral("Cancel"), 0, std::max(1, report.GetEntryCount()), parent);
    progress.setWindowTitle(VytAppTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setAutoReset(false);
    progress.setValue(0);
    const CAnalysisResult result = PrintAnalysis(
        report, canvas, ThePrintFont(),
        [&](const CAnalysisProgress& p) {
            progress.setLabelText(
                QStringLiteral("Printing the nutritional analysis: page %1 ...").arg(p.nPagesDone + 1));
            progress.setValue(p.nEntriesDone);
            return !progress.wasCanceled();
        },
        range);
    progress.reset();
    return result;
}

// A job that ended normally but printed none of the pages chosen: their range begins after its last page.
bool NothingInRange(const CAnalysisResult& result)
{
    return result.nPagesPrinted == 0 &&
           (result.end == CAnalysisResult::EEnd::Finished || result.end == CAnalysisResult::EEnd::Cut);
}

void ReportNothingInRange(const CAnalysisResult& result, const CPageRange& range, bool bPdf, QWidget* parent)
{
    VytMessageBox(parent,
                  QStringLiteral("Nothing was printed: the analysis has %1, and the pages chosen begin "
                                 "at page %2.%3")
                      .arg(PageCountText(result.nPages))
                      .arg(range.nFirst)
                      .arg(bPdf ? QStringLiteral(" No PDF file was written.") : QString()));
}

void ReportCut(const CAnalysisResult& result, QWidget* parent)
{
    if (result.end != CAnalysisResult::EEnd::Cut)
        return;
    VytMessageBox(
        parent,
        QStringLiteral("The analysis ends on page %1: a line of it is taller than a whole page, so it was "
                       "cut there and nothing after it was printed. Choose a smaller printer font or a "
                       "larger paper size.")
            .arg(result.nPages));
}

// Writes the job's pages of range as a PDF to printer's output file, whole or not at all
// (controls/PdfFile.h); a PDF without pages is not written.
CAnalysisResult WritePdf(const CDayReport& report, const QPrinter& printer, const CPageRange& range,
                         QWidget* parent)
{
    CAnalysisResult result;
    const PdfWritten written = WritePdfFile(
        PdfPagesOf(printer), QString::fromStdString(report.strTitle),
        [&](QPainter& painter, QPagedPaintDevice& pages) {
            result = RunJob(report, painter, pages, parent, range);
            if (result.end == CAnalysisResult::EEnd::DeviceFailed)
                ReportPdfNotWritten(parent, QFileInfo(printer.outputFileName()).absoluteFilePath(),
                                    QStringLiteral("the PDF could not take page %1").arg(result.nPages + 1));
            return result.end != CAnalysisResult::EEnd::Cancelled &&
                   result.end != CAnalysisResult::EEnd::DeviceFailed && !NothingInRange(result);
        },
        parent);
    if (written == PdfWritten::Failed)
        result.end = CAnalysisResult::EEnd::DeviceFailed;
    return result;
}

// The preview asks for the pages on its own device; the same device's Print button asks for them on the
// printer. Each request is a whole job from a fresh start.
void PaintRequested(const CDayReport& report, QPrinter& printer, QWidget* parent)
{
    if (printer.paintEngine() == nullptr || printer.paintEngine()->type() != QPaintEngine::Picture) {
        ReportCut(PrintAnalysisReport(report, printer, parent), parent);
        return;
    }
    QPainter painter(&printer);
    if (painter.isActive())
        RunJob(report, painter, printer, parent);
}

// A LOGFONT-like description of a font the font dialog gave, its height in screen pixels, scaled to the
// printer's pixels.
CFontDesc ChosenDesc(const QFont& font, const QPrinter& printer)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int nScreenX = screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchX())) : 96;
    const int nScreenY = screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
    CFontDesc desc;
    // The dialog gives the size in points; on the screen that is a character height of that many pixels.
    desc.lfHeight = font.pixelSize() > 0
                        ? -font.pixelSize()
                        : -static_cast<std::int32_t>(std::lround(font.pointSizeF() * nScreenY / 72.0));
    desc.lfWidth = 0;
    desc.lfWeight = static_cast<std::int32_t>(font.weight());
    desc.lfItalic = font.italic() ? 1 : 0;
    desc.lfPitchAndFamily = CPainterCanvas::PitchAndFamilyOf(font);
    desc.lfFaceName = font.family().toStdString();
    return ScalePrinterFont(desc, printer.logicalDpiX(), printer.logicalDpiY(), nScreenX, nScreenY);
}

} // namespace

void SetPrintDialogHook(PrintDialogHook hook)
{
    PrintHook() = std::move(hook);
}

void SetFontDialogHook(FontDialogHook hook)
{
    FontHook() = std::move(hook);
}

void SetPreviewDialogHook(PreviewDialogHook hook)
{
    PreviewHook() = std::move(hook);
}

CAnalysisResult PrintAnalysisReport(const CDayReport& report, QPrinter& printer, QWidget* parent)
{
    const CPageRange range = PagesChosen(printer);
    if (IsPdfFile(printer)) {
        const CAnalysisResult result = WritePdf(report, printer, range, parent);
        if (NothingInRange(result))
            ReportNothingInRange(result, range, true, parent);
        return result;
    }
    CAnalysisResult failed;
    failed.end = CAnalysisResult::EEnd::DeviceFailed;
    QPainter painter;
    if (!painter.begin(&printer)) {
        VytMessageBox(parent, QStringLiteral("Cannot print on %1.")
                                  .arg(printer.printerName().isEmpty() ? QStringLiteral("the printer")
                                                                       : printer.printerName()));
        return failed;
    }
    const CAnalysisResult result = RunJob(report, painter, printer, parent, range);
    if (result.end == CAnalysisResult::EEnd::Cancelled || NothingInRange(result))
        printer.abort();
    painter.end();
    if (NothingInRange(result))
        ReportNothingInRange(result, range, false, parent);
    if (result.end == CAnalysisResult::EEnd::DeviceFailed)
        VytMessageBox(
            parent,
            QStringLiteral("Printing stopped: the printer did not take page %1.").arg(result.nPages + 1));
    return result;
}

void AskAndPrintAnalysis(const CDayReport& report, QWidget* parent)
{
    QPrinter& printer = VytPrinter();
    const QString title =
        UsePdfWithoutPrinter(printer, report)
            ? QStringLiteral("Print - no printer is installed: the analysis is saved as a PDF file")
            : QStringLiteral("Print");
    bool bAccepted = false;
    if (PrintHook()) {
        bAccepted = PrintHook()(printer, title);
    } else {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(title);
        // The pages of "Pages from ... to ..." come to the job through the printer; without this option the
        // dialog still shows them, but leaves them to the print system, which a PDF file never sees.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        bAccepted = dialog.exec() == QDialog::Accepted;
    }
    if (bAccepted)
        ReportCut(PrintAnalysisReport(report, printer, parent), parent);
    ChooseAllPages(printer);
}

void PreviewAnalysisReport(const CDayReport& report, int nPagesSideBySide, QWidget* parent)
{
    QPrinter& printer = VytPrinter();
    UsePdfWithoutPrinter(printer, report);
    CPreviewDialog dialog(printer, nPagesSideBySide, parent);
    dialog.SetPrintHandler([&] { AskAndPrintAnalysis(report, &dialog); });
    QObject::connect(&dialog, &CPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter* pPrinter) { PaintRequested(report, *pPrinter, &dialog); });
    if (PreviewHook())
        PreviewHook()(dialog);
    else
        dialog.exec();
}

void ChoosePrinterFontFor(QWidget* parent)
{
    QPrinter& printer = VytPrinter();
    {
        CWaitCursor wait;
        const QString name = printer.printerName();
        if (printer.outputFormat() == QPrinter::NativeFormat && !name.isEmpty() &&
            QPrinterInfo::printerInfo(name).isNull()) {
            VytMessageBox(parent, Text(IDS_NO_PRINTER_DEFAULTS));
            return;
        }
        if (!printer.isValid() || printer.logicalDpiY() <= 0) {
            VytMessageBox(parent, Text(IDS_NO_PRINTER_DC));
            return;
        }
    }
    QFont font;
    bool bChosen = false;
    if (FontHook()) {
        bChosen = FontHook()(font);
    } else {
        font = QFontDialog::getFont(&bChosen, QFont(), parent, QStringLiteral("Choose Printer Font"));
    }
    if (bChosen)
        ThePrintFont().Choose(ChosenDesc(font, printer));
}
