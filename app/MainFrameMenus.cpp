// The frame's actions, menus, toolbar and status bar, and keeping them up to date.
#include "app/DocManager.h"
#include "app/HelpWindow.h"
#include "app/LockKeyQuery.h"
#include "app/MainFrame.h"
#include "app/SvgIcon.h"
#include "core/CommandIds.h"
#include "core/StringTable.h"
#include "core/VytDoc.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <optional>
#include <utility>

namespace {

// Longest path a recent-file item shows; longer ones lose folders from the middle.
constexpr int MAX_MENU_PATH = 60;

} // namespace

// Makes the frame's action for a command and files it in m_actions, where the menus, the toolbar
// and the update methods look it up by id. Each id is added once: a second call would replace the
// map entry while the first action stayed on the frame with its key. A null shortcut or icon
// leaves that part out, and an id without a string gets an empty status tip.
QAction* CMainFrame::AddAction(unsigned id, const QString& text, const char* shortcut, const char* icon)
{
    auto* action = new QAction(text, this);
    // The id travels with the action: HandleHelpEvent reads it back from data() to find the help
    // topic of a menu item.
    action->setData(id);
    action->setStatusTip(QString::fromStdString(LoadString(id).value_or(std::string())));
    if (shortcut)
        action->setShortcut(QKeySequence(QLatin1String(shortcut)));
    if (icon) {
        action->setIcon(SvgIcon(QStringLiteral(":/toolbar/%1.svg").arg(QLatin1String(icon))));
        // The pictures belong to the toolbar; the menus list plain text.
        action->setIconVisibleInMenu(false);
    }
    // Every action also belongs to the frame itself, so its key works whichever menu is shown.
    addAction(action);
    // Menu item, toolbar button and key all end here, so a command takes one path however it was
    // given.
    connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    m_actions[id] = action;
    return action;
}

// Has to run before CreateMenus and CreateToolBar, which take their actions from m_actions. A
// command that is missing here has no action for them to add.
void CMainFrame::CreateActions()
{
    AddAction(ID_FILE_NEW, QStringLiteral("&New"), "Ctrl+N", "new");
    AddAction(ID_FILE_OPEN, QStringLiteral("&Open..."), "Ctrl+O", "open");
    AddAction(ID_FILE_CLOSE, QStringLiteral("&Close"));
    AddAction(ID_FILE_SAVE, QStringLiteral("&Save"), "Ctrl+S", "save");
    AddAction(ID_FILE_SAVE_AS, QStringLiteral("Save &As..."));
    AddAction(ID_FILE_EXPORT, QStringLiteral("&Export..."));
    AddAction(ID_FILE_PRINT, QStringLiteral("&Print..."), "Ctrl+P", "print");
    AddAction(ID_FILE_PRINT_PREVIEW, QStringLiteral("Print Pre&view"));
    AddAction(ID_FILE_PRINT_SETUP, QStringLiteral("P&rint Setup..."));
    // The recent-file commands have consecutive ids, and OnAppCommand gets the list index back by
    // subtraction: ID_FILE_MRU_FILE1 + 2 opens entry 2, the third file. The text is a placeholder
    // until UpdateRecentFiles sets it.
    for (unsigned i = 0; i < CRecentFileList::MAX_FILES; ++i)
        AddAction(ID_FILE_MRU_FILE1 + i, QStringLiteral("Recent File"));
    AddAction(ID_APP_EXIT, QStringLiteral("E&xit"));

    AddAction(ID_VIEW_CALORIC_ANALYSIS, QStringLiteral("&Caloric analysis ..."));
    AddAction(ID_VIEW_NUTRIENT_ANALYSIS, QStringLiteral("&Nutrient analysis ..."));
    AddAction(ID_VIEW_TOOLBAR, QStringLiteral("&Toolbar"))->setCheckable(true);
    AddAction(ID_VIEW_STATUS_BAR, QStringLiteral("&Status Bar"))->setCheckable(true);

    AddAction(ID_TOOLS_WEIGHT_PLAN, QStringLiteral("&Weight Control Plan ..."));
    AddAction(ID_TOOLS_DESIRABLE_WEIGHT, QStringLiteral("&Desirable weight ..."));
    AddAction(ID_TOOLS_CALORIC_MOTHER, QStringLiteral("&Mother's ..."));
    AddAction(ID_TOOLS_CALORIC_CHILD, QStringLiteral("&Child's ..."));

    AddAction(ID_OPTIONS_SEARCH_MODE, QStringLiteral("&Search Mode"));
    AddAction(ID_OPTIONS_GROUPS_MODE, QStringLiteral("Food &Groups Mode"));
    AddAction(ID_OPTIONS_PERSONAL_DB, QStringLiteral("&Personal Food Database"));
    AddAction(ID_OPTIONS_PRINTER_FONT, QStringLiteral("Choose Printer &Font ..."));
    AddAction(ID_OPTIONS_SCREEN_COLOR, QStringLiteral("Choose Screen &Color ..."));
    AddAction(ID_OPTIONS_FAT_WARNING, QStringLiteral("Set Fat &Warning Level ..."));

    AddAction(ID_WINDOW_CASCADE, QStringLiteral("&Cascade"));
    AddAction(ID_WINDOW_TILE_HORZ, QStringLiteral("&Tile"));
    AddAction(ID_WINDOW_ARRANGE, QStringLiteral("&Arrange Icons"));

    AddAction(ID_HELP_INDEX, QStringLiteral("&Index"));
    AddAction(ID_HELP_USING, QStringLiteral("&Using Help"));
    AddAction(ID_APP_ABOUT, QStringLiteral("&About Quorvanta Gravidel..."), nullptr, "about");
    AddAction(ID_CONTEXT_HELP, QStringLiteral("Help"), "Shift+F1", "contexthelp");
    // In no menu and on no toolbar; F1 works because AddAction also adds the action to the frame.
    // In the main window the shortcut takes the key, which is why HandleHelpEvent leaves F1 alone
    // there.
    AddAction(ID_HELP, QStringLiteral("Help"), "F1");
    AddAction(ID_DEFAULT_HELP, QStringLiteral("Help"));
}

// The frame owns the menu, since QMenuBar::addMenu takes no ownership. UpdateMenuBar can therefore
// clear the bar and put the same menus back later.
QMenu* CMainFrame::NewMenu(const QString& title, const char* helpAnchor)
{
    auto* menu = new QMenu(title, this);
    menu->setProperty(HELP_TOPIC_PROPERTY, IndexAnchor(helpAnchor));
    // Enabled states are asked for just before a menu opens, as the commands' owners see them then.
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
    return menu;
}

// Builds both sets of menus once; UpdateMenuBar then chooses between them. The two File menus and
// the two View menus share their actions, so a text, check mark or enabled state set on an action
// shows in either one.
void CMainFrame::CreateMenus()
{
    auto addRecent = [this](QMenu* menu) {
        for (unsigned i = 0; i < CRecentFileList::MAX_FILES; ++i)
            menu->addAction(m_actions[ID_FILE_MRU_FILE1 + i]);
    };

    m_pFileMenuNoDay = NewMenu(QStringLiteral("&File"), "file-menu");
    m_pFileMenuNoDay->addAction(m_actions[ID_FILE_NEW]);
    m_pFileMenuNoDay->addAction(m_actions[ID_FILE_OPEN]);
    m_pFileMenuNoDay->addSeparator();
    m_pFileMenuNoDay->addAction(m_actions[ID_FILE_PRINT_SETUP]);
    m_pFileMenuNoDay->addSeparator();
    addRecent(m_pFileMenuNoDay);
    m_pFileMenuNoDay->addSeparator();
    m_pFileMenuNoDay->addAction(m_actions[ID_APP_EXIT]);

    m_pFileMenuDay = NewMenu(QStringLiteral("&File"), "file-menu");
    for (unsigned id :
         {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_EXPORT})
        m_pFileMenuDay->addAction(m_actions[id]);
    m_pFileMenuDay->addSeparator();
    m_pFileMenuDay->addAction(m_actions[ID_FILE_PRINT]);
    m_pFileMenuDay->addAction(m_actions[ID_FILE_PRINT_PREVIEW]);
    m_pFileMenuDay->addAction(m_actions[ID_FILE_PRINT_SETUP]);
    m_pFileMenuDay->addSeparator();
    addRecent(m_pFileMenuDay);
    m_pFileMenuDay->addSeparator();
    m_pFileMenuDay->addAction(m_actions[ID_APP_EXIT]);

    m_pViewMenuNoDay = NewMenu(QStringLiteral("&View"), "view-menu");
    m_pViewMenuNoDay->addAction(m_actions[ID_VIEW_TOOLBAR]);
    m_pViewMenuNoDay->addAction(m_actions[ID_VIEW_STATUS_BAR]);

    m_pViewMenuDay = NewMenu(QStringLiteral("&View"), "view-menu");
    m_pViewMenuDay->addAction(m_actions[ID_VIEW_CALORIC_ANALYSIS]);
    m_pViewMenuDay->addAction(m_actions[ID_VIEW_NUTRIENT_ANALYSIS]);
    m_pViewMenuDay->addSeparator();
    m_pViewMenuDay->addAction(m_actions[ID_VIEW_TOOLBAR]);
    m_pViewMenuDay->addAction(m_actions[ID_VIEW_STATUS_BAR]);

    // The Tools and Help menus are the same in both menu bars.
    m_pToolsMenu = NewMenu(QStringLiteral("&Tools"), "tools-menu");
    m_pToolsMenu->addAction(m_actions[ID_TOOLS_WEIGHT_PLAN]);
    m_pToolsMenu->addSeparator();
    m_pToolsMenu->addAction(m_actions[ID_TOOLS_DESIRABLE_WEIGHT]);
    // A submenu made through NewMenu refreshes the commands when it opens, as its parent does, and
    // carries the same help anchor as the Tools menu.
    QMenu* caloric = NewMenu(QStringLiteral("Caloric &need"), "tools-menu");
    caloric->addAction(m_actions[ID_TOOLS_CALORIC_MOTHER]);
    caloric->addAction(m_actions[ID_TOOLS_CALORIC_CHILD]);
    m_pToolsMenu->addMenu(caloric);

    m_pOptionsMenu = NewMenu(QStringLiteral("&Options"), "options-menu");
    for (unsigned id : {ID_OPTIONS_SEARCH_MODE, ID_OPTIONS_GROUPS_MODE, ID_OPTIONS_PERSONAL_DB})
        m_pOptionsMenu->addAction(m_actions[id]);
    m_pOptionsMenu->addSeparator();
    m_pOptionsMenu->addAction(m_actions[ID_OPTIONS_PRINTER_FONT]);
    m_pOptionsMenu->addAction(m_actions[ID_OPTIONS_SCREEN_COLOR]);
    m_pOptionsMenu->addSeparator();
    m_pOptionsMenu->addAction(m_actions[ID_OPTIONS_FAT_WARNING]);

    m_pWindowMenu = NewMenu(QStringLiteral("&Window"), "window-menu");
    for (unsigned id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE})
        m_pWindowMenu->addAction(m_actions[id]);
    // Kept in a member because UpdateWindowMenu hides the line when there are no windows to list
    // below it.
    m_pWindowListSeparator = m_pWindowMenu->addSeparator();
    // A second connection to the same signal: Qt calls slots in the order they were connected, so
    // the commands are refreshed first and the window list is rebuilt after that.
    connect(m_pWindowMenu, &QMenu::aboutToShow, this, [this] { UpdateWindowMenu(); });

    m_pHelpMenu = NewMenu(QStringLiteral("&Help"), "help-menu");
    m_pHelpMenu->addAction(m_actions[ID_HELP_INDEX]);
    m_pHelpMenu->addAction(m_actions[ID_HELP_USING]);
    m_pHelpMenu->addSeparator();
    m_pHelpMenu->addAction(m_actions[ID_APP_ABOUT]);

    // Fills the bar for the first time. The document manager must exist by now, because
    // UpdateMenuBar asks it for the open documents.
    UpdateMenuBar();
}

void CMainFrame::CreateToolBar()
{
    m_pToolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_pToolBar->setObjectName(QStringLiteral("ToolBar"));
    m_pToolBar->setMovable(false);
    m_pToolBar->setFloatable(false);
    m_pToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    // SvgIcon has ready-made pictures only for the sizes drawn at build time; at another size it
    // draws the SVG file instead.
    m_pToolBar->setIconSize(QSize(16, 15));
    m_pToolBar->addAction(m_actions[ID_FILE_NEW]);
    m_pToolBar->addAction(m_actions[ID_FILE_OPEN]);
    m_pToolBar->addAction(m_actions[ID_FILE_SAVE]);
    m_pToolBar->addSeparator();
    m_pToolBar->addAction(m_actions[ID_FILE_PRINT]);
    m_pToolBar->addAction(m_actions[ID_APP_ABOUT]);
    m_pToolBar->addAction(m_actions[ID_CONTEXT_HELP]);
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    // Turns off the popup QMainWindow offers by itself for hiding toolbars. Together with the
    // toolbar's own policy it leaves showing and hiding to ID_VIEW_TOOLBAR.
    setContextMenuPolicy(Qt::NoContextMenu);
}

// Lays out the message label and the three key panes, then fills the panes and prepares the timer
// that UpdateIndicators starts. The panes have to be in m_indicators before ShowLockStates is
// called, because it uses them without a check.
void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    m_pMessage =
        new QLabel(QString::fromStdString(LoadString(IDS_IDLE_MESSAGE).value_or(std::string())), bar);
    m_pMessage->setObjectName(QStringLiteral("MessagePane"));
    // Stretch 1 gives the label all the room the panes leave. The panes are permanent widgets,
    // which stay at the right and are not covered by a temporary status bar message.
    bar->addWidget(m_pMessage, 1);
    // The panes' fonts are alike as they are made; the widest name is measured once for each font.
    std::optional<std::pair<QFont, int>> measured;
    for (const auto& [id, text] : {std::pair{ID_INDICATOR_CAPS, "CAP"}, std::pair{ID_INDICATOR_NUM, "NUM"},
                                   std::pair{ID_INDICATOR_SCRL, "SCRL"}}) {
        auto* pane = new QLabel(bar);
        // The object name stays the key's name, while the label's text is empty whenever the key
        // is off.
        pane->setObjectName(QLatin1String(text));
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The pane keeps its width when its text is off, as the key's name fits it.
        if (!measured || measured->first != pane->font())
            measured.emplace(pane->font(), pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")));
        // All three panes get the width of the longest name plus 12 pixels: if "SCRL" measures 30,
        // each is at least 42 wide, and nothing shifts when a key is switched.
        pane->setMinimumWidth(measured->second + 12);
        bar->addPermanentWidget(pane);
        m_indicators[id] = pane;
    }
    // The first states are in the panes before the window is first drawn; later ones come as they come.
    m_pLockQuery = std::make_unique<CLockKeyQuery>();
    // If the question cannot be sent, or brings no answer, the panes show the default states.
    ShowLockStates(m_pLockQuery->Send() ? m_pLockQuery->Take(true).value_or(CLockStates{}) : CLockStates{});
    m_pLockPoll = new QTimer(this);
    m_pLockPoll->setTimerType(Qt::PreciseTimer);
    m_pLockPoll->setInterval(1);
    connect(m_pLockPoll, &QTimer::timeout, this, [this] {
        // An answer stops the timer and is shown. With no answer but the question still pending,
        // the timer runs on; once nothing is pending it stops and the panes keep what they had.
        // Without that second stop it would fire every millisecond for good.
        if (const std::optional<CLockStates> states = m_pLockQuery->Take(false)) {
            m_pLockPoll->stop();
            ShowLockStates(*states);
        } else if (!m_pLockQuery->IsPending()) {
            m_pLockPoll->stop();
        }
    });
}

// Switches the menu bar between its two sets. A set m_bDayFollows counts as an open day even while
// the document list is empty.
void CMainFrame::UpdateMenuBar()
{
    const bool bDay = m_bDayFollows || !m_pDocManager->Documents().empty();
    // Refilling the bar is skipped when the set would not change. m_bMenuBuilt lets the first call
    // through, when m_bDayMenu does not yet describe anything on the bar.
    if (m_bMenuBuilt && bDay == m_bDayMenu)
        return;
    m_bMenuBuilt = true;
    m_bDayMenu = bDay;
    QMenuBar* bar = menuBar();
    // Takes the menus off the bar without deleting them; they belong to the frame.
    bar->clear();
    if (bDay) {
        for (QMenu* menu :
             {m_pFileMenuDay, m_pViewMenuDay, m_pToolsMenu, m_pOptionsMenu, m_pWindowMenu, m_pHelpMenu})
            bar->addMenu(menu);
    } else {
        for (QMenu* menu : {m_pFileMenuNoDay, m_pViewMenuNoDay, m_pToolsMenu, m_pHelpMenu})
            bar->addMenu(menu);
    }
}

// Matches the fixed recent-file actions to the list. With two files the first two slots read "&1
// path" and "&2 path" and the rest are hidden; both File menus follow, as they share the actions.
void CMainFrame::UpdateRecentFiles()
{
    const QStringList& files = m_pDocManager->RecentFiles().Files();
    for (unsigned i = 0; i < CRecentFileList::MAX_FILES; ++i) {
        QAction* action = m_actions[ID_FILE_MRU_FILE1 + i];
        if (i < static_cast<unsigned>(files.size())) {
            // Shortened before the ampersands are doubled, so the limit counts characters as they
            // are displayed and no doubled pair can be cut apart.
            QString path = AbbreviatePath(files[static_cast<int>(i)], MAX_MENU_PATH);
            // A literal "&" in a path must not become a mnemonic.
            path.replace(QLatin1Char('&'), QStringLiteral("&&"));
            // The path goes in with the last arg() call; put in earlier, a "%2" inside a file name
            // would be taken for a place marker.
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
            action->setVisible(true);
            action->setEnabled(true);
        } else {
            // With no recent files the place holds one disabled "Recent File" item.
            action->setText(QStringLiteral("Recent File"));
            action->setVisible(i == 0 && files.isEmpty());
            action->setEnabled(false);
        }
    }
}

// Rebuilds the list of day windows each time the Window menu opens, so titles, numbers and the
// check mark are those of that moment.
void CMainFrame::UpdateWindowMenu()
{
    // Deleting an action also takes it out of the menu. The vector is emptied right after, so that
    // no pointer to a deleted action is left for the next opening.
    for (QAction* action : m_windowActions)
        delete action;
    m_windowActions.clear();
    const std::vector<CVytDoc*> docs = m_pDocManager->Documents();
    m_pWindowListSeparator->setVisible(!docs.empty());
    CVytDoc* pActive = m_pDocManager->ActiveDocument();
    int n = 0;
    for (CVytDoc* pDoc : docs) {
        QString title = QString::fromStdString(pDoc->GetTitle());
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Only 1 to 9 can be typed as a mnemonic; later windows are listed without one.
        ++n;
        // The third window, titled "A&B", is listed as "&3 A&&B", the tenth as "10 " and its
        // title. The title is filled in last, so percent signs in it are left alone.
        auto* action =
            new QAction(QStringLiteral("%1%2 %3").arg(n <= 9 ? "&" : "").arg(n).arg(title), m_pWindowMenu);
        action->setCheckable(true);
        action->setChecked(pDoc == pActive);
        action->setStatusTip(QStringLiteral("Activate this window"));
        // The document pointer is only handed to FrameOf here, never followed. When no frame is
        // found for it, the click does nothing.
        connect(action, &QAction::triggered, this, [this, pDoc] {
            if (QMdiSubWindow* frame = m_pDocManager->FrameOf(pDoc))
                m_pArea->setActiveSubWindow(frame);
        });
        m_pWindowMenu->addAction(action);
        m_windowActions.push_back(action);
    }
}

// An empty string means either that the key is off or that no pane has this id; callers cannot
// tell the two apart.
QString CMainFrame::IndicatorText(unsigned id) const
{
    auto it = m_indicators.find(id);
    return it == m_indicators.end() ? QString() : it->second->text();
}

// Needs CreateStatusBar to have run, which makes both the query and the timer. Starting a timer
// that is already running just restarts its interval, so repeated calls do not pile up.
void CMainFrame::UpdateIndicators()
{
    // The panes change once the server has answered; the program goes on meanwhile, rather than standing idle
    // while the server finishes what it was sent before (on the first activation: the window's whole first
    // picture). A newer question replaces one still unanswered.
    if (m_pLockQuery->Send())
        m_pLockPoll->start();
    else
        ShowLockStates(CLockStates{});
}

// A key that is off empties its pane instead of hiding it, so the pane keeps its place and width.
void CMainFrame::ShowLockStates(const CLockStates& states)
{
    m_indicators[ID_INDICATOR_CAPS]->setText(states.bCaps ? QStringLiteral("CAP") : QString());
    m_indicators[ID_INDICATOR_NUM]->setText(states.bNum ? QStringLiteral("NUM") : QString());
    m_indicators[ID_INDICATOR_SCRL]->setText(states.bScroll ? QStringLiteral("SCRL") : QString());
}
