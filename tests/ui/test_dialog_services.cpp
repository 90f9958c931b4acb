// The dialogs one window folder opens in another, reached through the registered dialog services: the Tools
// commands take the same way with and without a day, and a day window hands over the totals it shows.
#include "app/AppDialogs.h"
#include "controls/DialogServices.h"
#include "core/CommandIds.h"
#include "core/DayTotals.h"
#include "test_shell_fixture.h"
#include "view/VytView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>

#include <set>
#include <vector>

namespace {

using namespace shelltest;

// Has the windows of the ids it is given and records every call.
class CRecordingDialogs final : public IDialogServices
{
public:
    // One call as it arrived. Services that are not told an id are recorded under the command that
    // belongs to them, so a test can compare a single list with the commands it sent.
    struct SCall
    {
        unsigned id;
        QWidget* parent;
    };

    // The test decides which windows exist by filling m_present. The set starts empty, so before
    // that the answer is false for each id.
    bool HasDialog(unsigned id) const override { return m_present.count(id) != 0; }
    void RunCalculator(unsigned id, QWidget* parent) override { m_calls.push_back({id, parent}); }
    // The totals are copied before the call is noted, so they can still be compared after the
    // caller's own object has changed or gone.
    void ShowCaloricAnalysis(const CDayTotals& totals, QWidget* parent) override
    {
        m_totals.push_back(totals);
        m_calls.push_back({ID_VIEW_CALORIC_ANALYSIS, parent});
    }
    void ShowCaloricAnalysisOfDay(const std::string&, QWidget*) override {}
    void ShowNutrientGraph(const CDayTotals& totals, QWidget* parent) override
    {
        m_totals.push_back(totals);
        m_calls.push_back({ID_VIEW_NUTRIENT_ANALYSIS, parent});
    }
    // The document is not kept; the tests look at the totals and the parent.
    void PrintDay(const CVytDoc&, const CDayTotals& totals, QWidget* parent) override
    {
        m_totals.push_back(totals);
        m_calls.push_back({ID_FILE_PRINT, parent});
    }
    void PreviewDay(const CVytDoc&, const CDayTotals& totals, QWidget* parent) override
    {
        m_totals.push_back(totals);
        m_calls.push_back({ID_FILE_PRINT_PREVIEW, parent});
    }
    void ChoosePrinterFont(QWidget* parent) override { m_calls.push_back({ID_OPTIONS_PRINTER_FONT, parent}); }
    void ShowAbout(QWidget* parent) override { m_calls.push_back({ID_APP_ABOUT, parent}); }

    std::set<unsigned> m_present;
    std::vector<SCall> m_calls;
    // Holds an entry just for the calls that carry totals, so an index here does not match the
    // same index in m_calls.
    std::vector<CDayTotals> m_totals;
};

// Runs the main window against the recorder in place of the real dialogs, so no modal dialog
// blocks a test and each request can be checked.
class CrossDialogs : public ShellFixture
{
protected:
    // The recorder is registered before the frame is made, so whatever the frame asks while it is
    // being built already reaches it.
    void SetUp() override
    {
        ShellFixture::SetUp();
        SetDialogServices(&m_dialogs);
        MakeFrame();
    }
    // The frame goes first, while the recorder it may ask is still alive. The registration is then
    // replaced, because it points to a member that dies with this fixture.
    void TearDown() override
    {
        m_pFrame.reset();
        InstallAppDialogs();
        ShellFixture::TearDown();
    }

    // Takes the last view found under the frame, which is the new day's when no other day is open.
    // Null if no view was made, so callers assert on it.
    CVytView* OpenDay()
    {
        Manager().OnFileNew();
        const QList<CVytView*> views = m_pFrame->findChildren<CVytView*>();
        return views.isEmpty() ? nullptr : views.back();
    }

    CRecordingDialogs m_dialogs;
};

TEST_F(CrossDialogs, ToolsCommandsTakeTheSameEntryWithAndWithoutADay)
{
    // Just one of the two calculators exists, so each step below can check a command that works
    // beside one that must not.
    m_dialogs.m_present = {ID_TOOLS_CALORIC_MOTHER};
    m_pFrame->UpdateCommands();
    EXPECT_TRUE(m_pFrame->IsCommandEnabled(ID_TOOLS_CALORIC_MOTHER));
    EXPECT_FALSE(m_pFrame->IsCommandEnabled(ID_TOOLS_CALORIC_CHILD)) << "a calculator the program lacks";
    EXPECT_TRUE(m_pFrame->RouteCommand(ID_TOOLS_CALORIC_MOTHER));
    EXPECT_FALSE(m_pFrame->RouteCommand(ID_TOOLS_CALORIC_CHILD));
    // Two commands were routed but one call arrived: the refused one never reached the services.
    ASSERT_EQ(m_dialogs.m_calls.size(), 1u);
    EXPECT_EQ(m_dialogs.m_calls[0].id, ID_TOOLS_CALORIC_MOTHER);
    EXPECT_EQ(m_dialogs.m_calls[0].parent, m_pFrame.get());

    m_pFrame->show(); // the day is laid out for a window on screen, so (1, 1) is the view's own surface
    CVytView* view = OpenDay();
    ASSERT_NE(view, nullptr);
    m_pFrame->UpdateCommands();
    EXPECT_TRUE(m_pFrame->IsCommandEnabled(ID_TOOLS_CALORIC_MOTHER));
    EXPECT_FALSE(m_pFrame->IsCommandEnabled(ID_TOOLS_CALORIC_CHILD));
    // Opening the day may leave a refresh pending. After this move none is, so the pending refresh
    // found at the end must come from the command.
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    ASSERT_FALSE(view->IsRefreshPending());
    EXPECT_TRUE(m_pFrame->RouteCommand(ID_TOOLS_CALORIC_MOTHER));
    ASSERT_EQ(m_dialogs.m_calls.size(), 2u);
    EXPECT_EQ(m_dialogs.m_calls[1].id, ID_TOOLS_CALORIC_MOTHER);
    EXPECT_EQ(m_dialogs.m_calls[1].parent, m_pFrame.get()) << "the main window is the parent here too";
    EXPECT_TRUE(view->IsRefreshPending()) << "the view repaints its grid after the dialog";
}

TEST_F(CrossDialogs, TheViewHandsOverTheTotalsItShows)
{
    CVytView* view = OpenDay();
    ASSERT_NE(view, nullptr);
    m_pFrame->UpdateCommands();
    // The order matters: further down, call i is compared with entry i of this list.
    const unsigned handedOver[] = {
        ID_VIEW_CALORIC_ANALYSIS, ID_VIEW_NUTRIENT_ANALYSIS, ID_FILE_PRINT,
        ID_FILE_PRINT_PREVIEW,    ID_OPTIONS_PRINTER_FONT,   ID_OPTIONS_FAT_WARNING};
    // Windows the program does not have: disabled, and their commands open nothing.
    for (unsigned id : handedOver) {
        EXPECT_FALSE(m_pFrame->IsCommandEnabled(id)) << id;
        EXPECT_FALSE(view->OnCommand(id)) << id;
    }
    EXPECT_TRUE(m_dialogs.m_calls.empty());

    m_dialogs.m_present = {std::begin(handedOver), std::end(handedOver)};
    view->OnEat(); // the first food of group 0 into breakfast
    ASSERT_EQ(view->GetDocument()->m_meal[0].GetSize(), 1);
    // The set of windows and the day have both changed since the last update, so the enabled
    // states have to be worked out again.
    m_pFrame->UpdateCommands();
    for (unsigned id : handedOver) {
        EXPECT_TRUE(m_pFrame->IsCommandEnabled(id)) << id;
        EXPECT_TRUE(m_pFrame->RouteCommand(id)) << id;
    }
    ASSERT_EQ(m_dialogs.m_calls.size(), std::size(handedOver));
    for (std::size_t i = 0; i < std::size(handedOver); ++i) {
        EXPECT_EQ(m_dialogs.m_calls[i].id, handedOver[i]);
        EXPECT_EQ(m_dialogs.m_calls[i].parent, m_pFrame.get());
    }
    // Four of the six commands carry totals: the two analyses, print and preview. The printer font
    // and the fat warning bring only an id and a parent.
    ASSERT_EQ(m_dialogs.m_totals.size(), 4u);
    for (const CDayTotals& totals : m_dialogs.m_totals) {
        EXPECT_TRUE(totals == view->GetTotals());
        EXPECT_NE(totals.m_dayTotal.m_lAmount[1], 0) << "the eaten food's energy";
    }

    // Either fat-warning button opens the fat-warning level dialog.
    for (const char* name : {"IDC_FATWARNING", "IDC_FATOK"}) {
        auto* button = view->findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
        EXPECT_EQ(m_dialogs.m_calls.back().id, ID_OPTIONS_FAT_WARNING) << name;
    }
    // The six routed commands plus one call for each of the two buttons make eight, so no click
    // opened the dialog twice.
    EXPECT_EQ(m_dialogs.m_calls.size(), std::size(handedOver) + 2);

    // The About command is passed on to the application's About box.
    EXPECT_TRUE(m_pFrame->RouteCommand(ID_APP_ABOUT));
    // ID_APP_ABOUT was never put into m_present, so this command does not depend on HasDialog
    // answering true.
    EXPECT_EQ(m_dialogs.m_calls.back().id, ID_APP_ABOUT);
}

} // namespace
