#pragma once

#include "controls/PdfFile.h"

#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <optional>

class CChartControl;
class QWidget;
struct CDayReport;

// Everything the program prints goes through this interface. Its code (the printer, the print and page setup
// dialogs, the preview) lives in the print module, a library of its own that links Qt's print support and is
// loaded on the first use of printing, so a start that prints nothing never loads it.
class IPrintService
{
public:
    // Where a print on the system's default printer ended.
    enum class EPrinted
    {
        Printed,
        NoDefaultPrinter,
        Failed, // the printer could not be used; printerName says which
    };

    virtual ~IPrintService() = default;

    // File Print of a day: the print dialog on the program's printer (saying so when the system has no
    // printer and the analysis goes to a PDF file), then the job.
    virtual void PrintAnalysis(const CDayReport& report, QWidget* parent) = 0;
    // File Print Preview: the pages as the program's printer would print them, nPagesSideBySide from page 1;
    // its Print button prints as PrintAnalysis does.
    virtual void PreviewAnalysis(const CDayReport& report, int nPagesSideBySide, QWidget* parent) = 0;
    // Options Choose Printer Font: a confirmed font, scaled from screen to printer pixels, becomes the base
    // font of every print-out for the rest of the run.
    virtual void ChoosePrinterFont(QWidget* parent) = 0;
    // File Print Setup: the print dialog that sets up the program's printer without printing.
    virtual void PrintSetup(QWidget* parent) = 0;
    // The page layout of the program's printer.
    virtual QPageLayout PageLayout() = 0;
    // The graph's Print: the print dialog on the program's printer, then graph on the upper half of a page
    // (a PDF titled title when the printer prints to a file).
    virtual void PrintGraph(const CChartControl& graph, const QString& title, QWidget* parent) = 0;
    // job on the system's default printer at high resolution, its document named docName, with the wait
    // cursor.
    virtual EPrinted PrintOnDefaultPrinter(const QString& docName, const PdfJob& job,
                                           QString& printerName) = 0;
    // job as a PDF at path, titled title, with the page setup of a new high-resolution PDF printer
    // (controls/PdfFile.h).
    virtual PdfWritten WritePdf(const QString& path, const QString& title, const PdfJob& job,
                                QWidget* parent) = 0;
};

// The print module, loaded on first use from beside the executable, or nullptr after a message over parent
// that says printing is not available and why. It stays loaded until the program ends.
IPrintService* PrintService(QWidget* parent);
// The same without the message: nullptr with the message's text in message.
IPrintService* PrintService(QString& message);

// The steps of loading, for tests.
// The places the module is taken from, first to last, for the executable at exePath: beside it, then the
// program's folder under lib/ of an install (bin/vyt, lib/quorvanta-gravidel/).
QStringList PrintModulePlaces(const QString& exePath);
// The module at path, when it is a print module of this very build; else nullptr, with the reason in error.
IPrintService* LoadPrintModule(const QString& path, QString& error);
// The same for the build marked build (a module of another build refuses).
IPrintService* LoadPrintModuleOfBuild(const QString& path, const char* build, QString& error);
// The first module of places that loads; else nullptr, with the message for the user in message.
IPrintService* LoadFirstPrintModule(const QStringList& places, QString& message);
// Makes PrintService load from places only, each time it is called (tests); nothing restores the places
// beside the executable and the module loaded from there.
void SetPrintModulePlaces(std::optional<QStringList> places);
