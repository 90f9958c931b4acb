// The frame's own commands, the application's commands and the help keys.
#include "app/AboutDlg.h"
#include "app/DocManager.h"
#include "app/HelpWindow.h"
#include "app/MainFrame.h"
#include "app/VytApp.h"
#include "controls/DialogServices.h"
#include "controls/PrintService.h"
#include "core/CommandIds.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWhatsThis>

#include <algorithm>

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
    const int step = CascadeStep(*frames.first());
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

bool CMainFrame::OnCommand(unsigned id)
{
    // With no day open the frame runs the calculators, through the same entry point as a day window. The
    // fat-warning level is a day window's: its menu item and buttons exist only with a day open.
    if (id != ID_OPTIONS_FAT_WARNING && RunCalculatorCommand(id, this))
        return true;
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
    default:
        return id == ID_OPTIONS_FAT_WARNING ? std::nullopt : UpdateCalculatorCommand(id);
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
    case ID_FILE_PRINT_SETUP:
        if (IPrintService* service = PrintService(this))
            service->PrintSetup(this);
        return true;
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
    // A modal dialog blocks every window but its own, the frame's help window too: help asked for while one
    // runs opens in a help window of that dialog, which can be read and scrolled while the dialog waits and
    // goes with it.
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != this) {
        auto* help = modal->findChild<CHelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
        if (help == nullptr)
            help = new CHelpWindow(modal);
        help->ShowTopic(topic);
        return;
    }
    HelpWindow()->ShowTopic(topic);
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
