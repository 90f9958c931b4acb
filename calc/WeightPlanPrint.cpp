// Print Plan of the weight control plan dialog: the system's default printer, or a PDF when there is none.
#include "calc/WeightControlPlanDlg.h"

#include "calc/WeightPlanLayout.h"
#include "controls/MessageBox.h"
#include "controls/PainterCanvas.h"
#include "controls/PdfFile.h"
#include "controls/WaitCursor.h"
#include "core/PrintFont.h"

#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

QString AskPdfPath(QWidget* parent, const QString& suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save Plan as PDF"), suggested,
                                        QStringLiteral("PDF files (*.pdf)"));
}

} // namespace

void CWeightControlPlanDlg::OnPrintPlan()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        SavePlanAsPdf(QStringLiteral("No default printer is set up, so the plan cannot be printed."));
        return;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("WCP"));
    if (!PrintPlanOnPrinter(printer))
        SavePlanAsPdf(QStringLiteral("The plan could not be printed on %1.").arg(info.printerName()));
}

bool CWeightControlPlanDlg::PrintPlanOn(QPainter& painter, QPagedPaintDevice& pages)
{
    // The days are read again now, so the rows show the files as they are.
    const CWeightPlanReport report = MakeWeightPlanReport(m_plan);
    CPainterCanvas canvas(painter, &pages);
    const std::optional<CFontDesc>& font = ThePrintFont().GetBase();
    return PrintWeightPlan(canvas, report, font ? &*font : nullptr);
}

bool CWeightControlPlanDlg::PrintPlanOnPrinter(QPrinter& printer)
{
    const CWaitCursor wait;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const bool bDrawn = PrintPlanOn(painter, printer);
    return painter.end() && bDrawn;
}

void CWeightControlPlanDlg::SavePlanAsPdf(const QString& reason)
{
    if (VytMessageBox(this, reason + QStringLiteral("\nDo you want to save the plan as a PDF file instead?"),
                      MbIcon::Question, MbButtons::YesNo) != MbResult::Yes)
        return;
    const PathChooser& choose = m_choosePdfPath ? m_choosePdfPath : PathChooser(AskPdfPath);
    const QString path = choose(this, QDir::current().filePath(QStringLiteral("plan.pdf")));
    if (path.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    const CWaitCursor wait;
    WritePdfFile(
        printer, QStringLiteral("WCP"),
        [this, &path](QPainter& painter, QPagedPaintDevice& pages) {
            if (PrintPlanOn(painter, pages))
                return true;
            ReportPdfNotWritten(this, path, QStringLiteral("the PDF could not take another page"));
            return false;
        },
        this);
}
