/*
 * Turns reported days into text, CSV, JSON or a PDF, returned as the bytes of the finished
 * document. RenderReport picks the form; the PDF is drawn in memory by PrintAnalysis, one day
 * after another, on the page layout the caller passes. The PDF branch here is the one that sets
 * error, and it then returns no value.
 */
#include "output/ReportExport.h"

#include "controls/PainterCanvas.h"
#include "core/PrintFont.h"
#include "output/AnalysisLayout.h"

#include <QBuffer>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace {

// The program's printer: 1200 dots per inch, margins of 10 points (Qt's default page layout).
constexpr int PDF_RESOLUTION = 1200;
constexpr qreal PDF_MARGIN_POINTS = 10;

std::optional<std::string> RenderPdf(const std::vector<CReportedDay>& days, const QPageLayout& layout,
                                     std::string& error)
{
    // Declared outside the block, so that the painter, writer and buffer are gone, in that order,
    // before the bytes are returned.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Resolution and layout are set before the painter begins, because beginning opens the
        // first page with them.
        writer.setResolution(PDF_RESOLUTION);
        writer.setPageLayout(layout);
        writer.setCreator(QStringLiteral("Quorvanta Gravidel"));
        // The title Print gives its PDF: the print-out's own heading.
        writer.setTitle(QString::fromStdString(days.empty() ? std::string(ANALYSIS_TITLE)
                                                            : days.front().report.strTitle));
        QPainter painter;
        if (!painter.begin(&writer)) {
            error = "cannot draw the PDF's pages";
            return std::nullopt;
        }
        CPainterCanvas canvas(painter, &writer);
        // A font of its own, so the pages do not depend on a font chosen for printing in this run.
        CPrintFont font;
        for (std::size_t i = 0; i < days.size(); ++i) {
            // The first day uses the page that begin opened, so three days call NewPage twice
            // here. An empty list draws nothing.
            if (i > 0 && !canvas.NewPage()) {
                error = "cannot start a page of the PDF";
                return std::nullopt;
            }
            const CAnalysisResult result = PrintAnalysis(days[i].report, canvas, font);
            if (result.end == CAnalysisResult::EEnd::DeviceFailed) {
                error = "cannot start a page of the PDF";
                return std::nullopt;
            }
        }
        // Ending the painter completes the document, so a failure here must not return the bytes
        // written so far.
        if (!painter.end()) {
            error = "cannot finish the PDF";
            return std::nullopt;
        }
    }
    // The string carries binary data, zero bytes included; its length counts, not a terminator.
    return bytes.toStdString();
}

} // namespace

QPageLayout ReportPageLayout(QPageSize::PageSizeId paper)
{
    // The margins are in points, 72 to the inch: 10 points are about 167 dots at 1200 dots per
    // inch.
    return QPageLayout(QPageSize(paper), QPageLayout::Portrait,
                       QMarginsF(PDF_MARGIN_POINTS, PDF_MARGIN_POINTS, PDF_MARGIN_POINTS, PDF_MARGIN_POINTS),
                       QPageLayout::Point);
}

QPageSize::PageSizeId DefaultReportPaper()
{
    // Only the US system selects Letter; the UK's imperial system is a separate value and gets A4.
    return QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4;
}

std::optional<std::string> RenderReport(const std::vector<CReportedDay>& days, const CReportTargets& targets,
                                        ReportFormat format, const QPageLayout& layout, std::string& error)
{
    switch (format) {
    case ReportFormat::Text:
        return FormatReportText(days, targets);
    case ReportFormat::Csv:
        return FormatReportCsv(days);
    case ReportFormat::Json:
        return FormatReportJson(days, targets);
    case ReportFormat::Pdf:
        // Leaves the switch for the PDF call below, which a format without a case would reach too.
        // The targets are not used for a PDF.
        break;
    }
    return RenderPdf(days, layout, error);
}
