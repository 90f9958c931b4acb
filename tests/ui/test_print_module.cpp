// The print module is loaded on the first use of printing, from beside the executable only, and only when it
// is of this very build; without it every print command says that printing is not available.
#include "app/DayExport.h"
#include "calc/WeightControlPlanDlg.h"
#include "controls/MessageBox.h"
#include "controls/PrintService.h"
#include "core/DayTotals.h"
#include "core/ProfileFile.h"
#include "core/VytDoc.h"
#include "output/AnalysisPrint.h"
#include "output/NutrientGraphDlg.h"
#include "print_module.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

QString ExecutableFolder()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

TEST(PrintModule, IsTakenFromBesideTheExecutableOrTheLibFolderOfAnInstall)
{
    EXPECT_EQ(PrintModulePlaces(QStringLiteral("/opt/qg/bin/vyt")),
              QStringList({QStringLiteral("/opt/qg/bin/vyt-print.so"),
                           QStringLiteral("/opt/qg/lib/quorvanta-gravidel/vyt-print.so")}));
    EXPECT_EQ(PrintModulePlaces(QStringLiteral("/work/build/tests/ui_tests")).constFirst(),
              QStringLiteral("/work/build/tests/vyt-print.so"));
}

TEST(PrintModule, OnlyTheModuleOfThisBuildIsTaken)
{
    const QString module = ExecutableFolder() + QStringLiteral("/vyt-print.so");
    QString error;
    IPrintService* service = LoadPrintModule(module, error);
    ASSERT_NE(service, nullptr) << error.toStdString();
    EXPECT_EQ(service, PrintService(error)) << "the module the program loads";
    EXPECT_EQ(service, &PrintModule());

    // A module of another build refuses; so does every file that is not the program's print module.
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("vyt-print.so"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a library");
    }
    // Copies of the module cut short, as an interrupted copy or a full disk leaves them: the loader maps what
    // the headers promise, and a read past the end of the file would end the program (SIGBUS).
    QFile whole(module);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    auto cutCopy = [&](const char* name, qsizetype size) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.left(size));
        return path;
    };
    const QString headersOnly = cutCopy("headers-only.so", 4096);
    const QString cutInCode = cutCopy("cut-in-code.so", 32 * 1024);
    const QString headerCut = cutCopy("header-cut.so", 40);
    // Qt Core, a library without the module's entry point.
    Dl_info core{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&qVersion), &core), 0);
    const QString library = QFileInfo(QFile::decodeName(core.dli_fname)).absoluteFilePath();
    struct Case
    {
        QString path;
        const char* build;
        QString why;
    };
    const Case cases[] = {
        {module, "2.1-of another build", QStringLiteral("belongs to another build of the program")},
        {library, nullptr, QStringLiteral("is not the program's print module")},
        {text, nullptr, QStringLiteral("file too short")},
        {headersOnly, nullptr, QStringLiteral("is incomplete")},
        {cutInCode, nullptr, QStringLiteral("is incomplete")},
        {headerCut, nullptr, QStringLiteral("is incomplete")},
        {dir.filePath(QStringLiteral("missing.so")), nullptr, QStringLiteral("No such file")},
        {QStringLiteral("vyt-print.so"), nullptr, QStringLiteral("not a full path")},
    };
    for (const Case& c : cases) {
        error.clear();
        IPrintService* refused =
            c.build ? LoadPrintModuleOfBuild(c.path, c.build, error) : LoadPrintModule(c.path, error);
        EXPECT_EQ(refused, nullptr) << c.path.toStdString();
        EXPECT_TRUE(error.contains(c.why)) << error.toStdString();
    }
}

// No module where the program looks: a folder of its own, with its own settings file.
class PrintModuleMissing : public testsupport::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        m_previousProfile = AppProfile().GetPath();
        SetAppProfilePath(m_dir / "VYT.INI");
        SetMessageBoxHook([this](const QString& text, MbIcon, MbButtons) {
            m_messages.push_back(text);
            return MbResult::Ok;
        });
        SetPrintModulePlaces(QStringList{m_place});
        m_doc.OnNewDocument();
    }
    void TearDown() override
    {
        SetPrintModulePlaces(std::nullopt);
        SetMessageBoxHook({});
        SetAppProfilePath(m_previousProfile);
        TempDirTest::TearDown();
    }
    QString InDir(const char* name) const { return QFile::decodeName((m_dir / name).c_str()); }

    std::filesystem::path m_previousProfile;
    std::vector<QString> m_messages;
    const QString m_place = QDir::current().absoluteFilePath(QStringLiteral("no such folder/vyt-print.so"));
    CVytDoc m_doc;
};

TEST_F(PrintModuleMissing, EveryPrintCommandSaysPrintingIsNotAvailable)
{
    const CDayTotals totals = CDayTotals::Of(m_doc.m_meal);
    CNutrientGraphDlg graph(totals);
    graph.InitDialog();
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"Print", [&] { PrintAnalysisDay(m_doc, totals, nullptr); }},
        {"Print Preview", [&] { PreviewAnalysisDay(m_doc, totals, nullptr); }},
        {"Choose Printer Font", [&] { ChooseAnalysisPrinterFont(nullptr); }},
        {"the graph's Print", [&] { graph.GetPrintButton()->click(); }},
        {"Print Plan",
         [&] {
             CWeightControlPlanDlg plan(nullptr);
             plan.OnPrintPlan();
         }},
    };
    const QString expected =
        QStringLiteral("Printing is not available: the program's print module could not be "
                       "loaded.\n\n%1 does not exist.")
            .arg(m_place);
    for (const auto& [name, command] : commands) {
        m_messages.clear();
        command();
        ASSERT_EQ(m_messages.size(), 1u) << name;
        EXPECT_EQ(m_messages[0], expected) << name;
    }

    // File Export tells it as its failure for a PDF, which has the printer's pages, and writes nothing; the
    // other types need no printer.
    const QString pdf = InDir("monday.pdf");
    EXPECT_EQ(WriteDayExport(m_doc, {pdf, ReportFormat::Pdf}), std::optional<QString>(expected));
    EXPECT_FALSE(QFile::exists(pdf));
    const QString csv = InDir("monday.csv");
    EXPECT_EQ(WriteDayExport(m_doc, {csv, ReportFormat::Csv}), std::nullopt);
    EXPECT_TRUE(QFile::exists(csv));

    // With the places back the module is there again.
    SetPrintModulePlaces(std::nullopt);
    QString message;
    EXPECT_NE(PrintService(message), nullptr) << message.toStdString();
}

} // namespace
