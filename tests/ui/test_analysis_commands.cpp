// Print and Print Preview from a day window, through the menus' commands and the program's own dialogs.
#include "core/CommandIds.h"
#include "core/PrintFont.h"
#include "output/AnalysisPrint.h"
#include "output/PreviewDialog.h"
#include "print_module.h"
#include "test_shell_fixture.h"
#include "view/VytView.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>

namespace {

using namespace shelltest;

// Opens a frame with a new day holding one food, so that there is something to print. The module's
// printer and the print font outlive a single test, so both are put back around each one.
class AnalysisCommands : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ThePrintFont().Reset();
        MakeFrame();
        Manager().OnFileNew();
        const QList<CVytView*> views = m_pFrame->findChildren<CVytView*>();
        ASSERT_FALSE(views.isEmpty());
        m_view = views.back();
        m_view->OnEat(); // the first food of group 0 into breakfast
        m_pFrame->UpdateCommands();
        // Saved because the test points this shared printer at a PDF in its own folder.
        m_previousName = PrintModule().Printer().outputFileName();
    }
    void TearDown() override
    {
        // The hooks capture the test's local variables by reference, so they must be gone once its
        // body has returned.
        PrintModule().SetPrintDialogHook({});
        PrintModule().SetPreviewDialogHook({});
        PrintModule().Printer().setOutputFileName(m_previousName);
        ThePrintFont().Reset();
        ShellFixture::TearDown();
    }

    CVytView* m_view = nullptr;
    QString m_previousName;
};

TEST_F(AnalysisCommands, PrintAndPreviewFromTheDayWindow)
{
    for (unsigned id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_OPTIONS_PRINTER_FONT})
        EXPECT_TRUE(m_pFrame->IsCommandEnabled(id)) << id;

    const QString pdf = m_dir.filePath(QStringLiteral("day.pdf"));
    // Stands in for the print dialog: it sets the printer up as a user would, and returning true
    // means accepted.
    PrintModule().SetPrintDialogHook([&](QPrinter& printer, const QString&) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    EXPECT_TRUE(m_pFrame->RouteCommand(ID_FILE_PRINT));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("File name: KVX1"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("BREAKFAST")));
    // The first food of the first group with its one serving, and the day's energy as the window shows it.
    EXPECT_TRUE(printed.contains(QStringLiteral("[1 serving]")));
    // Ties the paper to the window: the figure comes from the view's own total, not from a
    // constant.
    EXPECT_TRUE(printed.contains(QString::number(m_view->GetDayTotal().m_lAmount[nutEnergy])));

    int nPages = 0;
    PrintModule().SetPreviewDialogHook([&](CPreviewDialog& dialog) {
        // The pages are laid out here, before they are counted. If the hook were not called,
        // nPages would stay 0 and fail the check below.
        dialog.UpdatePreview();
        nPages = dialog.PageCount();
    });
    EXPECT_TRUE(m_pFrame->RouteCommand(ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(nPages, 1);
    EXPECT_TRUE(m_messages.empty());
}

} // namespace
