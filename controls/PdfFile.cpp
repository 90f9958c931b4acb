/*
 * Runs a caller's drawing job on a PDF writer that fills a memory buffer, then hands the finished
 * bytes to the atomic file writer. The target is checked before the job runs, so a hopeless one
 * costs no drawing. Failures found here show a message and return Failed, while a job that returns
 * false ends in Stopped with no message from here.
 */
#include "controls/PdfFile.h"

#include "controls/MessageBox.h"
#include "controls/WaitCursor.h"
#include "core/AtomicFileWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

#include <cstring>
#include <string_view>

void ReportPdfNotWritten(QWidget* parent, const QString& path, const QString& why)
{
    // Both values go in with one arg call, so a "%2" inside the path is not taken for a
    // placeholder.
    VytMessageBox(parent,
                  QStringLiteral("Cannot write the PDF file %1: %2. Nothing was saved under that name.")
                      .arg(QDir::toNativeSeparators(path), why));
}

PdfWritten WritePdfFile(const CPdfPages& pages, const QString& title, const PdfJob& job, QWidget* parent)
{
    // Made absolute before the job runs, so a change of the current folder meanwhile cannot move
    // the target.
    const QString path = QFileInfo(pages.path).absoluteFilePath();
    const QFileInfo folder(QFileInfo(path).absolutePath());
    auto fail = [&](const QString& why) {
        ReportPdfNotWritten(parent, path, why);
        return PdfWritten::Failed;
    };
    // What is sure to fail is told before the pages are made; the writer has the last word.
    const QFileInfo target(path);
    if (!folder.isDir())
        return fail(QStringLiteral("its folder does not exist"));
    if (target.isDir())
        return fail(QStringLiteral("it is a folder, not a file"));
    if (target.exists() && !target.isWritable())
        return fail(QStringLiteral("the file is read-only"));
    if (!target.exists() && !folder.isWritable())
        return fail(QStringLiteral("its folder cannot be written"));

    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Resolution and layout must be set before the painter begins, as they fix the page size
        // in pixels that the job sees.
        writer.setResolution(pages.nResolution);
        writer.setPageLayout(pages.layout);
        writer.setCreator(VytAppTitle());
        writer.setTitle(title);
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(QStringLiteral("the PDF could not be started"));
        const bool bMade = job(painter, writer);
        // Ending the painter completes the document in the buffer, so it has to come before the
        // bytes are used.
        painter.end();
        if (!bMade)
            return PdfWritten::Stopped;
    }

    CWaitCursor wait;
    const CFileWriteResult written =
        WriteFileAtomically(QFile::encodeName(path).toStdString(),
                            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!written.Ok())
        return fail(QString::fromLocal8Bit(std::strerror(written.nError)));
    return PdfWritten::Written;
}
