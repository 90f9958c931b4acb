// The main frame's menus, toolbar, status bar and title.
#include "core/CommandIds.h"
#include "core/StringTable.h"
#include "test_shell_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>

#include <set>

namespace {

using namespace shelltest;

// Layout puts these three markers into the same vector as command ids, so no command may use the
// values 0, 1 or 2.
constexpr unsigned SEP = 0;     // a separator
constexpr unsigned SUBMENU = 1; // an item that opens a submenu
constexpr unsigned WINDOW = 2;  // an entry of the Window menu's list of days

// The visible items of a menu: command ids, SEP and SUBMENU.
std::vector<unsigned> Layout(const QMenu* menu)
{
    std::vector<unsigned> items;
    for (const QAction* action : menu->actions()) {
        if (!action->isVisible())
            continue;
        // Separators and submenus are picked out before the data test, because one that carries no
        // data would otherwise be taken for a WINDOW entry.
        if (action->isSeparator())
            items.push_back(SEP);
        else if (action->menu())
            items.push_back(SUBMENU);
        else if (!action->data().isValid())
            items.push_back(WINDOW);
        else
            items.push_back(action->data().toUInt());
    }
    return items;
}

// Titles keep their ampersands, so comparing them also checks each menu's access key.
QStringList Titles(const QList<QMenu*>& menus)
{
    QStringList titles;
    for (const QMenu* menu : menus)
        titles << menu->title();
    return titles;
}

// Both menu sets are compared with these two layouts, so a change to Tools or Help has to hold
// with and without an open day.
const std::vector<unsigned> TOOLS_LAYOUT = {ID_TOOLS_WEIGHT_PLAN, SEP, ID_TOOLS_DESIRABLE_WEIGHT, SUBMENU};
const std::vector<unsigned> HELP_LAYOUT = {ID_HELP_INDEX, ID_HELP_USING, SEP, ID_APP_ABOUT};

// The base SetUp prepares the profile and hooks and builds a plain frame; MakeFrame(true) then
// replaces that frame with one whose documents get recording views. Those views answer no command
// until a test adds ids to m_handled, so by default an enabled command owes nothing to the view.
class ShellMenus : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        MakeFrame(true);
    }
};

// Checks titles and item order first, then the enabled states, with no document open. Layout skips
// hidden items, so the expected lists describe what a user would see.
TEST_F(ShellMenus, WithoutDayTheFrameShowsMenu2)
{
    const QList<QMenu*> menus = m_pFrame->CurrentMenus();
    ASSERT_EQ(Titles(menus), QStringList({"&File", "&View", "&Tools", "&Help"}));
    EXPECT_FALSE(m_pFrame->IsDayMenu());
    EXPECT_EQ(Layout(menus[0]), (std::vector<unsigned>{ID_FILE_NEW, ID_FILE_OPEN, SEP, ID_FILE_PRINT_SETUP,
                                                       SEP, ID_FILE_MRU_FILE1, SEP, ID_APP_EXIT}));
    EXPECT_EQ(Layout(menus[1]), (std::vector<unsigned>{ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}));
    EXPECT_EQ(Layout(menus[2]), TOOLS_LAYOUT);
    EXPECT_EQ(Layout(menus[3]), HELP_LAYOUT);

    // Position 3 counts all of the menu's actions, separators included: weight plan is 0, the
    // separator 1, desirable weight 2 and the submenu 3.
    QMenu* caloric = menus[2]->actions().at(3)->menu();
    ASSERT_NE(caloric, nullptr);
    EXPECT_EQ(caloric->title(), "Caloric &need");
    EXPECT_EQ(Layout(caloric), (std::vector<unsigned>{ID_TOOLS_CALORIC_MOTHER, ID_TOOLS_CALORIC_CHILD}));

    // With no recent files the list's place holds one disabled "Recent File" item.
    EXPECT_EQ(m_pFrame->Action(ID_FILE_MRU_FILE1)->text(), "Recent File");

    // Enabled states are read only after an explicit refresh, so the result does not depend on
    // when the frame would next update them by itself.
    m_pFrame->UpdateCommands();
    // Save, Close, Print and Print Preview are absent from this menu set, yet their actions still
    // exist in the frame and must be disabled, since a shortcut could reach them without a menu.
    const std::vector<std::pair<unsigned, bool>> enabled = {
        {ID_FILE_NEW, true},
        {ID_FILE_OPEN, true},
        {ID_FILE_PRINT_SETUP, true},
        {ID_APP_EXIT, true},
        {ID_VIEW_TOOLBAR, true},
        {ID_VIEW_STATUS_BAR, true},
        {ID_HELP_INDEX, true},
        {ID_HELP_USING, true},
        {ID_CONTEXT_HELP, true},
        {ID_FILE_MRU_FILE1, false},
        {ID_FILE_SAVE, false},
        {ID_FILE_CLOSE, false},
        {ID_FILE_PRINT, false},
        {ID_FILE_PRINT_PREVIEW, false},
        {ID_TOOLS_WEIGHT_PLAN, true},
        {ID_TOOLS_DESIRABLE_WEIGHT, true},
        {ID_TOOLS_CALORIC_MOTHER, true},
        {ID_TOOLS_CALORIC_CHILD, true},
    };
    for (const auto& [id, bEnabled] : enabled)
        EXPECT_EQ(m_pFrame->Action(id)->isEnabled(), bEnabled) << "command " << id;
}

// Opening a document swaps in the six-menu set, and closing the last one must bring the four-menu
// set back. In between, the enabled states show which commands work without any help from the
// view.
TEST_F(ShellMenus, WithDayTheFrameShowsMenu3AndBack)
{
    CVytDoc* pDoc = Manager().OnFileNew();
    ASSERT_NE(pDoc, nullptr);
    const QList<QMenu*> menus = m_pFrame->CurrentMenus();
    ASSERT_EQ(Titles(menus), QStringList({"&File", "&View", "&Tools", "&Options", "&Window", "&Help"}));
    EXPECT_TRUE(m_pFrame->IsDayMenu());
    EXPECT_EQ(Layout(menus[0]),
              (std::vector<unsigned>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS,
                                     ID_FILE_EXPORT, SEP, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW,
                                     ID_FILE_PRINT_SETUP, SEP, ID_FILE_MRU_FILE1, SEP, ID_APP_EXIT}));
    EXPECT_EQ(Layout(menus[1]), (std::vector<unsigned>{ID_VIEW_CALORIC_ANALYSIS, ID_VIEW_NUTRIENT_ANALYSIS,
                                                       SEP, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}));
    EXPECT_EQ(Layout(menus[2]), TOOLS_LAYOUT);
    EXPECT_EQ(Layout(menus[3]),
              (std::vector<unsigned>{ID_OPTIONS_SEARCH_MODE, ID_OPTIONS_GROUPS_MODE, ID_OPTIONS_PERSONAL_DB,
                                     SEP, ID_OPTIONS_PRINTER_FONT, ID_OPTIONS_SCREEN_COLOR, SEP,
                                     ID_OPTIONS_FAT_WARNING}));
    // Emitting the signal stands in for opening the menu, so entries that are filled in at that
    // moment are present before the layout is read. With one day open, exactly one WINDOW entry is
    // expected.
    emit menus[4]->aboutToShow();
    EXPECT_EQ(Layout(menus[4]),
              (std::vector<unsigned>{ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE, SEP, WINDOW}))
        << "the window list follows a separator";
    EXPECT_EQ(Layout(menus[5]), HELP_LAYOUT);

    m_pFrame->UpdateCommands();
    for (unsigned id : {ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_EXPORT, ID_WINDOW_CASCADE,
                        ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE})
        EXPECT_TRUE(m_pFrame->Action(id)->isEnabled()) << "command " << id;
    // Commands only the view answers stay off while it does not.
    for (unsigned id :
         {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_VIEW_CALORIC_ANALYSIS, ID_OPTIONS_FAT_WARNING})
        EXPECT_FALSE(m_pFrame->Action(id)->isEnabled()) << "command " << id;
    // A calculator the program has stays on: the frame answers the Tools commands too.
    EXPECT_TRUE(m_pFrame->Action(ID_TOOLS_WEIGHT_PLAN)->isEnabled());

    // The test makes no UpdateCommands call after this, so closing the document must itself lead
    // to the right menus and a disabled Save.
    Manager().CloseDocument(pDoc);
    EXPECT_EQ(Titles(m_pFrame->CurrentMenus()), QStringList({"&File", "&View", "&Tools", "&Help"}));
    EXPECT_FALSE(m_pFrame->Action(ID_FILE_SAVE)->isEnabled());
}

// Looks up each action by its id and compares its text and shortcut. Ampersands and trailing dots
// are part of the comparison.
TEST_F(ShellMenus, CommandTextsAndKeys)
{
    // A null text leaves the action's text unchecked, as for the two help commands reached by key.
    // An empty key is still checked and means that the action must have no shortcut.
    struct CCase
    {
        unsigned id;
        const char* text;
        const char* key;
    };
    const CCase cases[] = {
        {ID_FILE_NEW, "&New", "Ctrl+N"},
        {ID_FILE_OPEN, "&Open...", "Ctrl+O"},
        {ID_FILE_CLOSE, "&Close", ""},
        {ID_FILE_SAVE, "&Save", "Ctrl+S"},
        {ID_FILE_SAVE_AS, "Save &As...", ""},
        {ID_FILE_EXPORT, "&Export...", ""},
        {ID_FILE_PRINT, "&Print...", "Ctrl+P"},
        {ID_FILE_PRINT_PREVIEW, "Print Pre&view", ""},
        {ID_FILE_PRINT_SETUP, "P&rint Setup...", ""},
        {ID_FILE_MRU_FILE1, "Recent File", ""},
        {ID_APP_EXIT, "E&xit", ""},
        {ID_VIEW_CALORIC_ANALYSIS, "&Caloric analysis ...", ""},
        {ID_VIEW_NUTRIENT_ANALYSIS, "&Nutrient analysis ...", ""},
        {ID_VIEW_TOOLBAR, "&Toolbar", ""},
        {ID_VIEW_STATUS_BAR, "&Status Bar", ""},
        {ID_TOOLS_WEIGHT_PLAN, "&Weight Control Plan ...", ""},
        {ID_TOOLS_DESIRABLE_WEIGHT, "&Desirable weight ...", ""},
        {ID_TOOLS_CALORIC_MOTHER, "&Mother's ...", ""},
        {ID_TOOLS_CALORIC_CHILD, "&Child's ...", ""},
        {ID_OPTIONS_SEARCH_MODE, "&Search Mode", ""},
        {ID_OPTIONS_GROUPS_MODE, "Food &Groups Mode", ""},
        {ID_OPTIONS_PERSONAL_DB, "&Personal Food Database", ""},
        {ID_OPTIONS_PRINTER_FONT, "Choose Printer &Font ...", ""},
        {ID_OPTIONS_SCREEN_COLOR, "Choose Screen &Color ...", ""},
        {ID_OPTIONS_FAT_WARNING, "Set Fat &Warning Level ...", ""},
        {ID_WINDOW_CASCADE, "&Cascade", ""},
        {ID_WINDOW_TILE_HORZ, "&Tile", ""},
        {ID_WINDOW_ARRANGE, "&Arrange Icons", ""},
        {ID_HELP_INDEX, "&Index", ""},
        {ID_HELP_USING, "&Using Help", ""},
        {ID_APP_ABOUT, "&About Quorvanta Gravidel...", ""},
        {ID_CONTEXT_HELP, nullptr, "Shift+F1"},
        {ID_HELP, nullptr, "F1"},
    };
    for (const CCase& c : cases) {
        QAction* action = m_pFrame->Action(c.id);
        ASSERT_NE(action, nullptr) << "command " << c.id;
        // The action's data must carry the same id it is looked up by, because Layout and the
        // toolbar test identify actions by that data alone.
        EXPECT_EQ(action->data().toUInt(), c.id);
        if (c.text) {
            EXPECT_EQ(action->text(), QString::fromUtf8(c.text)) << "command " << c.id;
        }
        // QKeySequence's default text form is the portable one, so the expected key names do not
        // change with the language of the system.
        EXPECT_EQ(action->shortcut().toString(), QLatin1String(c.key)) << "command " << c.id;
    }
}

// The prompts are the string table's (its own tests hold the texts): every command's prompt is the string of
// its id, and every command of a menu has one.
TEST_F(ShellMenus, EveryCommandsPromptIsItsIdsString)
{
    // The search is recursive, so it finds actions owned by any object below the frame, whether or
    // not their menu is currently shown.
    const QList<QAction*> actions = m_pFrame->findChildren<QAction*>();
    int nCommands = 0;
    for (const QAction* action : actions) {
        bool bCommand = false;
        // The conversion reports failure for an action without data, which filters out entries
        // that are not commands, such as the days in the Window menu.
        const unsigned id = action->data().toUInt(&bCommand);
        if (!bCommand || action->isSeparator() || action->menu() != nullptr)
            continue;
        ++nCommands;
        const std::optional<std::string> text = LoadString(id);
        // A command without a string must have an empty status tip, so a prompt set from elsewhere
        // fails here as well.
        EXPECT_EQ(action->statusTip().toStdString(), text.value_or(std::string())) << "command " << id;
        if (id != ID_HELP && id != ID_DEFAULT_HELP) { // keys only, in no menu
            EXPECT_TRUE(text.has_value()) << "command " << id << " has no prompt";
        }
    }
    // A lower bound on the commands seen keeps the test from passing when the search finds few
    // actions or none.
    EXPECT_GE(nCommands, 35);
}

// Compares the toolbar from left to right, with the gap recorded as SEP, so both the order of the
// buttons and the place of the gap are fixed. Every button also needs an icon.
TEST_F(ShellMenus, ToolbarHoldsSixButtonsWithOneGap)
{
    std::vector<unsigned> buttons;
    for (const QAction* action : m_pFrame->ToolBar()->actions()) {
        buttons.push_back(action->isSeparator() ? SEP : action->data().toUInt());
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->icon().isNull()) << "command " << action->data().toUInt();
        }
    }
    EXPECT_EQ(buttons, (std::vector<unsigned>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, SEP, ID_FILE_PRINT,
                                              ID_APP_ABOUT, ID_CONTEXT_HELP}));
}

// Opens the File menu, disables Open and moves a simulated pointer over the items. The prompt must
// appear for the disabled item just as it does for an enabled one.
TEST_F(ShellMenus, AGreyedMenuItemStillShowsItsPromptWhenPointedAt)
{
    m_pFrame->show();
    QMenu* file = m_pFrame->menuBar()->actions().constFirst()->menu();
    ASSERT_NE(file, nullptr);
    // popup returns at once, unlike exec, so the test can go on to send events to the open menu.
    file->popup(QPoint(0, 0));
    QAction* open = m_pFrame->Action(ID_FILE_OPEN);
    QAction* newDay = m_pFrame->Action(ID_FILE_NEW);
    // Disabled after the menu is open, since opening emits aboutToShow and a refresh of the
    // commands at that point could enable the item again.
    open->setEnabled(false);
    // Sends a mouse move to the centre of the item and returns the status bar's message once
    // events have settled. The const_cast is there because actionGeometry takes a non-const
    // pointer, although it only looks the action up.
    const auto pointAt = [&](const QAction* action) {
        const QPoint pos = file->actionGeometry(const_cast<QAction*>(action)).center();
        QMouseEvent move(QEvent::MouseMove, pos, file->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(file, &move);
        Settle();
        return m_pFrame->statusBar()->currentMessage();
    };
    EXPECT_EQ(pointAt(open), "Open an existing document");
    EXPECT_EQ(pointAt(newDay), "Create a new document");
    // Going back to the disabled item covers the move from an enabled item to a disabled one; the
    // first call covered only entering the menu.
    EXPECT_EQ(pointAt(open), "Open an existing document");
    // Closing the menu has to clear the prompt too, otherwise the last one would stay in the
    // status bar.
    file->hide();
    Settle();
    EXPECT_TRUE(m_pFrame->statusBar()->currentMessage().isEmpty());
}

// The idle text lives in a label of its own, while prompts are temporary messages of the status
// bar. The test follows one prompt from appearing to being cleared, then looks at the lock panes.
TEST_F(ShellMenus, StatusBarShowsIdleTextPromptsAndLockPanes)
{
    m_pFrame->show();
    auto* message = m_pFrame->statusBar()->findChild<QLabel*>(QStringLiteral("MessagePane"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "For Help, press F1");

    // Highlighting a menu item shows its prompt; leaving it brings the idle text back.
    m_pFrame->Action(ID_FILE_OPEN)->showStatusText(m_pFrame.get());
    EXPECT_EQ(m_pFrame->statusBar()->currentMessage(), "Open an existing document");
    // An empty status tip is the event Qt sends when the pointer leaves an item, and the main
    // window reacts by clearing the message.
    QStatusTipEvent leave{QString()};
    QCoreApplication::sendEvent(m_pFrame.get(), &leave);
    EXPECT_TRUE(m_pFrame->statusBar()->currentMessage().isEmpty());
    // A status bar hides its ordinary widgets while a temporary message is up, so the label being
    // visible shows that the idle text has come back.
    EXPECT_TRUE(message->isVisible());

    // The lock panes exist in their order; the offscreen platform reports no lock states, so they show off.
    QStringList panes;
    // Every label except the message pane counts as a lock pane, so another label in the status
    // bar would make the comparison fail. The names are expected in the order in which the search
    // returns the labels.
    for (const QLabel* label : m_pFrame->statusBar()->findChildren<QLabel*>())
        if (label != message)
            panes << label->objectName();
    EXPECT_EQ(panes, QStringList({"CAP", "NUM", "SCRL"}));
    for (unsigned id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL})
        EXPECT_TRUE(m_pFrame->IndicatorText(id).isEmpty());
}

// Each lock pane is as wide as "SCRL" in its own font, plus its margins, whatever font the program is given.
TEST_F(ShellMenus, TheLockPanesFitTheLongestKeyNameInTheirFont)
{
    // The font belongs to the whole application, so it is kept here and put back after the loop
    // for the tests that follow.
    const QFont original = QApplication::font();
    QFont large = original;
    large.setPointSize(22);
    QFont serif(QStringLiteral("DejaVu Serif"), 13);
    QFont spaced = original;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    std::set<int> widths;
    for (const QFont& font : {original, large, serif, spaced}) {
        QApplication::setFont(font);
        // Each round builds its own frame after the font is set, so the panes are measured under
        // that font from the start. The fixture's frame is not used.
        CMainFrame frame;
        for (const char* name : {"CAP", "NUM", "SCRL"}) {
            auto* pane = frame.statusBar()->findChild<QLabel*>(QLatin1String(name));
            ASSERT_NE(pane, nullptr) << name;
            // The width comes from the pane's own font, not the application's, as the two may
            // differ. If "SCRL" measures 30 pixels there, the pane's minimum width must be 42, and
            // the same number applies to CAP and NUM.
            const int width = QFontMetrics(pane->font()).horizontalAdvance(QStringLiteral("SCRL")) + 12;
            EXPECT_EQ(pane->minimumWidth(), width) << name << " in " << font.toString().toStdString();
            widths.insert(width);
        }
    }
    QApplication::setFont(original);
    // Three different widths out of four fonts are enough, which leaves room for two fonts to
    // measure alike. A fixed width in the frame could not pass the checks above for all of them.
    EXPECT_GE(widths.size(), 3u) << "the fonts give the panes different widths";
}

// Follows the title through opening two days, going back to the first and closing both. Events are
// settled before each check that follows a change, so activation work that was queued is done by
// the time the title is read.
TEST_F(ShellMenus, TitleFollowsTheActiveDay)
{
    m_pFrame->show();
    EXPECT_EQ(m_pFrame->windowTitle(), "Quorvanta Gravidel");
    CVytDoc* pFirst = Manager().OnFileNew();
    Settle();
    EXPECT_EQ(m_pFrame->windowTitle(), "Quorvanta Gravidel - KVX1");
    Manager().OnFileNew();
    Settle();
    EXPECT_EQ(m_pFrame->windowTitle(), "Quorvanta Gravidel - KVX2");

    // Activates the first day through its subwindow and not through the manager, so the title has
    // to react to a change made in the window area.
    m_pFrame->MdiArea()->setActiveSubWindow(Manager().FrameOf(pFirst));
    Settle();
    EXPECT_EQ(m_pFrame->windowTitle(), "Quorvanta Gravidel - KVX1");

    Manager().CloseAllDocuments();
    Settle();
    EXPECT_EQ(m_pFrame->windowTitle(), "Quorvanta Gravidel");
}

TEST_F(ShellMenus, WindowMenuListsAndActivatesDays)
{
    m_pFrame->show();
    CVytDoc* pFirst = Manager().OnFileNew();
    CVytDoc* pSecond = Manager().OnFileNew();
    // Index 4 is the Window menu only in the six-menu set, so the days must be opened before this
    // line.
    QMenu* window = m_pFrame->CurrentMenus().at(4);
    emit window->aboutToShow();

    QStringList entries;
    QAction* first = nullptr;
    for (QAction* action : window->actions()) {
        // Day entries are recognised by having no data, the same rule Layout uses for WINDOW.
        if (action->isSeparator() || action->data().isValid())
            continue;
        // A star marks the checked entry, so one comparison covers numbering, names and which day
        // is active.
        entries << action->text() + (action->isChecked() ? "*" : "");
        if (!first)
            first = action;
    }
    EXPECT_EQ(entries, QStringList({"&1 KVX1", "&2 KVX2*"}));
    EXPECT_EQ(Manager().ActiveDocument(), pSecond);
    ASSERT_NE(first, nullptr);
    // Triggering the entry of the inactive day makes it the active one, and the cascade checks
    // below depend on that.
    first->trigger();
    EXPECT_EQ(Manager().ActiveDocument(), pFirst);

    // Cascaded, each window shows below the one before, large enough to work in, the active one in front.
    ASSERT_TRUE(m_pFrame->RouteCommand(ID_WINDOW_CASCADE));
    QMdiSubWindow* a = Manager().FrameOf(pFirst);
    QMdiSubWindow* b = Manager().FrameOf(pSecond);
    const QSize area = m_pFrame->MdiArea()->viewport()->size();
    for (QMdiSubWindow* frame : {a, b}) {
        EXPECT_FALSE(frame->isMaximized());
        EXPECT_GE(frame->width(), area.width() / 2);
        EXPECT_GE(frame->height(), area.height() / 2);
        EXPECT_LE(frame->geometry().right(), area.width());
    }
    // The first day was opened earlier but is active now, so it must be placed last and therefore
    // lower than the second.
    EXPECT_GT(a->y(), b->y()) << "the active window comes last";
    // Both coordinates must differ by the same step: with a step of 26, the active window sits 26
    // pixels right of and 26 below the other.
    EXPECT_EQ(a->pos() - b->pos(), QPoint(1, 1) * CascadeStep(*a)) << "one caption bar and a gap apart";
    EXPECT_EQ(Manager().ActiveDocument(), pFirst);
    EXPECT_EQ(a->windowTitle(), "KVX1") << "a restored window shows its day's name";

    // Minimized windows line up along the bottom edge, side by side.
    a->showMinimized();
    b->showMinimized();
    ASSERT_TRUE(m_pFrame->RouteCommand(ID_WINDOW_ARRANGE));
    // QRect's bottom is the last row inside the rectangle, so in an area 600 pixels high a window
    // on the lower edge has a bottom of 599.
    EXPECT_EQ(a->geometry().bottom(), area.height() - 1);
    EXPECT_EQ(b->geometry().bottom(), area.height() - 1);
    EXPECT_FALSE(a->geometry().intersects(b->geometry()));
}

TEST_F(ShellMenus, ToolbarAndStatusBarSwitches)
{
    // The frame must be shown first, because a child widget does not count as visible while its
    // window is hidden.
    m_pFrame->show();
    for (unsigned id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        // The two bars have different pointer types with no common one for the conditional, so one
        // is cast to QWidget and the other converts to match.
        QWidget* bar =
            id == ID_VIEW_TOOLBAR ? static_cast<QWidget*>(m_pFrame->ToolBar()) : m_pFrame->statusBar();
        QAction* action = m_pFrame->Action(id);
        ASSERT_TRUE(action->isCheckable());
        EXPECT_TRUE(action->isChecked());
        // Triggered twice, so each bar is hidden and shown again, with the check mark following
        // both times. The second trigger also restores the bar before the next round.
        action->trigger();
        EXPECT_FALSE(bar->isVisible());
        EXPECT_FALSE(action->isChecked());
        action->trigger();
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(action->isChecked());
    }
}

} // namespace
