// Start-up as the command line asks: the day, the splash window and the maximized main window.
#include "app/DocManager.h"
#include "app/InstanceServer.h"
#include "app/MainFrame.h"
#include "app/VytApp.h"
#include "controls/MessageBox.h"
#include "core/CommandIds.h"
#include "core/CommandLine.h"
#include "core/ProfileFile.h"
#include "core/VytDoc.h"
#include "view/ViewLayout.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <ostream>

namespace {

class ShellStartup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Registration, the open socket and the settings all stay inside the test's folder.
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            m_saved.push_back({name, qgetenv(name)});
            const QString path = m_dir.filePath(QLatin1String(name));
            ASSERT_TRUE(QDir().mkpath(path));
            QFile::setPermissions(path,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv(name, QFile::encodeName(path));
        }
        m_previousProfile = AppProfile().GetPath();
        SetAppProfilePath(QFile::encodeName(m_dir.filePath(QStringLiteral("VYT.INI"))).toStdString());
        SetMessageBoxHook([this](const QString& text, MbIcon, MbButtons) {
            m_messages << text;
            return MbResult::Ok;
        });
    }

    void TearDown() override
    {
        m_app.reset();
        SetMessageBoxHook({});
        SetAppProfilePath(m_previousProfile);
        for (const auto& [name, value] : m_saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

    CVytApp& Start(const std::vector<std::string>& args)
    {
        m_app = std::make_unique<CVytApp>();
        EXPECT_TRUE(m_app->InitInstance(ParseCommandLine(args)));
        // Let the main window paint, and what follows its first paint happen.
        const QDeadlineTimer deadline(2000);
        while (!deadline.hasExpired() && (m_app->IsSplashPending() || deadline.remainingTime() > 1800))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return *m_app;
    }

    QTemporaryDir m_dir;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
    std::filesystem::path m_previousProfile;
    std::unique_ptr<CVytApp> m_app;
    QStringList m_messages;
};

TEST_F(ShellStartup, EmptyCommandLineGivesANewDayAndTheSplash)
{
    CVytApp& app = Start({});
    CMainFrame* frame = app.MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isMaximized());
    ASSERT_EQ(frame->DocManager().Documents().size(), 1u);
    EXPECT_EQ(frame->DocManager().Documents()[0]->GetTitle(), "KVX1");
    EXPECT_EQ(frame->windowTitle(), "Quorvanta Gravidel - KVX1");
    EXPECT_FALSE(app.IsSplashPending());
    ASSERT_NE(app.Splash(), nullptr) << "the splash goes over the main window once that is drawn";
    EXPECT_TRUE(app.Splash()->isVisible());
    EXPECT_EQ(app.Splash()->windowTitle(), "Quorvanta Gravidel")
        << "the program's title, from the string table";
    EXPECT_FALSE(frame->windowIcon().isNull()) << "the program icon follows the first paint";
    EXPECT_TRUE(m_messages.isEmpty());
    // The desktop learns the day file type once the window is up.
    EXPECT_TRUE(QFile::exists(
        m_dir.filePath(QStringLiteral("XDG_DATA_HOME/applications/quorvanta-gravidel.desktop"))));
}

// Start-up leaves Qt one thread for the fills it would spread over every core; the window must not look
// any different for it.
TEST_F(ShellStartup, TheWindowDrawnWithOnePaintThreadEqualsItDrawnWithOnePerCore)
{
    CMainFrame* frame = Start({}).MainFrame();
    QThreadPool* pool = QThreadPool::globalInstance();
    const int nStarted = pool->maxThreadCount();
    const QImage one = frame->grab().toImage();
    pool->setMaxThreadCount(std::max(4, QThread::idealThreadCount()));
    const QImage many = frame->grab().toImage();
    pool->setMaxThreadCount(nStarted);
    ASSERT_FALSE(one.isNull());
    EXPECT_EQ(one, many);
}

// The start gives the dialogs their colours only once its main window and day are built, so that Qt looks
// for no class palette as it makes and polishes their widgets. Every widget of the window must have the
// palette it had when the colours came first, and the window must look the same; a dialog made after the
// start has them.
TEST_F(ShellStartup, TheWindowBuiltBeforeTheDialogColoursIsTheWindowBuiltAfterThem)
{
    const auto palettes = [](const CMainFrame* frame) {
        std::vector<std::pair<QString, QPalette>> all;
        for (const QWidget* widget : frame->findChildren<QWidget*>())
            all.emplace_back(QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('/') +
                                 widget->objectName(),
                             widget->palette());
        return all;
    };
    CMainFrame* started = Start({}).MainFrame();
    QDialog dialog;
    dialog.ensurePolished(); // as it is shown: the class's palette is taken then
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_EQ(dialog.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    m_app->Splash()->hide();
    QApplication::setActiveWindow(started);
    QCoreApplication::processEvents();
    const auto startedPalettes = palettes(started);
    const QImage startedLook = started->grab().toImage();
    started->hide();

    // The same window built the way the start built it before, now that the colours are given.
    CMainFrame after(nullptr, true);
    after.LayOutForScreen();
    after.DocManager().OnFileNew();
    after.ShowMaximizedOnScreen();
    QApplication::setActiveWindow(&after);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const auto afterPalettes = palettes(&after);
    // What the start made after its first paint (the splash window, the program icon's widgets) is not in
    // the window built here; every widget of this one is matched with its like, in order.
    std::map<QString, std::vector<const QPalette*>> byKey;
    for (const auto& [key, palette] : startedPalettes)
        byKey[key].push_back(&palette);
    std::map<QString, std::size_t> nSeen;
    int nWidgets = 0;
    for (const auto& [key, palette] : afterPalettes) {
        const std::size_t n = nSeen[key]++;
        ASSERT_LT(n, byKey[key].size()) << key.toStdString() << " is not in the started window";
        EXPECT_TRUE(*byKey[key][n] == palette) << key.toStdString();
        ++nWidgets;
    }
    EXPECT_GT(nWidgets, 100);
    EXPECT_EQ(startedLook, after.grab().toImage());
}

// Every action as a user finds it: its text, key, prompt, enabled and checked state, and whether it shows.
struct CActionState
{
    unsigned id;
    QString text;
    QKeySequence key;
    QString prompt;
    bool bEnabled;
    bool bChecked;
    bool bVisible;
    bool operator==(const CActionState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CActionState& state)
{
    return out << state.id << " \"" << state.text.toStdString() << "\" " << state.key.toString().toStdString()
               << (state.bEnabled ? " enabled" : " greyed") << (state.bChecked ? " checked" : "")
               << (state.bVisible ? "" : " hidden");
}

std::vector<CActionState> ActionStates(const CMainFrame& frame)
{
    std::vector<CActionState> states;
    for (const QAction* action : frame.actions())
        states.push_back({action->data().toUInt(), action->text(), action->shortcut(), action->statusTip(),
                          action->isEnabled(), action->isChecked(), action->isVisible()});
    return states;
}

// Records the actions of the main window as its first paint finds them.
class CActionsAtFirstPaint : public QObject
{
public:
    std::optional<std::vector<CActionState>> states;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !states)
            if (auto* frame = qobject_cast<CMainFrame*>(watched))
                states = ActionStates(*frame);
        return false;
    }
};

// The start asks for the actions' states once, when its window and day are built, instead of at each step.
// What its first paint shows, and what the actions are afterwards, must be what asking at every step gave:
// the same frame made without holding its commands, taken through the start's steps.
TEST_F(ShellStartup, TheActionsAtTheFirstPaintAndAfterAreThoseOfAFrameAskingAtEveryStep)
{
    const auto settle = [] {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    const QString day = m_dir.filePath(QStringLiteral("day.qdy"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(GRAVIDEL_TEST_DATA "/example45.qdy"), day));
    const std::string dayArg = QFile::encodeName(day).toStdString();
    const std::string missingArg =
        QFile::encodeName(m_dir.filePath(QStringLiteral("none.qdy"))).toStdString();
    const struct
    {
        std::vector<std::string> args;
        bool bNewDay;
        std::string path;
    } cases[] = {
        {{}, true, ""}, {{"-e"}, false, ""}, {{dayArg}, false, dayArg}, {{missingArg}, false, missingArg}};
    for (const auto& c : cases) {
        const std::string label = c.args.empty() ? std::string("(new day)") : c.args[0];
        std::vector<CActionState> expected;
        {
            CMainFrame asking(nullptr, c.bNewDay);
            if (c.bNewDay) {
                asking.LayOutForScreen();
                asking.DocManager().OnFileNew();
            }
            asking.ShowMaximizedOnScreen();
            if (!c.path.empty())
                asking.DocManager().OpenDocumentFile(QFile::decodeName(QByteArray::fromStdString(c.path)));
            asking.SetDayFollows(false);
            asking.UpdateCommands();
            QApplication::setActiveWindow(&asking);
            settle();
            expected = ActionStates(asking);
            asking.DocManager().CloseAllDocuments();
        }
        ASSERT_GT(expected.size(), 30u);
        // The case tells something apart: a day open enables saving, none leaves it greyed.
        const auto save = std::find_if(expected.begin(), expected.end(),
                                       [](const CActionState& state) { return state.id == ID_FILE_SAVE; });
        ASSERT_NE(save, expected.end());
        EXPECT_EQ(save->bEnabled, c.bNewDay || c.path == dayArg) << label;

        CActionsAtFirstPaint watch;
        qApp->installEventFilter(&watch);
        CMainFrame* frame = Start(c.args).MainFrame();
        qApp->removeEventFilter(&watch);
        ASSERT_TRUE(watch.states.has_value()) << label;
        EXPECT_EQ(*watch.states, expected) << label << ": at the first paint";
        settle();
        EXPECT_EQ(ActionStates(*frame), expected) << label << ": after the start";
        m_app.reset();
    }
}

// Where a widget sits below the main window: each step the index among its parent's widgets and its class.
QString WidgetPath(const QWidget* widget, const QWidget* top)
{
    if (!widget)
        return QStringLiteral("none");
    QStringList steps;
    for (const QWidget* w = widget; w && w != top; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        const qsizetype index =
            parent ? parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).indexOf(w) : -1;
        steps.prepend(QStringLiteral("%1:%2").arg(index).arg(QLatin1String(w->metaObject()->className())));
    }
    return steps.join(QLatin1Char('/'));
}

// A frame's day windows taken through a start and what a user does next, with every signal the frame
// listens to and the windows' state after each step; and the main window's pictures on the way.
std::pair<QStringList, std::vector<QImage>> DayWindowsThroughAStart(bool bFramesInArea,
                                                                    const QString& dayPath)
{
    QStringList log;
    std::vector<QImage> looks;
    CMainFrame frame(nullptr, true);
    CDocManager& manager = frame.DocManager();
    manager.SetFramesMadeInArea(bFramesInArea);
    QMdiArea* area = frame.MdiArea();
    const auto index = [area](const QMdiSubWindow* window) {
        return area->subWindowList(QMdiArea::CreationOrder).indexOf(window);
    };
    QObject::connect(area, &QMdiArea::subWindowActivated, &frame, [&](QMdiSubWindow* window) {
        log << QStringLiteral("activated %1").arg(index(window));
    });
    QObject::connect(&manager, &CDocManager::DocumentsChanged, &frame, [&] { log << "documents"; });
    QObject::connect(&manager, &CDocManager::FrameStateChanged, &frame, [&] { log << "frame state"; });
    QObject::connect(&frame, &QWidget::windowTitleChanged, &frame,
                     [&](const QString& title) { log << QStringLiteral("title ") + title; });
    QObject::connect(qApp, &QApplication::focusChanged, &frame, [&](QWidget* old, QWidget* now) {
        log << QStringLiteral("focus %1 > %2").arg(WidgetPath(old, &frame), WidgetPath(now, &frame));
    });
    const auto settle = [] {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    const auto state = [&](const char* step) {
        log << QLatin1String(step);
        for (QMdiArea::WindowOrder order :
             {QMdiArea::CreationOrder, QMdiArea::StackingOrder, QMdiArea::ActivationHistoryOrder}) {
            QStringList indices;
            for (const QMdiSubWindow* window : area->subWindowList(order))
                indices << QString::number(index(window));
            log << QStringLiteral("order %1: %2").arg(order).arg(indices.join(QLatin1Char(' ')));
        }
        log << QStringLiteral("current %1 active %2")
                   .arg(index(area->currentSubWindow()))
                   .arg(index(area->activeSubWindow()));
        for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder)) {
            const QRect g = window->geometry();
            log << QStringLiteral("window %1: %2,%3 %4x%5 state %6 flags %7 visible %8 title '%9' parent %10")
                       .arg(index(window))
                       .arg(g.x())
                       .arg(g.y())
                       .arg(g.width())
                       .arg(g.height())
                       .arg(window->windowState().toInt())
                       .arg(window->windowFlags().toInt())
                       .arg(window->isVisible())
                       .arg(window->windowTitle())
                       .arg(WidgetPath(window->parentWidget(), &frame));
            log << QStringLiteral("  focus %1").arg(WidgetPath(window->focusWidget(), &frame));
            looks.push_back(window->windowIcon().pixmap(16, 16).toImage());
        }
        log << QStringLiteral("frame focus %1 title '%2'")
                   .arg(WidgetPath(frame.focusWidget(), &frame), frame.windowTitle());
        log << QStringLiteral("corner %1")
                   .arg(WidgetPath(frame.menuBar()->cornerWidget(Qt::TopRightCorner), &frame));
    };

    frame.LayOutForScreen();
    manager.OnFileNew();
    state("new day, hidden");
    frame.ShowMaximizedOnScreen();
    QApplication::setActiveWindow(&frame);
    settle();
    state("shown");
    looks.push_back(frame.grab().toImage());
    manager.OnFileNew();
    settle();
    state("second day");
    looks.push_back(frame.grab().toImage());
    manager.OpenDocumentFile(dayPath);
    settle();
    state("opened");
    looks.push_back(frame.grab().toImage());
    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
    area->setActiveSubWindow(windows.value(0));
    settle();
    state("first again");
    windows.value(0)->showNormal();
    settle();
    state("restored");
    looks.push_back(frame.grab().toImage());
    area->tileSubWindows();
    settle();
    state("tiled");
    looks.push_back(frame.grab().toImage());
    frame.SetProgramIcon();
    manager.OnFileNew();
    settle();
    state("after the program icon");
    looks.push_back(frame.grab().toImage());
    manager.CloseAllDocuments();
    return {log, looks};
}

// A day window is made inside the MDI area's viewport, so that the area's taking it in moves nothing. The
// windows, the signals the frame listens to and the pictures must be those of windows made apart and moved
// in: at the start, with the window shown, for a file, activated again, restored, tiled.
TEST_F(ShellStartup, DayWindowsMadeInTheAreaAreThoseMadeApartAndMovedIn)
{
    const QString day = m_dir.filePath(QStringLiteral("day.qdy"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(GRAVIDEL_TEST_DATA "/example45.qdy"), day));
    const auto [apartLog, apartLooks] = DayWindowsThroughAStart(false, day);
    const auto [inAreaLog, inAreaLooks] = DayWindowsThroughAStart(true, day);
    ASSERT_TRUE(apartLog.contains(QStringLiteral("activated 2")));
    ASSERT_GT(apartLooks.size(), 10u);
    EXPECT_EQ(inAreaLog.join(QLatin1Char('\n')).toStdString(),
              apartLog.join(QLatin1Char('\n')).toStdString());
    ASSERT_EQ(inAreaLooks.size(), apartLooks.size());
    for (std::size_t i = 0; i < apartLooks.size(); ++i)
        EXPECT_TRUE(inAreaLooks[i] == apartLooks[i]) << "picture " << i;
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(ShellStartup, WaitForOpenGivesNoDayAndNoSplash)
{
    for (const char* flag : {"-e", "/E"}) {
        CVytApp& app = Start({flag});
        EXPECT_TRUE(app.MainFrame()->isVisible());
        EXPECT_TRUE(app.MainFrame()->DocManager().Documents().empty()) << flag;
        EXPECT_EQ(app.Splash(), nullptr) << flag;
        EXPECT_EQ(app.MainFrame()->windowTitle(), "Quorvanta Gravidel");
    }
}

TEST_F(ShellStartup, ASecondStartHandsItsDayToTheRunningProgram)
{
    const QString path = m_dir.filePath(QStringLiteral("tuesday.qdy"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(GRAVIDEL_TEST_DATA "/example45.qdy"), path));
    CVytApp& app = Start({"-e"});

    // The second start blocks in its socket calls, so it runs beside this thread's event loop.
    auto handed = std::async(std::launch::async, [path] { return CInstanceServer::SendOpenRequest(path); });
    const QDeadlineTimer deadline(10000);
    while (handed.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
           !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(handed.wait_for(std::chrono::milliseconds(0)), std::future_status::ready);
    EXPECT_TRUE(handed.get());
    for (int i = 0; i < 20 && app.MainFrame()->DocManager().Documents().empty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(app.MainFrame()->DocManager().Documents().size(), 1u);
    EXPECT_EQ(app.MainFrame()->DocManager().Documents()[0]->GetTitle(), "tuesday.qdy");
}

TEST_F(ShellStartup, TheOpenSocketListensEvenIfTheWindowIsNeverDrawn)
{
    m_app = std::make_unique<CVytApp>();
    ASSERT_TRUE(m_app->InitInstance(ParseCommandLine({"-e"})));
    // Hidden before its first paint, as a window that nobody can see is never drawn.
    m_app->MainFrame()->hide();
    const QDeadlineTimer deadline(5000);
    QString socket;
    while (!deadline.hasExpired() && (socket = CInstanceServer::DefaultSocketPath(false)).isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    while (!deadline.hasExpired() && !QFile::exists(socket))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(!socket.isEmpty() && QFile::exists(socket)) << socket.toStdString();
    EXPECT_EQ(m_app->Splash(), nullptr);
    EXPECT_FALSE(m_app->MainFrame()->windowIcon().isNull()) << "nor does it go without its icon";
}

TEST_F(ShellStartup, APathOpensThatDayWithoutSplash)
{
    const QString path = m_dir.filePath(QStringLiteral("monday.qdy"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(GRAVIDEL_TEST_DATA "/example45.qdy"), path));
    CVytApp& app = Start({QFile::encodeName(path).toStdString()});
    ASSERT_EQ(app.MainFrame()->DocManager().Documents().size(), 1u);
    EXPECT_EQ(app.MainFrame()->DocManager().Documents()[0]->GetTitle(), "monday.qdy");
    EXPECT_EQ(app.Splash(), nullptr);

    // A path that is no day file shows why, and the program runs on with no day.
    CVytApp& again = Start({QFile::encodeName(m_dir.filePath(QStringLiteral("none.qdy"))).toStdString()});
    EXPECT_TRUE(again.MainFrame()->DocManager().Documents().empty());
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains("Cannot find this file."));
}

// The menu bar at the end of start-up shows the menus of the days really open, whether a day was expected
// (a new day, filled with the day's menus from the start), asked for (a path that fails) or not wanted; and a
// frame that was told a day follows goes back to the menus without a day once that is over.
TEST_F(ShellStartup, TheMenusFollowTheDaysOpenAfterStart)
{
    const auto titles = [](CMainFrame* frame) {
        QStringList list;
        for (QMenu* menu : frame->CurrentMenus())
            list << menu->title();
        return list;
    };
    const QStringList dayMenus = {"&File", "&View", "&Tools", "&Options", "&Window", "&Help"};
    const QStringList noDayMenus = {"&File", "&View", "&Tools", "&Help"};
    const struct
    {
        std::vector<std::string> args;
        QStringList menus;
    } cases[] = {{{"-e"}, noDayMenus},
                 {{QFile::encodeName(m_dir.filePath(QStringLiteral("none.qdy"))).toStdString()}, noDayMenus},
                 {{}, dayMenus}};
    for (const auto& c : cases) {
        CMainFrame* frame = Start(c.args).MainFrame();
        EXPECT_EQ(titles(frame), c.menus) << c.args.size();
        EXPECT_EQ(frame->IsDayMenu(), c.menus == dayMenus);
        EXPECT_EQ(frame->Action(ID_FILE_SAVE)->isEnabled(), c.menus == dayMenus);
        EXPECT_TRUE(frame->Action(ID_FILE_NEW)->isEnabled());
    }
    // The new day's frame, once its day is closed.
    CMainFrame* frame = m_app->MainFrame();
    frame->DocManager().CloseAllDocuments();
    EXPECT_EQ(titles(frame), noDayMenus);

    CMainFrame expecting(nullptr, true);
    EXPECT_EQ(titles(&expecting), dayMenus);
    EXPECT_FALSE(expecting.Action(ID_FILE_SAVE)->isEnabled()) << "no day is open yet";
    expecting.SetDayFollows(false);
    expecting.UpdateCommands();
    EXPECT_EQ(titles(&expecting), noDayMenus);
}

// A new day is built into the window before it is shown. The window must then show what it showed when the
// day was made in the shown window: the day laid out for the same size, the same pixels.
TEST_F(ShellStartup, ANewDayMadeBeforeTheWindowIsShownLooksAsOneMadeAfter)
{
    const auto settle = [] {
        const QDeadlineTimer deadline(300);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    const auto form = [] {
        const CViewRect& rc = g_viewLayout.rcBack;
        return QRect(rc.left, rc.top, rc.Width(), rc.Height());
    };
    ResetViewLayout();
    QImage madeAfter;
    QRect formAfter;
    {
        CMainFrame frame(nullptr, true);
        frame.ShowMaximizedOnScreen();
        frame.DocManager().OnFileNew();
        frame.SetDayFollows(false);
        frame.UpdateCommands();
        settle();
        madeAfter = frame.grab().toImage();
        formAfter = form();
        frame.DocManager().CloseAllDocuments();
    }
    ResetViewLayout();
    CMainFrame* frame = Start({}).MainFrame();
    settle();
    EXPECT_EQ(form(), formAfter);
    EXPECT_GT(formAfter.width(), 400);
    EXPECT_EQ(frame->grab().toImage(), madeAfter);
}

TEST_F(ShellStartup, TheApplicationKeepsWholeNumbersInTheSettingsFile)
{
    const QString ini = m_dir.filePath(QStringLiteral("VYT.INI"));
    EXPECT_EQ(CVytApp::GetProfileInt("Fat Warning", "Percent", 30), 30);
    EXPECT_FALSE(QFile::exists(ini)) << "reading creates nothing";

    CVytApp::WriteProfileInt("Fat Warning", "Percent", 45);
    CVytApp::WriteProfileInt("Color", "View LW", -1);
    EXPECT_EQ(CVytApp::GetProfileInt("fat warning", "PERCENT", 30), 45);
    EXPECT_EQ(CVytApp::GetProfileInt("Color", "View LW", 0), -1);
    EXPECT_EQ(CVytApp::GetProfileInt("Color", "View HW", 7), 7);

    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("[Fat Warning]") && text.contains("Percent=45")) << text.toStdString();
    EXPECT_TRUE(text.contains("[Color]") && text.contains("View LW=-1")) << text.toStdString();
}

} // namespace
