#pragma once

#include "core/CommandTarget.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class CDocManager;
class CHelpWindow;
class CLockKeyQuery;
struct CLockStates;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

// The program's main window: the MDI area with one window per open day, the menus (menu 2 with no day open,
// menu 3 while a day is open), the toolbar, the status bar and the routing of every command.
class CMainFrame : public QMainWindow, public ICommandTarget
{
    Q_OBJECT

public:
    // Builds the window with its menus, toolbar and status bar; it is shown by ShowMaximizedOnScreen. With
    // bDayFollows (a new day is made at once) the menu bar is filled with the day's menus from the start,
    // instead of the menus without a day first, until SetDayFollows(false). With bCommandsHeld the frame
    // starts with its commands held (see HoldCommands), for the caller to release.
    explicit CMainFrame(QWidget* parent = nullptr, bool bDayFollows = false, bool bCommandsHeld = false);
    ~CMainFrame() override;

    // Shows the window maximized, giving it the screen's available area itself where no window manager does.
    void ShowMaximizedOnScreen();
    // Gives the hidden window the screen's available area and lays its parts out for it, so that a day window
    // made before the window is shown is laid out for the size it shows at.
    void LayOutForScreen();
    // Gives the window the program icon. The window system takes it drawn at several sizes, which is no part
    // of the first picture: the application sets it once the window has been painted.
    void SetProgramIcon();

    // The action of command id (one per id; recent files are ID_FILE_MRU_FILE1 + 0..3), or null.
    QAction* Action(unsigned id) const;
    // The menus in the menu bar now, left to right.
    QList<QMenu*> CurrentMenus() const;
    // True while menu 3 (a day open) is shown.
    bool IsDayMenu() const { return m_bDayMenu; }
    // Ends (or starts) counting a day that is about to be opened as open for the menus; the next
    // UpdateCommands shows the menus for the days really open.
    void SetDayFollows(bool bDayFollows) { m_bDayFollows = bDayFollows; }

    CDocManager& DocManager() { return *m_pDocManager; }
    QMdiArea* MdiArea() const { return m_pArea; }
    QToolBar* ToolBar() const { return m_pToolBar; }
    // The help window, created on first use; owned by the frame.
    CHelpWindow* HelpWindow();

    // Runs command id through the active view, the document, the frame and the application, in that order;
    // true when one of them handled it. An error escaping a handler shows "Command failed." and returns
    // false.
    bool RouteCommand(unsigned id);
    // Whether command id is enabled now: the first target in the route that answers decides; none disables.
    bool IsCommandEnabled(unsigned id);
    // Brings every action's enabled and checked state, the menus and the title up to date.
    void UpdateCommands();
    // While the commands are held, UpdateCommands brings the menus and the title up to date at once but
    // leaves the actions' states to the last ReleaseCommands, which asks for them once if any were due.
    // Start-up holds them while it builds the window and its day, when nothing draws the window or reaches
    // an action in between.
    void HoldCommands() { ++m_nCommandHolds; }
    void ReleaseCommands();

    // The frame's own commands: the Window menu, the toolbar and status bar switches, the Tools commands with
    // no day open.
    bool OnCommand(unsigned id) override;
    std::optional<bool> OnUpdateCommand(unsigned id) override;

    // The lock keys as the status bar shows them now.
    QString IndicatorText(unsigned id) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class CDocTarget;
    class CAppTarget;

    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    // The action of command id; its status bar prompt is the string of the same id (none without one).
    QAction* AddAction(unsigned id, const QString& text, const char* shortcut = nullptr,
                       const char* icon = nullptr);
    QMenu* NewMenu(const QString& title, const char* helpAnchor);
    // Shows the prompt of a greyed item of menu under pos (menu coordinates), or takes it away again (also
    // with a null menu).
    void ShowGreyedPrompt(QMenu* menu, const QPoint& pos);

    void UpdateMenuBar();
    // Every action's enabled state (recent files keep their own) and the two switches' checks.
    void UpdateActionStates();
    // Gives the window the primary screen's available area.
    void FitToScreen();
    void UpdateTitle();
    void UpdateRecentFiles();
    void UpdateWindowMenu();
    // Asks for the lock-key states; the panes show them once the answer has come.
    void UpdateIndicators();
    void ShowLockStates(const CLockStates& states);
    void CascadeDayWindows();
    std::vector<ICommandTarget*> Route();

    bool OnAppCommand(unsigned id);
    std::optional<bool> OnAppUpdateCommand(unsigned id);
    void ShowHelp(const QString& topic);
    bool HandleHelpEvent(QObject* watched, QEvent* event);

    QMdiArea* m_pArea = nullptr;
    CDocManager* m_pDocManager = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QLabel* m_pMessage = nullptr;
    std::map<unsigned, QLabel*> m_indicators;
    std::unique_ptr<CLockKeyQuery> m_pLockQuery;
    QTimer* m_pLockPoll = nullptr; // takes the lock-key answers that have come
    QPointer<CHelpWindow> m_pHelp;
    std::unique_ptr<CDocTarget> m_pDocTarget;
    std::unique_ptr<CAppTarget> m_pAppTarget;

    std::map<unsigned, QAction*> m_actions;
    int m_nCommandHolds = 0;
    bool m_bActionStatesDue = false; // asked for while the commands were held
    std::vector<QAction*> m_windowActions;
    bool m_bGreyedPrompt = false; // the status bar shows a greyed menu item's prompt
    QMenu* m_pFileMenuNoDay = nullptr;
    QMenu* m_pFileMenuDay = nullptr;
    QMenu* m_pViewMenuNoDay = nullptr;
    QMenu* m_pViewMenuDay = nullptr;
    QMenu* m_pToolsMenu = nullptr;
    QMenu* m_pOptionsMenu = nullptr;
    QMenu* m_pWindowMenu = nullptr;
    QMenu* m_pHelpMenu = nullptr;
    QAction* m_pWindowListSeparator = nullptr;
    bool m_bDayMenu = false;
    bool m_bMenuBuilt = false;
    bool m_bDayFollows = false;
    bool m_bSettingTitle = false;
    QString m_strTitle;
    bool m_bProgramIcon = false; // SetProgramIcon has run
};
