#pragma once

#include <QPageLayout>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QWidget;

// A print job drawn on a PDF's painter: true when its pages were made, false when it stopped (cancelled, or
// a failure it reported itself); nothing is written then.
using PdfJob = std::function<bool(QPainter& painter, QPagedPaintDevice& pages)>;

enum class PdfWritten
{
    Written, // the whole PDF is in place under its name
    Stopped, // the job returned false
    Failed,  // the file could not be written; the message said why
};

// Where a PDF goes and how its pages are set up: what a printer that prints to a file has (the print module
// takes them from its printer).
struct CPdfPages
{
    QString path;
    int nResolution = 0; // pixels per inch
    QPageLayout layout;
};

// Writes a job as a PDF to pages.path with the resolution and page layout of pages, titled title: the pages
// go to memory first, then through the program's one file writer, so no partial PDF is ever left under the
// name and an old file keeps its bytes on any failure. A target that is sure to fail is told before the pages
// are made. Every failure shows "Cannot write the PDF file ..." over parent.
PdfWritten WritePdfFile(const CPdfPages& pages, const QString& title, const PdfJob& job, QWidget* parent);

// The message of a PDF that was not written (why: a short reason), for a job that finds a fault of its own.
void ReportPdfNotWritten(QWidget* parent, const QString& path, const QString& why);
