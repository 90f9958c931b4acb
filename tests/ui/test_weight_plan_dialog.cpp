// The weight control plan dialog driven through its controls, with day files in a temporary current folder.
#include "calc/WeightControlPlanDlg.h"

#include "controls/DialogServices.h"
#include "controls/MessageBox.h"
#include "controls/SpinButton.h"
#include "core/Day.h"
#include "core/DayArchive.h"
#include "core/ProfileFile.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPrinterInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Drives the dialog as a user would, by selecting rows, clicking buttons and emitting spin
// signals, then reads back its labels, lists and plan sums. Each test first puts day files and
// settings in a temporary current folder, because the dialog takes its file list and inputs from
// there when it is initialised, and only then opens it. Message boxes and requests for other
// windows are diverted to the fixture's records, so nothing waits for a person. Most expected
// figures rest on one example day of 380 kcal, copied under different names.
const std::string EXAMPLE45 = std::string(GRAVIDEL_TEST_DATA) + "/example45.qdy";

// Records what the dialog asks of the other windows.
class CFakeDialogServices : public IDialogServices
{
public:
    // Reports every dialog as present, so the code under test is never held back by a missing one.
    bool HasDialog(unsigned) const override { return true; }
    void RunCalculator(unsigned, QWidget*) override {}
    void ShowCaloricAnalysis(const CDayTotals&, QWidget*) override {}
    void ShowCaloricAnalysisOfDay(const std::string& dayPath, QWidget*) override
    {
        // The only request that leaves a trace; a call to one of the empty overrides would go
        // unnoticed by these tests.
        m_days.push_back(dayPath);
    }
    void ShowNutrientGraph(const CDayTotals&, QWidget*) override {}
    void PrintDay(const CVytDoc&, const CDayTotals&, QWidget*) override {}
    void PreviewDay(const CVytDoc&, const CDayTotals&, QWidget*) override {}
    void ChoosePrinterFont(QWidget*) override {}
    void ShowAbout(QWidget*) override {}

    std::vector<std::string> m_days;
};

// A temporary current folder with its own settings file; message boxes are recorded and answered.
class WeightPlanDialog : public testing::Test
{
protected:
    // What was in force is saved before it is replaced, so that TearDown can put it back for the
    // next test in the same process.
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.Path().empty());
        m_previousFolder = fs::current_path();
        // The dialog lists the current folder, so this must come before any Open(); day names then
        // stay relative, as in "tuesday.qdy".
        fs::current_path(m_dir.Path());
        m_previousProfile = AppProfile().GetPath();
        SetAppProfilePath(Path("VYT.INI"));
        SetDialogServices(&m_services);
        // The hook captures this fixture and appends to m_messages, so tests can count the boxes
        // shown. Only a Yes/No question gets m_answer; other boxes are answered with Ok.
        SetMessageBoxHook([this](const QString& text, MbIcon, MbButtons buttons) {
            m_messages.push_back(text);
            return buttons == MbButtons::YesNo ? m_answer : MbResult::Ok;
        });
    }
    // The hook and the services both point into this fixture and must be withdrawn before its
    // members are destroyed. The folder is left here too, since m_dir goes only after TearDown and
    // should not be the current folder by then.
    void TearDown() override
    {
        SetMessageBoxHook({});
        SetDialogServices(nullptr);
        SetAppProfilePath(m_previousProfile);
        fs::current_path(m_previousFolder);
    }

    fs::path Path(const std::string& name) const { return m_dir.Path() / name; }
    // Copies without overwriting, so a name can be used once per test; a second copy onto it
    // throws. A folder within the name must already exist.
    void Day(const std::string& name) const { fs::copy_file(EXAMPLE45, Path(name)); }
    // Replaces whatever the name held, which is how tests damage a day already listed or planned.
    // Binary mode keeps the bytes exactly as given.
    void File(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    // A file that does not exist reads as an empty string, so a test that cares about the
    // difference checks for the file itself.
    std::string Settings() const
    {
        std::ifstream in(Path("VYT.INI"));
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A dialog initialised as it is when it opens.
    std::unique_ptr<CWeightControlPlanDlg> Open()
    {
        // No parent and no event loop: the dialog is initialised but not shown, and a test that
        // needs real geometry calls show() itself.
        auto dlg = std::make_unique<CWeightControlPlanDlg>(nullptr);
        dlg->InitDialog();
        return dlg;
    }

    // The text of a PDF, pages ended by form feeds.
    static QString PdfText(const QString& pdf)
    {
        // The final "-" sends the text to standard output instead of a file beside the PDF, which
        // would upset the check of the folder's contents.
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        EXPECT_TRUE(text.waitForFinished(30000));
        return QString::fromUtf8(text.readAllStandardOutput());
    }
    static QString Shown(const CWeightControlPlanDlg& dlg, int id) { return dlg.Static(id)->text(); }
    static QStringList Items(const QListWidget* list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items;
    }
    // Matches the text as displayed, not the name on disk: a newline is written "?" and an
    // undecodable byte U+FFFD. With equal rows the first match is taken.
    static void Select(QListWidget* list, const QString& text)
    {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->setCurrentItem(found.front());
    }
    static void AddDay(CWeightControlPlanDlg& dlg, const QString& text)
    {
        Select(dlg.DayFiles(), text);
        dlg.Button(IDC_ADD_TO_PLAN)->click();
    }
    // Item views receive mouse input on their viewport, so both the position and the target are
    // the viewport's. The row needs a laid out rectangle, hence a shown dialog.
    static void DoubleClick(QListWidget* list, int row)
    {
        const QPointF at = list->visualItemRect(list->item(row)).center();
        for (QEvent::Type type :
             {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
            // The buttons argument is the state after the event, so it is empty for the release
            // and holds the left button for the other two.
            QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &event);
        }
    }
    // Emits the signals directly, one step each, so neither the mouse nor the spin's repeat delay
    // affects the number of steps.
    static void Press(CWeightControlPlanDlg& dlg, int spin, bool bUp, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            emit bUp ? dlg.Spin(spin)->SpinUp() : dlg.Spin(spin)->SpinDown();
    }

    testsupport::CTempDir m_dir{"planwidget"}; // removes names that are not UTF-8 too
    fs::path m_previousFolder;
    fs::path m_previousProfile;
    CFakeDialogServices m_services;
    std::vector<QString> m_messages;
    // No by default, so a question a test did not expect is declined.
    MbResult m_answer = MbResult::No;
};

TEST_F(WeightPlanDialog, OpensWithTheDefaultsAnEmptyPlanAndTheDayFilesSorted)
{
    // Covers a suffix in capitals, a byte that is not UTF-8, a newline and a hidden file. Only the
    // hidden one is left out of the list.
    for (const char* name : {"b.qdy", "A day.qdy", "c.QDY", "\xff.qdy", "two\nlines.qdy", ".hidden.qdy"})
        File(name, "");
    File("notes.txt", "");
    // A folder with the right suffix must not pass for a day.
    fs::create_directory(Path("folder.qdy"));
    auto dlg = Open();
    EXPECT_EQ(dlg->windowTitle(), "Weight Control Plan");
    EXPECT_EQ(Items(dlg->DayFiles()), QStringList({"A day.qdy", "b.qdy", "c.QDY", "two?lines.qdy",
                                                   QString::fromUtf8("\xEF\xBF\xBD.qdy")}));
    // Values shown without a settings file or plan. Figures that depend on an average are blank,
    // not zero, while the maintenance needs only weight and activity: 180 x 14 = 2520.
    const struct
    {
        int nId;
        const char* text;
    } shown[] = {
        {IDC_CURRENT_WEIGHT, "180"},  {IDC_ACTIVITY_LEVEL, "5"},  {IDC_MAINTENANCE, "2520"},
        {IDC_PROJECTION_DAYS, "60"},  {IDC_DAY_COUNT, "0"},       {IDC_AVERAGE_ENERGY, ""},
        {IDC_AVERAGE_FAT, ""},        {IDC_POUNDS_PER_WEEK, ""},  {IDC_POUNDS_PER_MONTH, ""},
        {IDC_POUNDS_PER_QUARTER, ""}, {IDC_PROJECTED_WEIGHT, ""}, {IDC_GAIN_LOSE, "LOSE"},
    };
    for (const auto& s : shown)
        EXPECT_EQ(Shown(*dlg, s.nId), s.text) << s.nId;
    EXPECT_FALSE(dlg->Button(IDC_PRINT_PLAN)->isEnabled());
    EXPECT_EQ(dlg->PlanList()->count(), 0);
}

// Tab walks the controls in the template's order, the two lists and the graph button in their places.
TEST_F(WeightPlanDialog, TabFollowsTheTemplatesOrder)
{
    auto dlg = Open();
    QStringList order;
    // The focus chain is a ring, so the walk ends on returning to the dialog. It also holds
    // widgets Tab does not stop at, which are skipped.
    for (QWidget* w = dlg->nextInFocusChain(); w != dlg.get(); w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus))
            continue;
        const auto* button = qobject_cast<QAbstractButton*>(w);
        // Buttons are named by their text; the graph button has an icon and no text, so it appears
        // under its object name, as do lists and spins.
        order << (button && !button->text().isEmpty() ? button->text() : w->objectName());
    }
    EXPECT_EQ(order.join(", ").toStdString(),
              "Spin1, Spin2, PlanList, GraphButton, DayFiles, &Remove from Plan, "
              "&Add to Plan, Spin3, &Print Plan, &Done");
}

TEST_F(WeightPlanDialog, AnEmptyOrVanishedFolderListsNothing)
{
    auto dlg = Open();
    EXPECT_EQ(dlg->DayFiles()->count(), 0);
    // With no row to act on, both buttons must do nothing, without even a message.
    dlg->Button(IDC_ADD_TO_PLAN)->click();
    dlg->Button(IDC_REMOVE_FROM_PLAN)->click();
    EXPECT_EQ(Shown(*dlg, IDC_DAY_COUNT), "0");
    EXPECT_TRUE(m_messages.empty());

    // The current folder removed under the program: nothing to list, nothing breaks.
    const fs::path gone = m_dir.Path() / "gone";
    fs::create_directory(gone);
    Day("gone/monday.qdy");
    fs::current_path(gone);
    fs::remove_all(gone);
    // Opened while the process stands in a deleted folder; TearDown later returns to the saved
    // one.
    auto orphan = Open();
    EXPECT_EQ(orphan->DayFiles()->count(), 0);
    EXPECT_TRUE(m_messages.empty());
}

// Names that are not UTF-8 or hold a newline still open their files; hundreds of days list in order.
TEST_F(WeightPlanDialog, OddNamesOpenTheirFilesAndManyDaysListInOrder)
{
    Day("\xff\xfe day.qdy");
    Day("two\nlines.qdy");
    for (int i = 0; i < 300; ++i)
        File("day" + std::to_string(1000 + i) + ".qdy", "");
    auto dlg = Open();
    // 300 numbered files and the two odd names. Counting from 1000 to 1299 keeps the digits equal
    // in number, so text order is also numeric order and the odd names come after row 299.
    ASSERT_EQ(dlg->DayFiles()->count(), 302);
    EXPECT_EQ(dlg->DayFiles()->item(0)->text(), "day1000.qdy");
    EXPECT_EQ(dlg->DayFiles()->item(299)->text(), "day1299.qdy");
    AddDay(*dlg, QString::fromUtf8("\xEF\xBF\xBD\xEF\xBF\xBD day.qdy"));
    AddDay(*dlg, "two?lines.qdy");
    AddDay(*dlg, "day1000.qdy"); // an empty file is no day
    EXPECT_EQ(Items(dlg->PlanList()),
              QStringList({QString::fromUtf8("\xEF\xBF\xBD\xEF\xBF\xBD day.qdy"), "two?lines.qdy"}));
    // Two equal days average to 380; the refused empty file must not count as a third day of zero,
    // which would give about 253.
    EXPECT_EQ(Shown(*dlg, IDC_AVERAGE_ENERGY), "380");
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].contains("day1000.qdy")) << m_messages[0].toStdString();
}

// Three picks of one day average to its totals (380 kcal); the last removal empties the projection again.
TEST_F(WeightPlanDialog, AddingAndRemovingDaysUpdatesThePlanAndThePrintButton)
{
    Day("monday.qdy");
    auto dlg = Open();
    // Shown and laid out here because the double click below needs the row's position.
    dlg->show();
    QCoreApplication::processEvents();
    AddDay(*dlg, "monday.qdy");
    EXPECT_TRUE(dlg->Button(IDC_PRINT_PLAN)->isEnabled());
    Select(dlg->DayFiles(), "monday.qdy");
    DoubleClick(dlg->DayFiles(), 0);
    AddDay(*dlg, "monday.qdy");
    // The same day may be planned repeatedly, and the whole press, release and double click
    // sequence adds it just once.
    EXPECT_EQ(Items(dlg->PlanList()), QStringList({"monday.qdy", "monday.qdy", "monday.qdy"}));
    EXPECT_EQ(Shown(*dlg, IDC_DAY_COUNT), "3");
    EXPECT_EQ(Shown(*dlg, IDC_AVERAGE_ENERGY), "380");
    // Compares every nutrient, not only energy: the sum of three equal days divided by three must
    // give the single day back.
    EXPECT_EQ(dlg->Plan().m_planAverage, CDay::LoadDayTotal(EXAMPLE45));
    EXPECT_EQ(Shown(*dlg, IDC_GAIN_LOSE), "LOSE");
    EXPECT_EQ(Shown(*dlg, IDC_POUNDS_PER_WEEK), "4.7"); // (2520 - 380) x 7 / 3200 = 4.68
    // 2140 x 30 / 3200 = 20.06, shown without decimals.
    EXPECT_EQ(Shown(*dlg, IDC_POUNDS_PER_MONTH), "20");
    EXPECT_EQ(Shown(*dlg, IDC_PROJECTED_WEIGHT), "140"); // 2140 x 60 / 3200 = 40

    // Print stays enabled until the last day is gone: true at 2 and 1 left, false at 0.
    for (int left = 2; left >= 0; --left) {
        dlg->PlanList()->setCurrentRow(0);
        dlg->Button(IDC_REMOVE_FROM_PLAN)->click();
        EXPECT_EQ(dlg->PlanList()->count(), left);
        EXPECT_EQ(dlg->Button(IDC_PRINT_PLAN)->isEnabled(), left > 0);
    }
    EXPECT_EQ(Shown(*dlg, IDC_DAY_COUNT), "0");
    for (int id : {IDC_AVERAGE_ENERGY, IDC_POUNDS_PER_WEEK, IDC_PROJECTED_WEIGHT})
        EXPECT_EQ(Shown(*dlg, id), "") << id;
    // Removal must subtract exactly what was added, so the sum returns to zero in every nutrient.
    EXPECT_EQ(dlg->Plan().m_planSum, CNutrients());
    EXPECT_TRUE(m_messages.empty());
}

// A day deleted after the dialog opened, or one that is no day file, is named and not added.
TEST_F(WeightPlanDialog, ADayThatCannotBeReadIsNamedAndLeavesThePlanAsItWas)
{
    Day("kept.qdy");
    Day("gone day.qdy");
    File("damaged.qdy", "\x01");
    auto dlg = Open();
    AddDay(*dlg, "kept.qdy");
    // Deleted after Open(), so the list still offers it and the failure comes only when it is
    // added.
    fs::remove(Path("gone day.qdy"));
    for (const char* name : {"gone day.qdy", "damaged.qdy"}) {
        SCOPED_TRACE(name);
        // Cleared on each pass, so index 0 is the current file's message; after the loop it
        // belongs to "damaged.qdy", the last one tried.
        m_messages.clear();
        AddDay(*dlg, name);
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_TRUE(m_messages[0].contains(name)) << m_messages[0].toStdString();
        EXPECT_TRUE(m_messages[0].contains("not added")) << m_messages[0].toStdString();
        EXPECT_EQ(Items(dlg->PlanList()), QStringList({"kept.qdy"}));
        EXPECT_EQ(Shown(*dlg, IDC_DAY_COUNT), "1");
        EXPECT_EQ(Shown(*dlg, IDC_AVERAGE_ENERGY), "380");
    }
    EXPECT_TRUE(m_messages[0].contains("Unexpected file format.")) << m_messages[0].toStdString();

    // Damaged after it was added: it still comes out with the totals it went in with.
    File("kept.qdy", "x");
    // Reading the file again at this point would fail or subtract something else, leaving a
    // remainder in the sum.
    dlg->PlanList()->setCurrentRow(0);
    dlg->Button(IDC_REMOVE_FROM_PLAN)->click();
    EXPECT_EQ(dlg->PlanList()->count(), 0);
    EXPECT_EQ(dlg->Plan().m_planSum, CNutrients());
}

TEST_F(WeightPlanDialog, SpinsStepWithinTheirBoundsAndRecomputeWhatDependsOnThem)
{
    // Starts all three inputs at their upper bounds, so one step up shows whether they hold.
    File("VYT.INI", "[Weight Control Plan]\nCurrent Weight=400\nActivity Level=10\nDays=365\n");
    Day("monday.qdy");
    auto dlg = Open();
    EXPECT_EQ(dlg->Spin(IDC_SPINWEIGHT)->GetDelay(), 100);
    EXPECT_EQ(dlg->Spin(IDC_SPINACTIVITY)->GetDelay(), 150);
    EXPECT_EQ(dlg->Spin(IDC_SPINDAY)->GetDelay(), 100);
    // The multiplier grows by 0.8 with each activity level: 400 x 18 = 7200 at level 10, against
    // 180 x 14 at level 5.
    EXPECT_EQ(Shown(*dlg, IDC_MAINTENANCE), "7200");
    Press(*dlg, IDC_SPINWEIGHT, true);
    Press(*dlg, IDC_SPINACTIVITY, true);
    Press(*dlg, IDC_SPINDAY, true);
    EXPECT_EQ(Shown(*dlg, IDC_CURRENT_WEIGHT), "400");
    EXPECT_EQ(Shown(*dlg, IDC_ACTIVITY_LEVEL), "10");
    EXPECT_EQ(Shown(*dlg, IDC_PROJECTION_DAYS), "365");

    // With the plan empty the days change alone.
    Press(*dlg, IDC_SPINDAY, false, 358);
    // 365 - 358 = 7, the lower bound; the next step down must leave it there.
    EXPECT_EQ(Shown(*dlg, IDC_PROJECTION_DAYS), "7");
    Press(*dlg, IDC_SPINDAY, false);
    EXPECT_EQ(Shown(*dlg, IDC_PROJECTION_DAYS), "7");
    EXPECT_EQ(Shown(*dlg, IDC_PROJECTED_WEIGHT), "");

    AddDay(*dlg, "monday.qdy");
    // Only whole pounds of the loss count: 14.9 gives 400 - 14 = 386, not 385.
    EXPECT_EQ(Shown(*dlg, IDC_PROJECTED_WEIGHT), "386"); // 6820 x 7 / 3200 = 14.9
    Press(*dlg, IDC_SPINACTIVITY, false, 9);
    EXPECT_EQ(Shown(*dlg, IDC_ACTIVITY_LEVEL), "1");
    // Level 1 gives 400 x 10.8 = 4320, and a step below it changes nothing.
    EXPECT_EQ(Shown(*dlg, IDC_MAINTENANCE), "4320");
    Press(*dlg, IDC_SPINACTIVITY, false);
    EXPECT_EQ(Shown(*dlg, IDC_MAINTENANCE), "4320");
    Press(*dlg, IDC_SPINWEIGHT, false, 300);
    EXPECT_EQ(Shown(*dlg, IDC_CURRENT_WEIGHT), "100");
    // 100 x 10.8 = 1080, which leaves 1080 - 380 = 700 for the lines that follow.
    EXPECT_EQ(Shown(*dlg, IDC_MAINTENANCE), "1080");
    EXPECT_EQ(Shown(*dlg, IDC_POUNDS_PER_WEEK), "1.5"); // 700 x 7 / 3200 = 1.53
    // Three steps from 7 days make 10; the loss of 2.19 counts as 2, so 100 becomes 98.
    Press(*dlg, IDC_SPINDAY, true, 3);
    EXPECT_EQ(Shown(*dlg, IDC_PROJECTED_WEIGHT), "98"); // 700 x 10 / 3200 = 2
}

TEST_F(WeightPlanDialog, DoneStoresTheThreeInputsInOrderAndEscapeStoresNothing)
{
    {
        // The weight is changed first, so that Escape has something to discard.
        auto dlg = Open();
        Press(*dlg, IDC_SPINWEIGHT, false);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dlg.get(), &escape);
        EXPECT_FALSE(fs::exists(Path("VYT.INI")));
    }
    auto dlg = Open();
    // From the defaults, as nothing was stored: 180 - 47 = 133, 5 - 1 = 4 and 60 + 30 = 90.
    Press(*dlg, IDC_SPINWEIGHT, false, 47);
    Press(*dlg, IDC_SPINACTIVITY, false);
    Press(*dlg, IDC_SPINDAY, true, 30);
    dlg->Button(IDOK)->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(Settings(), "[Weight Control Plan]\nCurrent Weight=133\nActivity Level=4\nDays=90\n");
    EXPECT_TRUE(m_messages.empty());

    // A settings file that cannot be written: the user is told, the file stays, the dialog still closes.
    fs::permissions(Path("VYT.INI"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    auto again = Open();
    Press(*again, IDC_SPINDAY, true);
    again->Button(IDOK)->click();
    EXPECT_EQ(again->result(), QDialog::Accepted);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].contains("could not be kept")) << m_messages[0].toStdString();
    // The step to 91 days is lost and the earlier text is intact, neither emptied nor half
    // written.
    EXPECT_EQ(Settings(), "[Weight Control Plan]\nCurrent Weight=133\nActivity Level=4\nDays=90\n");
}

TEST_F(WeightPlanDialog, TheGraphButtonShowsTheSelectedDayOrAsksForOne)
{
    Day("monday.qdy");
    Day("tuesday.qdy");
    auto dlg = Open();
    auto* graph = dlg->findChild<QAbstractButton*>("GraphButton");
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->iconSize(), QSize(32, 32));
    EXPECT_FALSE(graph->icon().pixmap(32, 32).toImage().isNull());
    // Nothing is planned yet, so the click must give a hint and open no graph.
    graph->click();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "Please select an item in your plan first.");
    EXPECT_TRUE(m_services.m_days.empty());

    AddDay(*dlg, "monday.qdy");
    AddDay(*dlg, "tuesday.qdy");
    dlg->PlanList()->setCurrentRow(1);
    graph->click();
    // The service gets the day's name relative to the current folder, and only the selected row's.
    EXPECT_EQ(m_services.m_days, std::vector<std::string>({"tuesday.qdy"}));
    EXPECT_EQ(m_messages.size(), 1u);

    // Gone or damaged since it was added: named, and no graph of a day of nothing.
    fs::remove(Path("tuesday.qdy"));
    File("monday.qdy", "x");
    // Row 1 is the deleted day and row 0 the damaged one; each adds one message to the earlier
    // hint, making three.
    for (int row : {1, 0}) {
        dlg->PlanList()->setCurrentRow(row);
        graph->click();
        EXPECT_TRUE(m_messages.back().contains(row == 1 ? "tuesday.qdy" : "monday.qdy"))
            << m_messages.back().toStdString();
    }
    EXPECT_EQ(m_messages.size(), 3u);
    EXPECT_EQ(m_services.m_days.size(), 1u);
}

// No printer here: the user is told and may save the plan as a PDF instead.
TEST_F(WeightPlanDialog, WithoutAPrinterThePlanCanBeSavedAsAPdf)
{
    // With a default printer the PDF question this test relies on is not expected, so it is
    // skipped.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    Day("monday.qdy");
    Day("tuesday.qdy");
    auto dlg = Open();
    AddDay(*dlg, "monday.qdy");
    AddDay(*dlg, "tuesday.qdy");
    QString suggested;
    const QString pdf = QString::fromStdString(Path("plan.pdf").string());
    // Stands in for the file chooser and records the suggested name; an empty record means it was
    // never asked.
    dlg->SetPdfPathChooser([&](QWidget*, const QString& name) {
        suggested = name;
        return pdf;
    });

    m_answer = MbResult::No;
    dlg->Button(IDC_PRINT_PLAN)->click();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].contains("printer")) << m_messages[0].toStdString();
    EXPECT_TRUE(suggested.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));

    m_answer = MbResult::Yes;
    dlg->Button(IDC_PRINT_PLAN)->click();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(suggested.endsWith(".pdf"));
    // Exactly one new file: no temporary leftovers, and no VYT.INI, since Done was never clicked.
    EXPECT_EQ(testsupport::FolderNames(m_dir.Path()),
              std::vector<std::string>({"monday.qdy", "plan.pdf", "tuesday.qdy"}));
    const QString out = PdfText(pdf);
    for (const char* expected :
         {"Quorvanta - Weight Control Plan", "File name", "monday.qdy", "tuesday.qdy",
          "Your current weight:", "180 lbs.", "2520 calories a day.", "380 calories a day.", "LOSE",
          "In other words, you will weigh 140 lbs. in 60 days."})
        EXPECT_TRUE(out.contains(expected)) << expected << "\n" << out.toStdString();

    // A long plan goes on over a second page under the headings again.
    for (int i = 0; i < 98; ++i)
        dlg->OnAdd();
    // The last AddDay left "tuesday.qdy" selected, so each OnAdd() adds it again: 2 + 98 = 100
    // rows.
    ASSERT_EQ(dlg->PlanList()->count(), 100);
    dlg->Button(IDC_PRINT_PLAN)->click();
    const QString longPlan = PdfText(pdf);
    // Each page's text ends in a form feed, so counting them counts the pages.
    const qsizetype pages = longPlan.count(QChar('\f'));
    EXPECT_GE(longPlan.count("File name"), 2) << longPlan.toStdString();
    EXPECT_LE(longPlan.count("File name"), pages) << "headings once a page at most";
    // Every row is printed once, with none lost or repeated at the page break.
    EXPECT_EQ(longPlan.count("tuesday.qdy") + longPlan.count("monday.qdy"), 100);

    // A PDF that cannot be written is named; nothing is left behind.
    const QString nowhere = QString::fromStdString(Path("missing/plan.pdf").string());
    dlg->SetPdfPathChooser([&](QWidget*, const QString&) { return nowhere; });
    m_messages.clear();
    dlg->Button(IDC_PRINT_PLAN)->click();
    // The first message is the question about the missing printer, still answered Yes; the second
    // reports the failed write.
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_TRUE(m_messages[1].contains("Cannot write the PDF file")) << m_messages[1].toStdString();
    EXPECT_TRUE(m_messages[1].contains(nowhere)) << m_messages[1].toStdString();
    EXPECT_FALSE(fs::exists(Path("missing")));
}

} // namespace
