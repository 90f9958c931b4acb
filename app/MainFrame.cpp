#include "app/MainFrame.h"

#include "app/DocManager.h"
#include "app/HelpWindow.h"
#include "app/LockKeyQuery.h"
#include "app/ShellRegistration.h"
#include "app/SvgIcon.h"
#include "controls/MessageBox.h"
#include "core/CommandIds.h"
#include "core/StringTable.h"
#include "core/UserFoodFile.h"
#include "core/VytDoc.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>

namespace {

// The main window's title without a day: string 2.
QString MainFrameTitle()
{
    return QString::fromStdString(LoadString(IDS_MAINFRAME_TITLE).value_or(std::string()));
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

// The toolbar pictures and help pages live in the static library; naming the resource keeps them linked.
static void InitShellResources()
{
    Q_INIT_RESOURCE(shell);
}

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
        case ID_FILE_EXPORT:
            m_manager.OnFileExport(pDoc);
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
        if (id == ID_FILE_SAVE || id == ID_FILE_SAVE_AS || id == ID_FILE_EXPORT || id == ID_FILE_CLOSE)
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

CMainFrame::CMainFrame(QWidget* parent, bool bDayFollows, bool bCommandsHeld)
    : QMainWindow(parent), m_nCommandHolds(bCommandsHeld ? 1 : 0), m_bDayFollows(bDayFollows)
{
    InitShellResources();
    InitDesktopResources();
    setObjectName(QStringLiteral("MainFrame"));
    m_strTitle = MainFrameTitle();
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

    // The personal food file turning unreadable is noticed by a lookup, perhaps in the middle of a paint: the
    // message comes once that is over. The file keeps serving what it last read meanwhile.
    theUserFoodFile.SetReadErrorHandler([this](const std::string& text) {
        QTimer::singleShot(0, this, [this, message = QString::fromStdString(text)] {
            VytMessageBox(this, message, MbIcon::Exclamation);
        });
    });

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
    theUserFoodFile.SetReadErrorHandler(nullptr);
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

void CMainFrame::FitToScreen()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
}

void CMainFrame::LayOutForScreen()
{
    FitToScreen();
    if (QLayout* frameLayout = layout())
        frameLayout->activate();
    // A hidden scroll area places its viewport, where day windows are maximized, only once told its size.
    QResizeEvent resize(m_pArea->size(), QSize());
    QCoreApplication::sendEvent(m_pArea, &resize);
}

void CMainFrame::ShowMaximizedOnScreen()
{
    // Without a window manager nothing maximizes the window; it is given the screen's free area first.
    FitToScreen();
    showMaximized();
    // Nor does anything give it the keyboard there; a window manager decides for itself.
    activateWindow();
}

void CMainFrame::SetProgramIcon()
{
    if (m_bProgramIcon)
        return;
    m_bProgramIcon = true;
    setWindowIcon(SvgIcon(QLatin1String(PROGRAM_ICON_RESOURCE)));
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
    if (m_nCommandHolds > 0)
        m_bActionStatesDue = true;
    else
        UpdateActionStates();
    UpdateTitle();
}

void CMainFrame::ReleaseCommands()
{
    if (m_nCommandHolds == 0 || --m_nCommandHolds > 0 || !m_bActionStatesDue)
        return;
    m_bActionStatesDue = false;
    UpdateActionStates();
}

void CMainFrame::UpdateActionStates()
{
    for (const auto& [id, action] : m_actions) {
        if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + CRecentFileList::MAX_FILES)
            continue;
        action->setEnabled(IsCommandEnabled(id));
    }
    m_actions[ID_VIEW_TOOLBAR]->setChecked(m_pToolBar && !m_pToolBar->isHidden());
    m_actions[ID_VIEW_STATUS_BAR]->setChecked(!statusBar()->isHidden());
}

void CMainFrame::UpdateTitle()
{
    QString title = MainFrameTitle();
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

void CMainFrame::ShowGreyedPrompt(QMenu* menu, const QPoint& pos)
{
    // The style never makes a greyed item current, so the menu shows no prompt for it; it is shown here,
    // after the menu has handled the move, so that the menu's own clearing does not wipe it.
    QAction* action = menu ? menu->actionAt(pos) : nullptr;
    const bool bGreyed = action && !action->isEnabled() && !action->isSeparator() && !action->menu();
    if (m_bGreyedPrompt) {
        // Taken away at once, before the menu shows the prompt of an item it can make current.
        m_bGreyedPrompt = false;
        QStatusTipEvent tip{QString()};
        QCoreApplication::sendEvent(this, &tip);
    }
    if (!bGreyed)
        return;
    m_bGreyedPrompt = true;
    QTimer::singleShot(0, this, [this, action = QPointer<QAction>(action), menu = QPointer<QMenu>(menu)] {
        if (m_bGreyedPrompt && action && menu && menu->isVisible()) {
            QStatusTipEvent tip(action->statusTip());
            QCoreApplication::sendEvent(this, &tip);
        }
    });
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
    case QEvent::MouseMove:
        if (auto* menu = qobject_cast<QMenu*>(watched))
            ShowGreyedPrompt(menu, static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::Hide:
    case QEvent::Leave:
        if (m_bGreyedPrompt && qobject_cast<QMenu*>(watched))
            ShowGreyedPrompt(nullptr, QPoint());
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}
