// Print Plan of the weight control plan dialog: the system's default printer, or a PDF when there is none.
// The print module (controls/PrintService.h) does the printing.
#include "calc/WeightControlPlanDlg.h"

#include "calc/WeightPlanLayout.h"
#include "controls/MessageBox.h"
#include "controls/PainterCanvas.h"
#include "controls/PrintService.h"
#include "controls/WaitCursor.h"
#include "core/PrintFont.h"

#include <QDir>
#include <QFileDialog>
#include <QPainter>

namespace {

// The path chooser used when the dialog has no other one set; an empty result means the user
// cancelled.
QString AskPdfPath(QWidget* parent, const QString& suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save Plan as PDF"), suggested,
                                        QStringLiteral("PDF files (*.pdf)"));
}

} // namespace

// Tries the default printer first. Having no printer and failing to print both lead to the PDF
// offer and differ only in the reason shown; without a print service nothing happens.
void CWeightControlPlanDlg::OnPrintPlan()
{
    IPrintService* service = PrintService(this);
    if (!service)
        return;
    QString printerName;
    switch (service->PrintOnDefaultPrinter(
        QStringLiteral("WCP"),
        [this](QPainter& painter, QPagedPaintDevice& pages) { return PrintPlanOn(painter, pages); },
        printerName)) {
    case IPrintService::EPrinted::Printed:
        return;
    case IPrintService::EPrinted::NoDefaultPrinter:
        SavePlanAsPdf(QStringLiteral("No default printer is set up, so the plan cannot be printed."));
        return;
    case IPrintService::EPrinted::Failed:
        SavePlanAsPdf(QStringLiteral("The plan could not be printed on %1.").arg(printerName));
        return;
    }
}

// Shared by the printer and the PDF route, so both give the same pages. False means that a further
// page was refused.
bool CWeightControlPlanDlg::PrintPlanOn(QPainter& painter, QPagedPaintDevice& pages)
{
    // The days are read again now, so the rows show the files as they are.
    const CWeightPlanReport report = MakeWeightPlanReport(m_plan);
    CPainterCanvas canvas(painter, &pages);
    const std::optional<CFontDesc>& font = ThePrintFont().GetBase();
    // The pointer refers into the optional above and is needed only during this call; null leaves
    // the canvas's default font.
    return PrintWeightPlan(canvas, report, font ? &*font : nullptr);
}

void CWeightControlPlanDlg::SavePlanAsPdf(const QString& reason)
{
    if (VytMessageBox(this, reason + QStringLiteral("\nDo you want to save the plan as a PDF file instead?"),
                      MbIcon::Question, MbButtons::YesNo) != MbResult::Yes)
        return;
    // A chooser set in m_choosePdfPath takes the place of the file dialog. The conditional yields
    // a temporary, which the const reference keeps alive to the end of the function.
    const PathChooser& choose = m_choosePdfPath ? m_choosePdfPath : PathChooser(AskPdfPath);
    const QString path = choose(this, QDir::current().filePath(QStringLiteral("plan.pdf")));
    if (path.isEmpty())
        return;
    IPrintService* service = PrintService(this);
    if (!service)
        return;
    // Created after the questions to the user, so the wait cursor covers only the writing.
    const CWaitCursor wait;
    service->WritePdf(
        path, QStringLiteral("WCP"),
        [this, &path](QPainter& painter, QPagedPaintDevice& pages) {
            if (PrintPlanOn(painter, pages))
                return true;
            // Reported here because only this callback knows that a refused page was the cause. It
            // holds path by reference, so it must not run after this function has returned.
            ReportPdfNotWritten(this, path, QStringLiteral("the PDF could not take another page"));
            return false;
        },
        this);
}
