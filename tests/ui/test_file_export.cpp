// File Export of a day: the save dialog's types and proposal, and the file each type writes, which is what
// vyt-report writes for the same day.
#include "app/DayExport.h"
#include "app/HelpWindow.h"
#include "core/CommandIds.h"
#include "core/Food.h"
#include "test_shell_fixture.h"

#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
#include <QProcess>

namespace {

using namespace shelltest;

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FileExport : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Manager().SetExportChooser([this](const QString& proposed) -> std::optional<CExportTarget> {
            m_proposed.push_back(proposed);
            if (m_targets.empty())
                return std::nullopt;
            CExportTarget target = m_targets.front();
            m_targets.pop_front();
            return target;
        });
        m_strDay = TempPath("example45.qdy");
        ASSERT_TRUE(QFile::copy(QStringLiteral(GRAVIDEL_TEST_DATA "/example45.qdy"), m_strDay));
    }

    // File Export through the frame's action, as the menu item runs it.
    void Export(ReportFormat format, const QString& path)
    {
        m_targets.push_back({path, format});
        QAction* action = m_pFrame->Action(ID_FILE_EXPORT);
        ASSERT_NE(action, nullptr);
        m_pFrame->UpdateCommands();
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor ends with the export";
    }

    std::deque<CExportTarget> m_targets;
    QString m_strDay;
};

TEST_F(FileExport, EachTypeWritesWhatTheReportToolWritesForTheDay)
{
    CVytDoc* pDoc = Manager().OpenDocumentFile(m_strDay);
    ASSERT_NE(pDoc, nullptr);

    // The spreadsheet and the JSON are byte for byte the tool's files for this day with no settings.
    Export(ReportFormat::Csv, TempPath("out.csv"));
    EXPECT_EQ(ReadAll(TempPath("out.csv")),
              ReadAll(QStringLiteral(GRAVIDEL_TEST_DATA "/report/example45.csv")));
    Export(ReportFormat::Json, TempPath("out.json"));
    EXPECT_EQ(ReadAll(TempPath("out.json")),
              ReadAll(QStringLiteral(GRAVIDEL_TEST_DATA "/report/example45.json")));

    // The PDF is the print-out: one page with the day's analysis.
    Export(ReportFormat::Pdf, TempPath("out.pdf"));
    QProcess text;
    text.start(QStringLiteral(GRAVIDEL_PDFTOTEXT),
               {QStringLiteral("-layout"), TempPath("out.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString layout = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_EQ(layout.count(QLatin1Char('\f')), 1) << "one page";
    const QString pages = layout.simplified();
    for (const char* expected : {"NUTRITIONAL ANALYSIS", "File name: example45.qdy",
                                 "- Cheerios cereal (1 oz) [0.5 servings] 14 55 2 10 1 123 58 4",
                                 "TOTAL FOR DAY", "* Food item has more than 30% of its calories from fat."})
        EXPECT_TRUE(pages.contains(QLatin1String(expected))) << expected << "\n" << pages.toStdString();
    // Its document title is the one Print gives its PDF.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {TempPath("out.pdf")});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .split(QLatin1Char('\n'))
                    .contains(QStringLiteral("Title:           NUTRITIONAL  ANALYSIS")));

    // Every time the proposal was the day's name with ".pdf", beside the day file; no message was shown.
    EXPECT_EQ(m_proposed, std::vector<QString>(3, TempPath("example45.pdf")));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_FALSE(QFile::exists(TempPath("example45.pdf"))) << "cancelling writes nothing";
}

TEST_F(FileExport, TheDayIsExportedAsItStandsSavedOrNot)
{
    CVytDoc* pDoc = Manager().OpenDocumentFile(m_strDay);
    ASSERT_NE(pDoc, nullptr);
    const QByteArray saved = ReadAll(m_strDay);
    pDoc->m_meal[4].Add(std::make_unique<CFood>(164, 2.0f)); // two fried eggs for dinner, not saved
    pDoc->SetModifiedFlag();
    Export(ReportFormat::Csv, TempPath("out.csv"));
    const QByteArray csv = ReadAll(TempPath("out.csv"));
    EXPECT_TRUE(
        csv.contains("example45.qdy,DINNER,food,1,164,\"Eggs, cooked, fried (1 egg)\",2,92,180,12,2,14,"))
        << csv.toStdString();
    EXPECT_EQ(ReadAll(m_strDay), saved) << "the day file is not touched";
    EXPECT_TRUE(pDoc->IsModified());

    // A new day never saved proposes its title in the current folder.
    ASSERT_NE(Manager().OnFileNew(), nullptr);
    m_proposed.clear();
    m_pFrame->Action(ID_FILE_EXPORT)->trigger();
    ASSERT_EQ(m_proposed.size(), 1u);
    EXPECT_EQ(m_proposed[0], QDir::current().filePath(QStringLiteral("KVX1.pdf")));
}

TEST_F(FileExport, AFileThatCannotBeWrittenOrIsADayIsNamedAndNothingIsLeft)
{
    ASSERT_NE(Manager().OpenDocumentFile(m_strDay), nullptr);
    const QByteArray day = ReadAll(m_strDay);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.pdf")));
    const QStringList before = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const char* name : {"folder.pdf", "missing/out.csv", "example45.qdy", "other.QDY"}) {
        m_messages.clear();
        Export(ReportFormat::Pdf, TempPath(name));
        ASSERT_EQ(m_messages.size(), 1u) << name;
        EXPECT_TRUE(m_messages[0].text.contains(TempPath(name))) << m_messages[0].text.toStdString();
        EXPECT_EQ(m_messages[0].icon, MbIcon::Exclamation);
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(QDir(TempPath("folder.pdf")).isEmpty());
    EXPECT_EQ(ReadAll(m_strDay), day) << "a report never replaces a day file";
}

TEST_F(FileExport, TheDialogOffersTheThreeTypesAndFollowsTheChosenOne)
{
    const std::unique_ptr<QFileDialog> dialog = MakeExportDialog(m_pFrame.get(), TempPath("monday.pdf"));
    EXPECT_EQ(dialog->windowTitle(), "Export");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->nameFilters(),
              QStringList({"PDF document (*.pdf)", "Spreadsheet (*.csv)", "JSON (*.json)"}));
    EXPECT_EQ(dialog->selectedFiles(), QStringList({TempPath("monday.pdf")}));

    struct Case
    {
        const char* filter;
        const char* file;
        ReportFormat format;
    };
    for (const Case c : {Case{"Spreadsheet (*.csv)", "monday.csv", ReportFormat::Csv},
                         Case{"JSON (*.json)", "monday.json", ReportFormat::Json},
                         Case{"PDF document (*.pdf)", "monday.pdf", ReportFormat::Pdf}}) {
        SCOPED_TRACE(c.filter);
        dialog->selectNameFilter(QLatin1String(c.filter));
        emit dialog->filterSelected(QLatin1String(c.filter));
        EXPECT_EQ(dialog->selectedFiles(), QStringList({TempPath(c.file)}));
        dialog->setResult(QDialog::Accepted);
        const std::optional<CExportTarget> target = ExportTargetOf(*dialog);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->path, TempPath(c.file));
        EXPECT_EQ(target->format, c.format);
    }
    // A name typed with a known ending is written as that type whatever filter is shown: "monday.csv"
    // typed under the PDF filter is a spreadsheet, not a PDF named .csv. Other endings follow the filter.
    struct Typed
    {
        const char* filter;
        const char* file;
        ReportFormat format;
    };
    for (const Typed c : {Typed{"PDF document (*.pdf)", "monday.csv", ReportFormat::Csv},
                          Typed{"PDF document (*.pdf)", "week.JSON", ReportFormat::Json},
                          Typed{"Spreadsheet (*.csv)", "monday.Pdf", ReportFormat::Pdf},
                          Typed{"JSON (*.json)", "notes.txt", ReportFormat::Json},
                          Typed{"PDF document (*.pdf)", "csv", ReportFormat::Pdf}}) {
        SCOPED_TRACE(c.file);
        dialog->selectNameFilter(QLatin1String(c.filter));
        dialog->selectFile(QLatin1String(c.file));
        dialog->setResult(QDialog::Accepted);
        const std::optional<CExportTarget> target = ExportTargetOf(*dialog);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->format, c.format);
    }
    dialog->setResult(QDialog::Rejected);
    EXPECT_FALSE(ExportTargetOf(*dialog));

    // F1 on the menu item opens its own section of the help.
    EXPECT_EQ(HelpTopicForCommand(ID_FILE_EXPORT), "index.html#file-export");
}

} // namespace
