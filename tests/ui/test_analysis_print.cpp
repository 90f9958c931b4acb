// The analysis printed to PDF, as Print does it through the print dialog's PDF printer, read back with
// poppler's pdftotext and pdfinfo; the preview; the printer font command.
#include "controls/MessageBox.h"
#include "core/DayTotals.h"
#include "core/PrintFont.h"
#include "core/ProfileFile.h"
#include "core/SettingsKeys.h"
#include "core/VytDoc.h"
#include "output/AnalysisPrint.h"
#include "output/PreviewDialog.h"
#include "print_module.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QString RunTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPages(const QString& path)
{
    const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
    for (const QString& line : info.split('\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

class AnalysisPrint : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previousProfile = AppProfile().GetPath();
        SetAppProfilePath(m_dir.filePath(QStringLiteral("VYT.INI")).toStdString());
        SetMessageBoxHook([this](const QString& text, MbIcon, MbButtons) {
            m_messages.push_back(text);
            return MbResult::Ok;
        });
        SetFatWarning(30);
        ThePrintFont().Reset();
        m_doc.OnNewDocument();
        m_doc.SetTitle("monday.qdy");
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setPageSize(QPageSize(QPageSize::Letter));
    }
    void TearDown() override
    {
        SetMessageBoxHook({});
        PrintModule().SetPrintDialogHook({});
        PrintModule().SetPreviewDialogHook({});
        PrintModule().SetFontDialogHook({});
        ThePrintFont().Reset();
        SetAppProfilePath(m_previousProfile);
    }

    void Add(int meal, std::uint16_t food, float servings, int count = 1)
    {
        for (int i = 0; i < count; ++i)
            m_doc.m_meal[static_cast<std::size_t>(meal)].Add(std::make_unique<CFood>(food, servings));
    }
    CDayReport Report() const { return AnalysisReportOf(m_doc, CDayTotals::Of(m_doc.m_meal)); }
    QString Pdf(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
    std::filesystem::path m_previousProfile;
    std::vector<QString> m_messages;
    CVytDoc m_doc;
    QPrinter m_printer{QPrinter::HighResolution};
};

TEST_F(AnalysisPrint, PdfHoldsTheTextAndThePagesOfTheJob)
{
    Add(0, 164, 2.0f); // "Eggs, cooked, fried (1 egg)", marked at 30 percent
    Add(0, 42, 0.5f);
    struct Case
    {
        bool bLong;
        int nMinPages;
    };
    for (const Case c : {Case{false, 1}, Case{true, 2}}) {
        SCOPED_TRACE(c.bLong);
        if (!c.bLong)
            m_doc.m_meal[4].RemoveAll();
        else
            Add(4, 0, 1.0f, 80); // enough for a second page
        const QString path = Pdf(c.bLong ? "long.pdf" : "short.pdf");
        m_printer.setOutputFileName(path);
        const CDayReport report = Report();
        const CAnalysisResult result = PrintModule().PrintAnalysisReport(report, m_printer, nullptr);
        ASSERT_EQ(result.end, CAnalysisResult::EEnd::Finished);
        EXPECT_GE(result.nPages, c.nMinPages);
        EXPECT_EQ(PdfPages(path), result.nPages);
        const QString text =
            RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        for (const char* expected :
             {"NUTRITIONAL", "ANALYSIS", "File name: monday.qdy", "BREAKFAST", "Food Name",
              "Eggs, cooked, fried", "[2 servings]", "Calories from fat:", "TOTAL FOR DAY",
              "Percentage of calories from fat:", "* Food item has more than 30% of its calories from fat."})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                    << text.left(3000).toStdString();
        EXPECT_EQ(text.count(QStringLiteral("DINNER")), c.bLong ? 1 : 0) << "the heading is not repeated";
        EXPECT_EQ(text.count(QStringLiteral("File name: monday.qdy")), result.nPages)
            << "a header on every page";
        EXPECT_TRUE(m_messages.empty());
    }
    // Nothing but the two PDFs (and the settings folder's file, if any) is left in the folder.
    EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files),
              QStringList({QStringLiteral("long.pdf"), QStringLiteral("short.pdf")}));
}

// A file that cannot be written is named in a message, and no partial PDF takes its name; a PDF that was
// there before stays as it was.
TEST_F(AnalysisPrint, PdfThatCannotBeWrittenLeavesNothingBehind)
{
    Add(2, 164, 1.0f, 40);
    const QString existing = Pdf("kept.pdf");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old bytes");
    }
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.pdf")));
    struct Case
    {
        const char* what;
        QString path;
        const char* cause;
    };
    const Case cases[] = {
        {"missing folder", m_dir.filePath(QStringLiteral("no/such/day.pdf")), "does not exist"},
        {"a folder", Pdf("folder.pdf"), "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        m_printer.setOutputFileName(c.path);
        EXPECT_EQ(PrintModule().PrintAnalysisReport(Report(), m_printer, nullptr).end,
                  CAnalysisResult::EEnd::DeviceFailed);
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_TRUE(m_messages[0].contains(QDir::toNativeSeparators(c.path))) << m_messages[0].toStdString();
        EXPECT_TRUE(m_messages[0].contains(QString::fromLatin1(c.cause))) << m_messages[0].toStdString();
    }

    // A full disk: writes beyond a few kilobytes fail (for the superuser too).
    m_messages.clear();
    m_printer.setOutputFileName(existing);
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const CAnalysisResult result = PrintModule().PrintAnalysisReport(Report(), m_printer, nullptr);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(result.end, CAnalysisResult::EEnd::DeviceFailed);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].contains(QDir::toNativeSeparators(existing))) << m_messages[0].toStdString();
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old bytes"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("kept.pdf")}))
        << "no temporary file is left";

    // A read-only folder (permissions do not bind the superuser, so only for an ordinary user).
    if (::geteuid() != 0) {
        m_messages.clear();
        const QString locked = m_dir.filePath(QStringLiteral("locked"));
        ASSERT_TRUE(QDir().mkdir(locked));
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        m_printer.setOutputFileName(locked + QStringLiteral("/day.pdf"));
        EXPECT_EQ(PrintModule().PrintAnalysisReport(Report(), m_printer, nullptr).end,
                  CAnalysisResult::EEnd::DeviceFailed);
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_TRUE(m_messages[0].contains(QStringLiteral("day.pdf")));
        EXPECT_TRUE(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QFile::setPermissions(locked,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// Print goes through the print dialog on the program's printer; with no printer installed the dialog says
// the analysis becomes a PDF and proposes the day's name for it. Cancel prints nothing.
TEST_F(AnalysisPrint, PrintCommandThroughTheDialog)
{
    Add(1, 164, 1.0f);
    QPrinter& printer = PrintModule().Printer();
    const QString previousName = printer.outputFileName();
    const QString previousDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    printer.setOutputFileName(QString());
    QString title;
    PrintModule().SetPrintDialogHook([&](QPrinter& p, const QString& t) {
        title = t;
        EXPECT_EQ(&p, &printer);
        return false;
    });
    PrintAnalysisDay(m_doc, CDayTotals::Of(m_doc.m_meal), nullptr);
    EXPECT_TRUE(QDir(m_dir.path()).entryList({QStringLiteral("*.pdf")}).isEmpty()) << "cancelled";
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        EXPECT_TRUE(title.contains(QStringLiteral("no printer"))) << title.toStdString();
        EXPECT_EQ(QFileInfo(printer.outputFileName()).fileName(), QStringLiteral("monday.pdf"));
    }

    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Pdf("chosen.pdf"));
    PrintModule().SetPrintDialogHook([](QPrinter&, const QString&) { return true; });
    PrintAnalysisDay(m_doc, CDayTotals::Of(m_doc.m_meal), nullptr);
    EXPECT_EQ(PdfPages(Pdf("chosen.pdf")), 1);
    // The title File Export and vyt-report give their PDFs too.
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {Pdf("chosen.pdf")})
                    .split(QLatin1Char('\n'))
                    .contains(QStringLiteral("Title:           NUTRITIONAL  ANALYSIS")));
    // The first job built the default print font.
    ASSERT_TRUE(ThePrintFont().GetBase().has_value());
    EXPECT_EQ(ThePrintFont().GetBase()->lfFaceName, "Times New Roman");
    EXPECT_FALSE(ThePrintFont().IsChosen());

    printer.setOutputFileName(previousName);
    QDir::setCurrent(previousDir);
}

// One page of a PDF: its text laid out, and its pixels at a low resolution.
struct PdfPage
{
    QString text;
    QImage pixels;
};

PdfPage PageOf(const QString& path, int nPage, const QTemporaryDir& scratch)
{
    const QString n = QString::number(nPage);
    const QString png = scratch.filePath(QStringLiteral("page"));
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-f"), n, QStringLiteral("-l"), n,
             QStringLiteral("-singlefile"), QStringLiteral("-png"), path, png});
    PdfPage page{RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), n,
                                                       QStringLiteral("-l"), n, path, QStringLiteral("-")}),
                 QImage(png + QStringLiteral(".png"))};
    QFile::remove(png + QStringLiteral(".png"));
    return page;
}

// "Pages from ... to ..." of the print dialog: Print gives exactly those pages of the whole job, as they are
// in it; a range past the end gives what exists of it, and one wholly past the end writes nothing and says
// so. Through the real dialog too, which hands the range to the job only when asked to; the next dialog
// offers all pages again.
TEST_F(AnalysisPrint, PrintGivesThePagesChosenInTheDialog)
{
    QPrinter& printer = PrintModule().Printer();
    const QPageLayout previousLayout = printer.pageLayout();
    const QString previousName = printer.outputFileName();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    struct Case
    {
        int nEntries; // a day of 3 pages, or of 1
        int nFirst;   // 0: all pages
        int nLast;
        std::vector<int> printed; // the pages of the whole job in the PDF; none: no PDF
    };
    const Case cases[] = {
        {100, 0, 0, {1, 2, 3}}, {100, 1, 1, {1}}, {100, 2, 2, {2}}, {100, 2, 3, {2, 3}},
        {100, 3, 9, {3}},       {100, 4, 5, {}},  {2, 1, 1, {1}},   {2, 2, 2, {}},
    };
    std::map<int, QString> wholeJob; // entries: the PDF of all pages
    for (const Case& c : cases) {
        const QString what =
            QStringLiteral("%1 entries, pages %2-%3").arg(c.nEntries).arg(c.nFirst).arg(c.nLast);
        SCOPED_TRACE(what.toStdString());
        m_doc.DeleteContents();
        Add(0, 164, 1.0f, c.nEntries);
        if (!wholeJob.count(c.nEntries)) {
            wholeJob[c.nEntries] = Pdf(c.nEntries == 2 ? "whole1.pdf" : "whole3.pdf");
            printer.setOutputFileName(wholeJob[c.nEntries]);
            PrintModule().SetPrintDialogHook([](QPrinter&, const QString&) { return true; });
            PrintAnalysisDay(m_doc, CDayTotals::Of(m_doc.m_meal), nullptr);
            ASSERT_EQ(PdfPages(wholeJob[c.nEntries]), c.nEntries == 2 ? 1 : 3);
        }
        const QString path = Pdf("range.pdf");
        QFile::remove(path);
        printer.setOutputFileName(path);
        m_messages.clear();
        PrintModule().SetPrintDialogHook([&](QPrinter& p, const QString&) {
            if (c.nFirst > 0) {
                p.setPrintRange(QPrinter::PageRange);
                p.setFromTo(c.nFirst, c.nLast);
            }
            return true;
        });
        PrintAnalysisDay(m_doc, CDayTotals::Of(m_doc.m_meal), nullptr);
        EXPECT_EQ(printer.printRange(), QPrinter::AllPages) << "the next print offers all pages";
        if (c.printed.empty()) {
            EXPECT_FALSE(QFile::exists(path));
            ASSERT_EQ(m_messages.size(), 1u);
            EXPECT_EQ(
                m_messages[0],
                QStringLiteral("Nothing was printed: the analysis has %1, and the pages chosen begin at "
                               "page %2. No PDF file was written.")
                    .arg(c.nEntries == 2 ? QStringLiteral("1 page") : QStringLiteral("3 pages"))
                    .arg(c.nFirst));
            continue;
        }
        EXPECT_TRUE(m_messages.empty());
        ASSERT_EQ(PdfPages(path), static_cast<int>(c.printed.size()));
        for (std::size_t k = 0; k < c.printed.size(); ++k) {
            const PdfPage got = PageOf(path, static_cast<int>(k) + 1, scratch);
            const PdfPage want = PageOf(wholeJob[c.nEntries], c.printed[k], scratch);
            EXPECT_FALSE(want.pixels.isNull());
            EXPECT_EQ(got.text, want.text) << "page " << k + 1;
            EXPECT_TRUE(got.pixels == want.pixels) << "page " << k + 1 << " is page " << c.printed[k];
        }
    }

    // The real print dialog: "Pages from 2 to 2" of the three-page day.
    m_doc.DeleteContents();
    Add(0, 164, 1.0f, 100);
    PrintModule().SetPrintDialogHook({});
    const QString chosen = Pdf("chosen in the dialog.pdf");
    printer.setOutputFileName(chosen);
    m_messages.clear();
    bool bSeen = false;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QPrintDialog*>(widget);
            if (dialog == nullptr || !dialog->isVisible())
                continue;
            auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
            auto* from = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
            auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
            if (range == nullptr || from == nullptr || to == nullptr)
                return;
            bSeen = true;
            range->setChecked(true);
            from->setValue(2);
            to->setValue(2);
            dialog->accept();
        }
    });
    answer.start();
    PrintAnalysisDay(m_doc, CDayTotals::Of(m_doc.m_meal), nullptr);
    answer.stop();
    ASSERT_TRUE(bSeen);
    EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
    ASSERT_EQ(PdfPages(chosen), 1);
    EXPECT_EQ(PageOf(chosen, 1, scratch).text, PageOf(wholeJob[100], 2, scratch).text);
    EXPECT_TRUE(m_messages.empty());

    printer.setPageLayout(previousLayout);
    printer.setOutputFileName(previousName);
}

// The preview shows "PreviewPages" pages side by side from page 1 and moves a whole row on; it lays the
// whole job out again at every request, from a fresh start: a second request (a change of orientation)
// shows pages as full as the first; its Print button prints the same pages as Print.
TEST_F(AnalysisPrint, PreviewShowsARowOfPagesFromPageOneAndRepaintsFromAFreshStart)
{
    Add(0, 164, 1.0f, 70);
    struct Case
    {
        int nSetting;
        int nSideBySide;
    };
    for (const Case c :
         {Case{0, 2}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{5, 2}, Case{-1, 2}}) {
        SCOPED_TRACE(c.nSetting);
        ASSERT_TRUE(AppProfile().WriteProfileInt(SECTION_SETTINGS, KEY_PREVIEW_PAGES, c.nSetting));
        EXPECT_EQ(PreviewPagesSideBySide(c.nSetting), c.nSideBySide);
        int nFirst = 0;
        int nSecond = 0;
        int nLandscape = 0;
        PrintModule().SetPreviewDialogHook([&](CPreviewDialog& dialog) {
            EXPECT_EQ(dialog.PagesSideBySide(), c.nSideBySide);
            const QList<QPrintPreviewWidget*> places = dialog.findChildren<QPrintPreviewWidget*>();
            ASSERT_EQ(places.size(), c.nSideBySide);
            dialog.UpdatePreview();
            nFirst = dialog.PageCount();
            ASSERT_GE(nFirst, 2);
            // The first row: pages 1, 2, ... in their places, empty places after the last page.
            EXPECT_EQ(dialog.FirstPage(), 1);
            for (int i = 0; i < c.nSideBySide; ++i) {
                const int nPage = i + 1 <= nFirst ? i + 1 : 0;
                EXPECT_EQ(dialog.PageAt(i), nPage) << i;
                if (nPage != 0) {
                    EXPECT_EQ(places[i]->currentPage(), nPage) << i;
                }
            }
            dialog.NextPages();
            EXPECT_EQ(dialog.FirstPage(), std::min(1 + c.nSideBySide, nFirst));
            dialog.ShowPagesFrom(nFirst + 10);
            EXPECT_EQ(dialog.FirstPage(), nFirst) << "kept within the pages";
            EXPECT_EQ(dialog.PageAt(1), 0);
            dialog.ShowPagesFrom(1);
            dialog.UpdatePreview();
            nSecond = dialog.PageCount();
            dialog.SetOrientation(QPageLayout::Landscape);
            nLandscape = dialog.PageCount();
            for (QPrintPreviewWidget* place : places)
                EXPECT_EQ(place->pageCount(), nLandscape) << "every place shows the same job";
            dialog.SetOrientation(QPageLayout::Portrait);
            // The preview's own Print button prints the same pages, through the print dialog and the PDF
            // writer.
            PrintModule().SetPrintDialogHook([&](QPrinter& printer, const QString&) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(Pdf("from-preview.pdf"));
                return true;
            });
            const QString previous = PrintModule().Printer().outputFileName();
            dialog.Print();
            PrintModule().Printer().setOutputFileName(previous);
        });
        PreviewAnalysisDay(m_doc, CDayTotals::Of(m_doc.m_meal), nullptr);
        EXPECT_EQ(nSecond, nFirst);
        EXPECT_GT(nLandscape, nFirst) << "a landscape page holds fewer entries";
        EXPECT_EQ(PdfPages(Pdf("from-preview.pdf")), nFirst);
        QFile::remove(Pdf("from-preview.pdf"));
    }
}

// Shown, the preview's first screen holds pages 1 and 2 whole, side by side, at the same size.
TEST_F(AnalysisPrint, PreviewShowsPagesOneAndTwoSideBySide)
{
    Add(0, 164, 1.0f, 70);
    PrintModule().SetPreviewDialogHook([&](CPreviewDialog& dialog) {
        dialog.resize(1000, 900); // a row taller than two pages side by side need
        dialog.show();
        QApplication::processEvents();
        const QList<QPrintPreviewWidget*> places = dialog.findChildren<QPrintPreviewWidget*>();
        ASSERT_EQ(places.size(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(places[i]->isVisible()) << i;
            EXPECT_EQ(places[i]->currentPage(), i + 1);
        }
        EXPECT_LT(places[0]->mapTo(&dialog, QPoint(places[0]->width(), 0)).x(),
                  places[1]->mapTo(&dialog, QPoint(0, 0)).x());
        EXPECT_EQ(places[0]->mapTo(&dialog, QPoint(0, 0)).y(), places[1]->mapTo(&dialog, QPoint(0, 0)).y());
        EXPECT_EQ(places[0]->size(), places[1]->size());
        EXPECT_NEAR(places[0]->zoomFactor(), places[1]->zoomFactor(), 1e-9);
        // Each place has room for its page's height only, so it shows none of the pages above or below.
        const auto fitsByHeight = [&](const QPrintPreviewWidget* place) {
            const QRectF paper = PrintModule().Printer().pageLayout().fullRectPoints();
            return place->height() * paper.width() <= place->width() * paper.height();
        };
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(fitsByHeight(places[i]))
                << i << ": " << places[i]->width() << "x" << places[i]->height();
        }
        const QString shot = qEnvironmentVariable("GRAVIDEL_PREVIEW_SHOT");
        if (!shot.isEmpty())
            dialog.grab().save(shot);
        dialog.SetOrientation(QPageLayout::Landscape);
        QApplication::processEvents();
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(fitsByHeight(places[i])) << "landscape " << i;
        }
        dialog.SetOrientation(QPageLayout::Portrait);
        QApplication::processEvents();
        // A row that begins with the last page leaves its second place empty.
        dialog.ShowPagesFrom(dialog.PageCount());
        EXPECT_EQ(places[0]->currentPage(), dialog.PageCount());
        EXPECT_EQ(dialog.PageAt(1), 0);
        EXPECT_TRUE(places[0]->isVisible());
        EXPECT_FALSE(places[1]->isVisible());
        dialog.reject();
    });
    PreviewAnalysisDay(m_doc, CDayTotals::Of(m_doc.m_meal), nullptr);
}

// Laying the pages out again frees the pages a place shows; the job's progress dialog lets the window
// repaint meanwhile, and a place that painted its old pages then read freed memory (the program crashed on
// turning the paper of a long day). Here every visible place is repainted whenever the job lets events in.
TEST_F(AnalysisPrint, PreviewNeverPaintsPagesThatAreBeingLaidOutAgain)
{
    // Long enough for the progress dialog to show (half a second), which is when it lets events in.
    Add(0, 164, 1.0f, 9000);
    int nRepaints = 0;
    PrintModule().SetPreviewDialogHook([&](CPreviewDialog& dialog) {
        dialog.resize(1000, 800);
        dialog.show();
        QApplication::processEvents();
        ASSERT_GE(dialog.PageCount(), 4);
        QTimer repaint;
        repaint.setInterval(0);
        QObject::connect(&repaint, &QTimer::timeout, [&] {
            for (QAbstractScrollArea* area : dialog.findChildren<QAbstractScrollArea*>()) {
                if (area->viewport()->isVisible()) {
                    area->viewport()->repaint();
                    ++nRepaints;
                }
            }
        });
        repaint.start();
        for (const QPageLayout::Orientation orientation : {QPageLayout::Landscape, QPageLayout::Portrait}) {
            dialog.SetOrientation(orientation);
            QApplication::processEvents();
        }
        repaint.stop();
        EXPECT_GE(dialog.PageCount(), 4);
        for (QPrintPreviewWidget* place : dialog.findChildren<QPrintPreviewWidget*>()) {
            EXPECT_TRUE(place->isVisible()) << "the places show their new pages again";
        }
        dialog.reject();
    });
    PreviewAnalysisDay(m_doc, CDayTotals::Of(m_doc.m_meal), nullptr);
    EXPECT_GT(nRepaints, 0) << "the places were painted while the pages were laid out";
}

// Cancel in the progress dialog of a long job (the largest day makes some 1,400 pages) ends it at the next
// page, and no PDF is written.
TEST_F(AnalysisPrint, CancelEndsALongJobWithoutAFile)
{
    for (int i = 0; i < 32764; ++i)
        Add(i % MEAL_COUNT, static_cast<std::uint16_t>((i * 37) % 961), 1.0f);
    m_printer.setOutputFileName(Pdf("cancelled.pdf"));
    bool bSeen = false;
    bool bWaitCursor = false;
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(widget);
            if (progress != nullptr && progress->isVisible()) {
                bSeen = true;
                bWaitCursor = QGuiApplication::overrideCursor() != nullptr &&
                              QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
                progress->cancel();
            }
        }
    });
    timer.start();
    const CAnalysisResult result = PrintModule().PrintAnalysisReport(Report(), m_printer, nullptr);
    timer.stop();
    EXPECT_TRUE(bSeen) << "the progress dialog shows after half a second";
    EXPECT_TRUE(bWaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor ends with the job";
    EXPECT_EQ(result.end, CAnalysisResult::EEnd::Cancelled);
    EXPECT_LT(result.nPages, 1000);
    EXPECT_FALSE(QFile::exists(Pdf("cancelled.pdf")));
    EXPECT_TRUE(m_messages.empty());
}

// A printer font so large that one entry is taller than a page ends the job with a message saying where and
// why, and a PDF of the pages up to there.
TEST_F(AnalysisPrint, EntryTallerThanAPageEndsTheJobAndSaysSo)
{
    Add(0, 164, 1.0f, 5);
    ThePrintFont().Choose(CPrintFont::DefaultDesc(-6000)); // five inches high at 1200 per inch
    QPrinter& printer = PrintModule().Printer();
    const QString previous = printer.outputFileName();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Pdf("huge.pdf"));
    PrintModule().SetPrintDialogHook([](QPrinter&, const QString&) { return true; });
    PrintAnalysisDay(m_doc, CDayTotals::Of(m_doc.m_meal), nullptr);
    printer.setOutputFileName(previous);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].contains(QStringLiteral("ends on page 2"))) << m_messages[0].toStdString();
    EXPECT_EQ(PdfPages(Pdf("huge.pdf")), 2);
}

TEST_F(AnalysisPrint, ChosenFontIsScaledToThePrintersPixels)
{
    PrintModule().SetFontDialogHook([](QFont& font) {
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the dialog is not under the wait cursor";
        font = QFont(QStringLiteral("DejaVu Serif"));
        font.setPointSize(24);
        font.setBold(true);
        return true;
    });
    ChooseAnalysisPrinterFont(nullptr);
    ASSERT_TRUE(ThePrintFont().IsChosen());
    const CFontDesc& font = *ThePrintFont().GetBase();
    EXPECT_EQ(font.lfFaceName, "DejaVu Serif");
    EXPECT_EQ(font.lfWeight, 700);
    // 24 points are 32 pixels on a 96-per-inch screen, 400 on the 1200-per-inch printer.
    const int nPrinterDpi = PrintModule().Printer().logicalDpiY();
    EXPECT_EQ(font.lfHeight, -MulDiv(32, nPrinterDpi, 96));

    // Cancel changes nothing.
    PrintModule().SetFontDialogHook([](QFont& chosen) {
        chosen = QFont(QStringLiteral("DejaVu Sans"));
        return false;
    });
    ChooseAnalysisPrinterFont(nullptr);
    EXPECT_EQ(ThePrintFont().GetBase()->lfFaceName, "DejaVu Serif");
    EXPECT_TRUE(m_messages.empty());
}

} // namespace
