/*
 * Checks how the splash window comes up over the main window and what takes it away.
 * CSplashController::Create shows it; a key or button press, a call of Destroy, or an idle step
 * after the display time removes it. The idle step is either called directly with a clock the test
 * sets, or left to the event loop. The fixture counts the Removed signal, so that a removal
 * reported twice would show.
 */
#include "app/AboutDlg.h"
#include "app/SplashWnd.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The main window is declared before the controller and so outlives it, since members are
// destroyed in reverse order.
class SplashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_main.setGeometry(100, 100, 800, 600);
        m_main.show();
        QObject::connect(&m_splash, &CSplashController::Removed, [this] { ++m_nRemoved; });
    }

    QMainWindow m_main;
    CSplashController m_splash;
    int m_nRemoved = 0;
};

// The caller owns the event, because sendEvent does not take it over. The position is the same for
// each event; the cases differ in type and button.
std::unique_ptr<QEvent> MouseEvent(QEvent::Type type, Qt::MouseButton button)
{
    return std::make_unique<QMouseEvent>(type, QPointF(5, 5), QPointF(5, 5), button, button, Qt::NoModifier);
}

struct InputCase
{
    const char* name;
    // A factory rather than a finished event, so each case builds its own just before sending it.
    std::function<std::unique_ptr<QEvent>()> make;
    bool removes;
};

TEST(SplashInput, KeyOrButtonPressRemovesItAtOnce)
{
    // Qt offers a possible shortcut as ShortcutOverride first, and a key that then triggers a
    // shortcut does not arrive as a KeyPress, so the override has to count as well.
    const InputCase cases[] = {
        {"key", [] { return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier); },
         true},
        {"alt key", [] { return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier); },
         true},
        {"shortcut key",
         [] { return std::make_unique<QKeyEvent>(QEvent::ShortcutOverride, Qt::Key_N, Qt::ControlModifier); },
         true},
        {"left", [] { return MouseEvent(QEvent::MouseButtonPress, Qt::LeftButton); }, true},
        {"right", [] { return MouseEvent(QEvent::MouseButtonPress, Qt::RightButton); }, true},
        {"middle", [] { return MouseEvent(QEvent::MouseButtonPress, Qt::MiddleButton); }, true},
        {"title bar", [] { return MouseEvent(QEvent::NonClientAreaMouseButtonPress, Qt::LeftButton); }, true},
        {"back button", [] { return MouseEvent(QEvent::MouseButtonPress, Qt::BackButton); }, false},
        {"release", [] { return MouseEvent(QEvent::MouseButtonRelease, Qt::LeftButton); }, false},
        {"move", [] { return MouseEvent(QEvent::MouseMove, Qt::NoButton); }, false},
        {"key release",
         [] { return std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier); }, false},
    };
    for (const InputCase& c : cases) {
        // A new controller for each case, since one that has shown its splash refuses to show it
        // again.
        QMainWindow main;
        main.show();
        CSplashController splash;
        ASSERT_TRUE(splash.Create(&main)) << c.name;
        ASSERT_TRUE(splash.IsShown());
        std::unique_ptr<QEvent> event = c.make();
        // Sent to the main window, not to the splash: the controller has to notice input that goes
        // elsewhere. No event loop runs before the check, so the removal must happen during this
        // call.
        QApplication::sendEvent(&main, event.get());
        EXPECT_EQ(splash.IsShown(), !c.removes) << c.name;
    }
}

TEST_F(SplashTest, PressOnTheSplashItselfIsSafe)
{
    ASSERT_TRUE(m_splash.Create(&m_main));
    // QPointer turns null when the window is deleted, which a plain pointer could not tell.
    QPointer<CSplashWnd> wnd = m_splash.Window();
    ASSERT_TRUE(wnd);
    std::unique_ptr<QEvent> press = MouseEvent(QEvent::MouseButtonPress, Qt::LeftButton);
    QApplication::sendEvent(wnd, press.get());
    EXPECT_FALSE(m_splash.IsShown());
    EXPECT_EQ(m_nRemoved, 1);
    // No event loop is running here to carry out a deleteLater, so pending deletions are flushed
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wnd.isNull()); // really gone, not just hidden
}

TEST_F(SplashTest, ShownOncePerRun)
{
    ASSERT_TRUE(m_splash.Create(&m_main));
    m_splash.Destroy();
    EXPECT_FALSE(m_splash.IsShown());
    m_splash.Destroy(); // a second time does nothing
    EXPECT_EQ(m_nRemoved, 1);
    EXPECT_FALSE(m_splash.Create(&m_main));
    EXPECT_FALSE(m_splash.IsShown());
}

TEST_F(SplashTest, GoesAtTheFirstIdleMomentAfterTheDisplayTime)
{
    qint64 now = 1000;
    // Set before Create, so that the start and the later readings come from the same clock. The
    // lambda refers to now, so assigning to it moves the time.
    m_splash.SetClock([&now] { return now; });
    ASSERT_TRUE(m_splash.Create(&m_main));
    // The limit itself still counts as display time: at 2500 ms the splash stays, at 2501 it goes.
    // OnIdle returns true as long as it is shown.
    const qint64 waits[] = {0, 1, 2499, 2500};
    for (qint64 wait : waits) {
        now = 1000 + wait;
        EXPECT_TRUE(m_splash.OnIdle()) << wait;
        EXPECT_TRUE(m_splash.IsShown()) << "still shown after " << wait << " ms";
    }
    now = 1000 + 2501;
    EXPECT_FALSE(m_splash.OnIdle());
    EXPECT_FALSE(m_splash.IsShown());
    EXPECT_EQ(m_nRemoved, 1);
    EXPECT_FALSE(m_splash.OnIdle());
}

TEST_F(SplashTest, TimerBringsTheIdleStepWithoutInput)
{
    m_splash.SetDisplayTime(30);
    ASSERT_TRUE(m_splash.Create(&m_main));
    EXPECT_TRUE(m_splash.IsShown()); // nothing removes it before the event loop runs
    // Only a limit against hanging; the loop ends as soon as the splash is gone.
    QDeadlineTimer deadline(10000);
    while (m_splash.IsShown() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(m_splash.IsShown());
    EXPECT_EQ(m_nRemoved, 1);
}

TEST_F(SplashTest, BorderlessOverTheMainWindowWithTheFramedIcon)
{
    ASSERT_TRUE(m_splash.Create(&m_main));
    CSplashWnd* wnd = m_splash.Window();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->isVisible());
    EXPECT_TRUE(wnd->isWindow());
    EXPECT_TRUE(wnd->windowFlags() & Qt::FramelessWindowHint);
    // A parent and a window at once: Qt then keeps it above the main window and deletes it along
    // with it.
    EXPECT_EQ(wnd->parentWidget(), &m_main);
    QPoint offset = wnd->frameGeometry().center() - m_main.frameGeometry().center();
    // Centring windows of odd and even sizes rounds by a pixel in each direction, hence the
    // allowance of 2.
    EXPECT_LE(offset.manhattanLength(), 2);
    // The main window is maximized by the window manager a moment later: the splash follows it.
    m_main.setGeometry(300, 200, 900, 700);
    QCoreApplication::processEvents();
    offset = wnd->frameGeometry().center() - m_main.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();

    // Dialog units depend on the font, so the expected size is worked out from the splash's own
    // font and holds for other fonts too.
    const CDialogUnits du(wnd->font());
    EXPECT_EQ(wnd->size(), du.Size(237, 92) + QSize(6, 6));
    EXPECT_EQ(wnd->IconFrame()->size(), QSize(72, 72));
    EXPECT_EQ(wnd->palette().color(QPalette::Window), QColor(255, 255, 255));
    QStringList texts;
    for (QLabel* label : wnd->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains("Quorvanta Gravidel Version 2.1"));
    EXPECT_EQ(texts.size(), 7);
}

} // namespace
