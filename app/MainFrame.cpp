#include "app/MainFrame.h"

#include "app/AboutDlg.h"
#include "app/DocManager.h"
#include "app/HelpWindow.h"
#include "app/MessageBox.h"
#include "app/Resource.h"
#include "app/ShellRegistration.h"
#include "app/VytApp.h"
#include "core/VytDoc.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWhatsThis>

#include <algorithm>
#include <dlfcn.h>

// The toolbar pictures and help pages live in the static library; naming the resource keeps them linked.
static void InitShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace {

const char* const IDLE_PROMPT = "For Help, press F1";

// Lock-key states as the X server's keyboard extension reports them. libX11 is only asked when the xcb
// platform has loaded it already; elsewhere (offscreen, Wayland) the states are unknown and the panes show
// off.
struct CLockStates
{
    bool bCaps = false;
    bool bNum = false;
    bool bScroll = false;
};

std::optional<CLockStates> QueryLockStates()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return std::nullopt;
    using InternAtomFn = unsigned long (*)(Display*, const char*, int);
    using GetNamedIndicatorFn = int (*)(Display*, unsigned long, int*, int*, void*, int*);
    static void* const lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    static const auto internAtom = lib ? reinterpret_cast<InternAtomFn>(dlsym(lib, "XInternAtom")) : nullptr;
    static const auto getNamed =
        lib ? reinterpret_cast<GetNamedIndicatorFn>(dlsym(lib, "XkbGetNamedIndicator")) : nullptr;
    if (!internAtom || !getNamed)
        return std::nullopt;
    Display* display = x11->display();
    auto state = [&](const char* name) {
        const unsigned long atom = internAtom(display, name, 1);
        int on = 0;
        return atom != 0 && getNamed(display, atom, nullptr, &on, nullptr, nullptr) && on;
    };
    CLockStates states;
    states.bCaps = state("Caps Lock");
    states.bNum = state("Num Lock");
    states.bScroll = state("Scroll Lock");
    return states;
}

bool IsLocalFileDrop(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return false;
    for (const QUrl& url : data->urls())
        if (!url.isLocalFile())
            return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The document link of the route: the commands a day answers for itself.
class CMainFrame::CDocTarget : public ICommandTarget
{
public:
    explicit CDocTarget(CDocManager& manager) : m_manager(manager) {}

    bool OnCommand(unsigned id) override
    {
        CVytDoc* pDoc = m_manager.ActiveDocument();
        if (!pDoc)
            return false;
        switch (id) {
        case ID_FILE_SAVE:
            m_manager.OnFileSave(pDoc);
            return true;
        case ID_FILE_SAVE_AS:
            m_manager.OnFileSaveAs(pDoc);
            return true;
        case ID_FILE_CLOSE:
            m_manager.CloseDocument(pDoc);
            return true;
        default:
            return false;
        }
    }

    std::optional<bool> OnUpdateCommand(unsigned id) override
    {
        if (id == ID_FILE_SAVE || id == ID_FILE_SAVE_AS || id == ID_FILE_CLOSE)
            return m_manager.ActiveDocument() != nullptr ? std::optional<bool>(true) : std::nullopt;
        return std::nullopt;
    }

private:
    CDocManager& m_manager;
};

// The application link of the route: files, printer set-up, exit and help.
class CMainFrame::CAppTarget : public ICommandTarget
{
public:
    explicit CAppTarget(CMainFrame& frame) : m_frame(frame) {}
    bool OnCommand(unsigned id) override { return m_frame.OnAppCommand(id); }
    std::optional<bool> OnUpdateCommand(unsigned id) override { return m_frame.OnAppUpdateCommand(id); }

private:
    CMainFrame& m_frame;
};

// ---------------------------------------------------------------------------------------------------------------

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    InitShellResources();
    InitDesktopResources();
    setObjectName(QStringLiteral("MainFrame"));
    setWindowIcon(QIcon(QLatin1String(PROGRAM_ICON_RESOURCE)));
    m_strTitle = QStringLiteral("Quorvanta Gravidel");
    setWindowTitle(m_strTitle);
    setAcceptDrops(true);

    m_pArea = new QMdiArea(this);
    m_pArea->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_pArea);

    m_pDocManager = new CDocManager(m_pArea, this, this);
    m_pDocTarget = std::make_unique<CDocTarget>(*m_pDocManager);
    m_pAppTarget = std::make_unique<CAppTarget>(*this);

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();

    connect(m_pArea, &QMdiArea::subWindowActivated, this, [this] { UpdateCommands(); });
    connect(m_pDocManager, &CDocManager::DocumentsChanged, this, [this] { UpdateCommands(); });
    connect(m_pDocManager, &CDocManager::RecentFilesChanged, this, [this] { UpdateRecentFiles(); });
    connect(m_pDocManager, &CDocManager::FrameStateChanged, this, [this] { UpdateTitle(); });
    // A maximized day window puts "- [title]" into the frame's caption; the caption is the frame's own.
    connect(this, &QWidget::windowTitleChanged, this, [this](const QString& title) {
        if (!m_bSettingTitle && title != m_strTitle)
            QTimer::singleShot(0, this, [this] { UpdateTitle(); });
    });
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateCommands(); });
    qApp->installEventFilter(this);

    UpdateRecentFiles();
    UpdateCommands();
}

CMainFrame::~CMainFrame()
{
    qApp->removeEventFilter(this);
    // Days go before the frame's widgets: each view empties its day as it is destroyed.
    m_pDocManager->CloseAllDocuments();
    // The members are gone before the base class deletes the child widgets, whose going would otherwise still
    // reach this frame's handlers.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(m_pArea, nullptr, this, nullptr);
    disconnect(m_pDocManager, nullptr, this, nullptr);
    disconnect(this, nullptr, this, nullptr);
    delete m_pHelp.data();
}

QAction* CMainFrame::AddAction(unsigned id, const QString& text, const QString& prompt, const char* shortcut,
                               const char* icon)
{
    auto* action = new QAction(text, this);
    action->setData(id);
    action->setStatusTip(prompt);
    if (shortcut)
        action->setShortcut(QKeySequence(QLatin1String(shortcut)));
    if (icon) {
        action->setIcon(QIcon(QStringLiteral(":/toolbar/%1.svg").arg(QLatin1String(icon))));
        // The pictures belong to the toolbar; the menus list plain text.
        action->setIconVisibleInMenu(false);
    }
    // Every action also belongs to the frame itself, so its key works whichever menu is shown.
    addAction(action);
    connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    m_actions[id] = action;
    return action;
}

void CMainFrame::CreateActions()
{
    AddAction(ID_FILE_NEW, QStringLiteral("&New"), QStringLiteral("Create a new document"), "Ctrl+N", "new");
    AddAction(ID_FILE_OPEN, QStringLiteral("&Open..."), QStringLiteral("Open an existing document"), "Ctrl+O",
              "open");
    AddAction(ID_FILE_CLOSE, QStringLiteral("&Close"), QStringLiteral("Close the active document"));
    AddAction(ID_FILE_SAVE, QStringLiteral("&Save"), QStringLiteral("Save the active document"), "Ctrl+S",
              "save");
    AddAction(ID_FILE_SAVE_AS, QStringLiteral("Save &As..."),
              QStringLiteral("Save the active document with a new name"));
    AddAction(ID_FILE_PRINT, QStringLiteral("&Print..."), QStringLiteral("Print the active document"),
              "Ctrl+P", "print");
    AddAction(ID_FILE_PRINT_SETUP, QStringLiteral("P&rint Setup..."),
              QStringLiteral("Change the printer and printing options"));
    for (unsigned i = 0; i < CRecentFileList::MAX_FILES; ++i)
        AddAction(ID_FILE_MRU_FILE1 + i, QStringLiteral("Recent File"), QStringLiteral("Open this document"));
    AddAction(ID_APP_EXIT, QStringLiteral("E&xit"),
              QStringLiteral("Quit the application; prompts to save documents"));

    AddAction(ID_VIEW_CALORIC_ANALYSIS, QStringLiteral("&Caloric analysis ..."),
              QStringLiteral("Show graphic analysis of caloric intake from protein, carbohydrate and fat."));
    AddAction(ID_VIEW_NUTRIENT_ANALYSIS, QStringLiteral("&Nutrient analysis ..."),
              QStringLiteral("Show graphic analysis of each nutrient from meals."));
    AddAction(ID_VIEW_TOOLBAR, QStringLiteral("&Toolbar"), QStringLiteral("Show or hide the toolbar"))
        ->setCheckable(true);
    AddAction(ID_VIEW_STATUS_BAR, QStringLiteral("&Status Bar"),
              QStringLiteral("Show or hide the status bar"))
        ->setCheckable(true);

    AddAction(ID_TOOLS_WEIGHT_PLAN, QStringLiteral("&Weight Control Plan ..."),
              QStringLiteral("Set up plan to control your weight"));
    AddAction(ID_TOOLS_DESIRABLE_WEIGHT, QStringLiteral("&Desirable weight ..."),
              QStringLiteral("Find your ideal weight"));
    AddAction(ID_TOOLS_CALORIC_MOTHER, QStringLiteral("&Mother's ..."),
              QStringLiteral("Determine caloric and nutrient requirements of the mother"));
    AddAction(ID_TOOLS_CALORIC_CHILD, QStringLiteral("&Child's ..."),
              QStringLiteral("Determine caloric and nutrient requirements of the child"));

    AddAction(ID_OPTIONS_SEARCH_MODE, QStringLiteral("&Search Mode"),
              QStringLiteral("Search for specific food names"));
    AddAction(ID_OPTIONS_GROUPS_MODE, QStringLiteral("Food &Groups Mode"),
              QStringLiteral("Display food items by groups"));
    AddAction(ID_OPTIONS_PERSONAL_DB, QStringLiteral("&Personal Food Database"),
              QStringLiteral("Show food items from your personal food database"));
    AddAction(ID_OPTIONS_PRINTER_FONT, QStringLiteral("Choose Printer &Font ..."),
              QStringLiteral("Select font for printed nutritional analysis"));
    AddAction(ID_OPTIONS_SCREEN_COLOR, QStringLiteral("Choose Screen &Color ..."),
              QStringLiteral("Select the background color of your window"));
    AddAction(ID_OPTIONS_FAT_WARNING, QStringLiteral("Set Fat &Warning Level ..."),
              QStringLiteral("Set warning flag when fat calories exceeds threshold"));

    AddAction(ID_WINDOW_CASCADE, QStringLiteral("&Cascade"),
              QStringLiteral("Arrange windows so they overlap"));
    AddAction(ID_WINDOW_TILE_HORZ, QStringLiteral("&Tile"),
              QStringLiteral("Arrange windows as non-overlapping tiles"));
    AddAction(ID_WINDOW_ARRANGE, QStringLiteral("&Arrange Icons"),
              QStringLiteral("Arrange icons at the bottom of the window"));

    AddAction(ID_HELP_INDEX, QStringLiteral("&Index"), QStringLiteral("List Help topics"));
    AddAction(ID_HELP_USING, QStringLiteral("&Using Help"),
              QStringLiteral("Display instructions about how to use help"));
    AddAction(ID_APP_ABOUT, QStringLiteral("&About Quorvanta Gravidel..."),
              QStringLiteral("Display program information, version number and copyright"), nullptr, "about");
    AddAction(ID_CONTEXT_HELP, QStringLiteral("Help"),
              QStringLiteral("Display help for clicked on buttons, menus and windows"), "Shift+F1",
              "contexthelp");
    AddAction(ID_HELP, QStringLiteral("Help"), QStringLiteral("List Help topics"), "F1");
    AddAction(ID_DEFAULT_HELP, QStringLiteral("Help"), QStringLiteral("List Help topics"));
}

QMenu* CMainFrame::NewMenu(const QString& title, const char* helpAnchor)
{
    auto* menu = new QMenu(title, this);
    menu->setProperty(HELP_TOPIC_PROPERTY, QStringLiteral("%1#%2").arg(QLatin1String(HELP_INDEX_TOPIC),
                                                                       QLatin1String(helpAnchor)));
    // Enabled states are asked for just before a menu opens, as the commands' owners see them then.
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
    return menu;
}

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
    for (unsigned id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS})
        m_pFileMenuDay->addAction(m_actions[id]);
    m_pFileMenuDay->addSeparator();
    m_pFileMenuDay->addAction(m_actions[ID_FILE_PRINT]);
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
    m_pWindowListSeparator = m_pWindowMenu->addSeparator();
    connect(m_pWindowMenu, &QMenu::aboutToShow, this, [this] { UpdateWindowMenu(); });

    m_pHelpMenu = NewMenu(QStringLiteral("&Help"), "help-menu");
    m_pHelpMenu->addAction(m_actions[ID_HELP_INDEX]);
    m_pHelpMenu->addAction(m_actions[ID_HELP_USING]);
    m_pHelpMenu->addSeparator();
    m_pHelpMenu->addAction(m_actions[ID_APP_ABOUT]);

    UpdateMenuBar();
}

void CMainFrame::CreateToolBar()
{
    m_pToolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_pToolBar->setObjectName(QStringLiteral("ToolBar"));
    m_pToolBar->setMovable(false);
    m_pToolBar->setFloatable(false);
    m_pToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_pToolBar->setIconSize(QSize(16, 15));
    m_pToolBar->addAction(m_actions[ID_FILE_NEW]);
    m_pToolBar->addAction(m_actions[ID_FILE_OPEN]);
    m_pToolBar->addAction(m_actions[ID_FILE_SAVE]);
    m_pToolBar->addSeparator();
    m_pToolBar->addAction(m_actions[ID_FILE_PRINT]);
    m_pToolBar->addAction(m_actions[ID_APP_ABOUT]);
    m_pToolBar->addAction(m_actions[ID_CONTEXT_HELP]);
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    m_pMessage = new QLabel(QLatin1String(IDLE_PROMPT), bar);
    m_pMessage->setObjectName(QStringLiteral("MessagePane"));
    bar->addWidget(m_pMessage, 1);
    for (const auto& [id, text] : {std::pair{ID_INDICATOR_CAPS, "CAP"}, std::pair{ID_INDICATOR_NUM, "NUM"},
                                   std::pair{ID_INDICATOR_SCRL, "SCRL"}}) {
        auto* pane = new QLabel(bar);
        pane->setObjectName(QLatin1String(text));
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The pane keeps its width when its text is off, as the key's name fits it.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
        bar->addPermanentWidget(pane);
        m_indicators[id] = pane;
    }
    UpdateIndicators();
}

void CMainFrame::ShowMaximizedOnScreen()
{
    // Without a window manager nothing maximizes the window; it is given the screen's free area first.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    // Nor does anything give it the keyboard there; a window manager decides for itself.
    activateWindow();
}

CHelpWindow* CMainFrame::HelpWindow()
{
    if (!m_pHelp)
        m_pHelp = new CHelpWindow(this);
    return m_pHelp;
}

QAction* CMainFrame::Action(unsigned id) const
{
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QList<QMenu*> CMainFrame::CurrentMenus() const
{
    QList<QMenu*> menus;
    for (QAction* action : menuBar()->actions())
        if (QMenu* menu = action->menu())
            menus.append(menu);
    return menus;
}

// ---------------------------------------------------------------------------------------------------------------
// Routing

std::vector<ICommandTarget*> CMainFrame::Route()
{
    std::vector<ICommandTarget*> route;
    if (auto* view = dynamic_cast<ICommandTarget*>(m_pDocManager->ActiveView()))
        route.push_back(view);
    route.push_back(m_pDocTarget.get());
    route.push_back(this);
    route.push_back(m_pAppTarget.get());
    return route;
}

bool CMainFrame::IsCommandEnabled(unsigned id)
{
    try {
        for (ICommandTarget* target : Route())
            if (std::optional<bool> enabled = target->OnUpdateCommand(id))
                return *enabled;
    } catch (...) {
        // Asking is not running: a failing question leaves the command off rather than interrupting the user.
    }
    return false;
}

bool CMainFrame::RouteCommand(unsigned id)
{
    // A key may arrive before the menus were brought up to date; the owner decides now.
    if (!IsCommandEnabled(id))
        return false;
    bool bHandled = false;
    try {
        for (ICommandTarget* target : Route()) {
            if (target->OnCommand(id)) {
                bHandled = true;
                break;
            }
        }
    } catch (...) {
        VytMessageBox(this, QStringLiteral("Command failed."), MbIcon::Stop);
    }
    UpdateCommands();
    return bHandled;
}

void CMainFrame::UpdateCommands()
{
    UpdateMenuBar();
    for (const auto& [id, action] : m_actions) {
        if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + CRecentFileList::MAX_FILES)
            continue;
        action->setEnabled(IsCommandEnabled(id));
    }
    m_actions[ID_VIEW_TOOLBAR]->setChecked(m_pToolBar && !m_pToolBar->isHidden());
    m_actions[ID_VIEW_STATUS_BAR]->setChecked(!statusBar()->isHidden());
    UpdateTitle();
}

void CMainFrame::UpdateMenuBar()
{
    const bool bDay = !m_pDocManager->Documents().empty();
    if (m_bMenuBuilt && bDay == m_bDayMenu)
        return;
    m_bMenuBuilt = true;
    m_bDayMenu = bDay;
    QMenuBar* bar = menuBar();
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

void CMainFrame::UpdateTitle()
{
    QString title = QStringLiteral("Quorvanta Gravidel");
    if (CVytDoc* pDoc = m_pDocManager->ActiveDocument())
        title += QStringLiteral(" - ") + QString::fromStdString(pDoc->GetTitle());
    m_strTitle = title;
    if (windowTitle() != title) {
        m_bSettingTitle = true;
        setWindowTitle(title);
        m_bSettingTitle = false;
    }
    // A maximized day window with a caption of its own would add " - [title]" to the frame's caption; it
    // shows no caption bar then anyway, so it gets its title back only when restored.
    for (CVytDoc* pDoc : m_pDocManager->Documents()) {
        QMdiSubWindow* frame = m_pDocManager->FrameOf(pDoc);
        if (!frame)
            continue;
        const QString caption = frame->isMaximized() ? QString() : QString::fromStdString(pDoc->GetTitle());
        if (frame->windowTitle() != caption)
            frame->setWindowTitle(caption);
    }
}

void CMainFrame::UpdateRecentFiles()
{
    const QStringList& files = m_pDocManager->RecentFiles().Files();
    for (unsigned i = 0; i < CRecentFileList::MAX_FILES; ++i) {
        QAction* action = m_actions[ID_FILE_MRU_FILE1 + i];
        if (i < static_cast<unsigned>(files.size())) {
            QString path = files[static_cast<int>(i)];
            // A literal "&" in a path must not become a mnemonic.
            path.replace(QLatin1Char('&'), QStringLiteral("&&"));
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

void CMainFrame::UpdateWindowMenu()
{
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
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(++n).arg(title), m_pWindowMenu);
        action->setCheckable(true);
        action->setChecked(pDoc == pActive);
        action->setStatusTip(QStringLiteral("Activate this window"));
        connect(action, &QAction::triggered, this, [this, pDoc] {
            if (QMdiSubWindow* frame = m_pDocManager->FrameOf(pDoc))
                m_pArea->setActiveSubWindow(frame);
        });
        m_pWindowMenu->addAction(action);
        m_windowActions.push_back(action);
    }
}

void CMainFrame::CascadeDayWindows()
{
    // Each window is as large as the area allows once the others' caption bars show above it, the active one
    // in front; the view has no size of its own to offer, so sizes come from the area alone.
    QList<QMdiSubWindow*> frames;
    for (QMdiSubWindow* frame : m_pArea->subWindowList(QMdiArea::CreationOrder))
        if (!frame->isHidden() && !frame->isMinimized())
            frames.append(frame);
    if (QMdiSubWindow* active = m_pArea->currentSubWindow(); active && frames.removeOne(active))
        frames.append(active);
    if (frames.isEmpty())
        return;
    const QSize area = m_pArea->viewport()->size();
    const int step = std::max(
        8, frames.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frames.first()) + 4);
    // Past half the area's height the cascade starts again at the top left.
    const int steps = std::clamp(area.height() / 2 / step + 1, 1, static_cast<int>(frames.size()));
    const QSize size(std::max(area.width() - (steps - 1) * step, area.width() / 2),
                     std::max(area.height() - (steps - 1) * step, area.height() / 2));
    for (int i = 0; i < frames.size(); ++i) {
        QMdiSubWindow* frame = frames[i];
        frame->showNormal();
        const int offset = (i % steps) * step;
        frame->setGeometry(QRect(QPoint(offset, offset), size));
        frame->raise();
    }
    m_pArea->setActiveSubWindow(frames.last());
}

QString CMainFrame::IndicatorText(unsigned id) const
{
    auto it = m_indicators.find(id);
    return it == m_indicators.end() ? QString() : it->second->text();
}

void CMainFrame::UpdateIndicators()
{
    const CLockStates states = QueryLockStates().value_or(CLockStates{});
    m_indicators[ID_INDICATOR_CAPS]->setText(states.bCaps ? QStringLiteral("CAP") : QString());
    m_indicators[ID_INDICATOR_NUM]->setText(states.bNum ? QStringLiteral("NUM") : QString());
    m_indicators[ID_INDICATOR_SCRL]->setText(states.bScroll ? QStringLiteral("SCRL") : QString());
}

// ---------------------------------------------------------------------------------------------------------------
// The frame's and the application's commands

bool CMainFrame::OnCommand(unsigned id)
{
    switch (id) {
    case ID_WINDOW_CASCADE:
        CascadeDayWindows();
        return true;
    case ID_WINDOW_TILE_HORZ:
        m_pArea->tileSubWindows();
        return true;
    case ID_WINDOW_ARRANGE: {
        // Minimized day windows line up along the bottom edge, left to right.
        int x = 0;
        const int bottom = m_pArea->viewport()->height();
        for (QMdiSubWindow* frame : m_pArea->subWindowList()) {
            if (!frame->isMinimized())
                continue;
            frame->move(x, bottom - frame->height());
            x += frame->width();
        }
        return true;
    }
    case ID_VIEW_TOOLBAR:
        m_pToolBar->setVisible(m_pToolBar->isHidden());
        return true;
    case ID_VIEW_STATUS_BAR:
        statusBar()->setVisible(statusBar()->isHidden());
        return true;
    default:
        return false;
    }
}

std::optional<bool> CMainFrame::OnUpdateCommand(unsigned id)
{
    switch (id) {
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_ARRANGE:
        return !m_pArea->subWindowList().isEmpty();
    case ID_VIEW_TOOLBAR:
    case ID_VIEW_STATUS_BAR:
        return true;
    case ID_TOOLS_WEIGHT_PLAN:
    case ID_TOOLS_DESIRABLE_WEIGHT:
    case ID_TOOLS_CALORIC_MOTHER:
    case ID_TOOLS_CALORIC_CHILD:
        // The calculators are not part of the program yet.
        return false;
    default:
        return std::nullopt;
    }
}

bool CMainFrame::OnAppCommand(unsigned id)
{
    if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + CRecentFileList::MAX_FILES) {
        m_pDocManager->OpenRecentFile(static_cast<int>(id - ID_FILE_MRU_FILE1));
        return true;
    }
    switch (id) {
    case ID_FILE_NEW:
        m_pDocManager->OnFileNew();
        return true;
    case ID_FILE_OPEN:
        m_pDocManager->OnFileOpen();
        return true;
    case ID_FILE_PRINT_SETUP: {
        QPageSetupDialog dialog(&VytPrinter(), this);
        dialog.setWindowTitle(QStringLiteral("Print Setup"));
        dialog.exec();
        return true;
    }
    case ID_APP_EXIT:
        close();
        return true;
    case ID_HELP_INDEX:
    case ID_DEFAULT_HELP:
        ShowHelp(QLatin1String(HELP_INDEX_TOPIC));
        return true;
    case ID_HELP_USING:
        ShowHelp(QLatin1String(HELP_USING_TOPIC));
        return true;
    case ID_HELP:
        ShowHelp(HelpTopicForWidget(QApplication::focusWidget() ? QApplication::focusWidget() : this));
        return true;
    case ID_CONTEXT_HELP:
        QWhatsThis::enterWhatsThisMode();
        return true;
    case ID_APP_ABOUT:
        ShowAboutBox(this);
        return true;
    default:
        return false;
    }
}

std::optional<bool> CMainFrame::OnAppUpdateCommand(unsigned id)
{
    if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + CRecentFileList::MAX_FILES)
        return static_cast<int>(id - ID_FILE_MRU_FILE1) < m_pDocManager->RecentFiles().Count();
    switch (id) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_PRINT_SETUP:
    case ID_APP_EXIT:
    case ID_HELP_INDEX:
    case ID_HELP_USING:
    case ID_HELP:
    case ID_CONTEXT_HELP:
    case ID_DEFAULT_HELP:
    case ID_APP_ABOUT:
        return true;
    default:
        return std::nullopt;
    }
}

void CMainFrame::ShowHelp(const QString& topic)
{
    HelpWindow()->ShowTopic(topic);
}

// ---------------------------------------------------------------------------------------------------------------
// Events

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!m_pDocManager->SaveAllModified()) {
        event->ignore();
        return;
    }
    m_pDocManager->CloseAllDocuments();
    if (m_pHelp)
        m_pHelp->close();
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (IsLocalFileDrop(event->mimeData()))
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    if (!IsLocalFileDrop(event->mimeData()))
        return;
    event->acceptProposedAction();
    const QList<QUrl> urls = event->mimeData()->urls();
    // The files open once the drop has ended, so a failure message does not hold up the drag source.
    QTimer::singleShot(0, this, [this, urls] {
        for (const QUrl& url : urls)
            m_pDocManager->OpenDocumentFile(url.toLocalFile());
        activateWindow();
    });
}

void CMainFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        UpdateIndicators();
    QMainWindow::changeEvent(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_CapsLock ||
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_NumLock ||
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_ScrollLock)
            QTimer::singleShot(0, this, [this] { UpdateIndicators(); });
        if (event->type() == QEvent::KeyPress && HandleHelpEvent(watched, event))
            return true;
        break;
    case QEvent::WhatsThis:
    case QEvent::QueryWhatsThis:
        if (HandleHelpEvent(watched, event))
            return true;
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool CMainFrame::HandleHelpEvent(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;

    auto commandTopic = [](QAction* action) {
        bool ok = false;
        const unsigned id = action ? action->data().toUInt(&ok) : 0;
        return ok ? HelpTopicForCommand(id) : QString();
    };

    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // F1 on a highlighted menu item explains that command; in a dialog, the dialog. The frame's own F1
        // key serves the main window, where it is a shortcut and never arrives here as a key press.
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            QString topic = commandTopic(menu->activeAction());
            if (topic.isEmpty())
                topic = QLatin1String(HELP_INDEX_TOPIC);
            for (QWidget* popup = QApplication::activePopupWidget(); popup;
                 popup = QApplication::activePopupWidget())
                popup->close();
            ShowHelp(topic);
            return true;
        }
        if (widget->window() != this) {
            ShowHelp(HelpTopicForWidget(widget));
            return true;
        }
        return false;
    }

    if (!QWhatsThis::inWhatsThisMode())
        return false;
    auto* help = static_cast<QHelpEvent*>(event);
    if (event->type() == QEvent::QueryWhatsThis) {
        // Everything in the program has a help topic, so the pointer keeps its question mark everywhere.
        event->accept();
        return true;
    }
    QString topic;
    if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
        QAction* title = bar->actionAt(help->pos());
        if (title && title->menu())
            topic = HelpTopicForWidget(title->menu());
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
        QAction* item = menu->actionAt(help->pos());
        topic = commandTopic(item);
        if (topic.isEmpty() && item && item->menu())
            topic = HelpTopicForWidget(item->menu());
    }
    if (topic.isEmpty())
        topic = HelpTopicForWidget(widget);
    event->accept();
    QTimer::singleShot(0, this, [this, topic] {
        QWhatsThis::leaveWhatsThisMode();
        ShowHelp(topic);
    });
    return true;
}
