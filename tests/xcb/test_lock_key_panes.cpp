// The status bar's lock-key panes on a real X server, against the server's own answer asked the way the
// panes asked it before (Xlib's XkbGetNamedIndicator, one round trip per key), with the lock states set from
// a second connection as another program (or the keyboard) would set them.
#include "app/LockKeyQuery.h"
#include "app/MainFrame.h"
#include "core/CommandIds.h"
#include "core/ProfileFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <memory>

namespace {

const unsigned PANE_IDS[] = {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
const char* const PANE_TEXTS[] = {"CAP", "NUM", "SCRL"};
const char* const INDICATOR_NAMES[] = {"Caps Lock", "Num Lock", "Scroll Lock"};

class LockKeyPanes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pDisplay = XOpenDisplay(nullptr);
        ASSERT_NE(m_pDisplay, nullptr) << "no X server";
        ASSERT_TRUE(m_dir.isValid());
        m_previousProfile = AppProfile().GetPath();
        SetAppProfilePath(QFile::encodeName(m_dir.filePath(QStringLiteral("VYT.INI"))).toStdString());
        m_numMask = XkbKeysymToModifiers(m_pDisplay, XK_Num_Lock);
        ASSERT_NE(m_numMask, 0u) << "the server's keymap has no Num Lock modifier";
    }

    void TearDown() override
    {
        m_pFrame.reset();
        if (m_pDisplay != nullptr) {
            SetLocks(false, false);
            XCloseDisplay(m_pDisplay);
        }
        SetAppProfilePath(m_previousProfile);
    }

    // Locks or unlocks Caps Lock and Num Lock, as the keyboard would, and waits until the server has done it.
    void SetLocks(bool bCaps, bool bNum)
    {
        const unsigned affect = LockMask | m_numMask;
        XkbLockModifiers(m_pDisplay, XkbUseCoreKbd, affect,
                         (bCaps ? LockMask : 0u) | (bNum ? m_numMask : 0u));
        XSync(m_pDisplay, False);
    }

    // The indicators' states as the panes used to ask for them.
    CLockStates ServerStates() const
    {
        bool on[3] = {};
        for (int i = 0; i < 3; ++i) {
            const Atom atom = XInternAtom(m_pDisplay, INDICATOR_NAMES[i], True);
            int state = 0;
            on[i] = atom != None &&
                    XkbGetNamedIndicator(m_pDisplay, atom, nullptr, &state, nullptr, nullptr) && state != 0;
        }
        return {on[0], on[1], on[2]};
    }

    static CLockStates Shown(const CMainFrame& frame)
    {
        bool on[3] = {};
        for (int i = 0; i < 3; ++i) {
            const QString text = frame.IndicatorText(PANE_IDS[i]);
            EXPECT_TRUE(text.isEmpty() || text == QLatin1String(PANE_TEXTS[i])) << text.toStdString();
            on[i] = !text.isEmpty();
        }
        return {on[0], on[1], on[2]};
    }

    // Runs the event loop until the frame shows states, or 3 s have gone.
    static bool ShowsWithin(const CMainFrame& frame, const CLockStates& states)
    {
        QElapsedTimer clock;
        clock.start();
        while (Shown(frame) != states && clock.elapsed() < 3000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        return Shown(frame) == states;
    }

    // The frame made active again, which asks for the states anew.
    static void Reactivate(CMainFrame& frame)
    {
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(&frame);
        ASSERT_TRUE(frame.isActiveWindow());
    }

    Display* m_pDisplay = nullptr;
    unsigned m_numMask = 0;
    QTemporaryDir m_dir;
    std::string m_previousProfile;
    std::unique_ptr<CMainFrame> m_pFrame;
};

std::string Describe(const CLockStates& states)
{
    return std::string(states.bCaps ? "CAP " : "- ") + (states.bNum ? "NUM " : "- ") +
           (states.bScroll ? "SCRL" : "-");
}

struct SLocks
{
    bool bCaps;
    bool bNum;
};
const SLocks LOCK_CASES[] = {{false, false}, {true, false}, {false, true}, {true, true}};

TEST_F(LockKeyPanes, ANewFrameShowsTheServersStatesBeforeItIsDrawn)
{
    for (const SLocks& locks : LOCK_CASES) {
        SetLocks(locks.bCaps, locks.bNum);
        const CLockStates server = ServerStates();
        // The locks really were set, so the comparison below cannot pass with every pane off.
        ASSERT_EQ(server.bCaps, locks.bCaps);
        ASSERT_EQ(server.bNum, locks.bNum);
        m_pFrame = std::make_unique<CMainFrame>();
        // Straight from the constructor, with no event run.
        EXPECT_EQ(Describe(Shown(*m_pFrame)), Describe(server));
        m_pFrame.reset();
    }
}

TEST_F(LockKeyPanes, TheStatesAreAskedAgainOnActivationAndShownWhenAnswered)
{
    SetLocks(false, false);
    m_pFrame = std::make_unique<CMainFrame>();
    m_pFrame->show();
    Reactivate(*m_pFrame);
    ASSERT_TRUE(ShowsWithin(*m_pFrame, ServerStates()));
    for (const SLocks& locks : LOCK_CASES) {
        SetLocks(locks.bCaps, locks.bNum);
        const CLockStates server = ServerStates();
        ASSERT_EQ(server.bCaps, locks.bCaps);
        Reactivate(*m_pFrame);
        EXPECT_TRUE(ShowsWithin(*m_pFrame, server))
            << "shows " << Describe(Shown(*m_pFrame)) << ", the server says " << Describe(server);
    }
    // Once shown, the answer stays: nothing later puts an older one back.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(Describe(Shown(*m_pFrame)), Describe(ServerStates()));
}

TEST(LockKeyQuery, AnswersAsTheServerDoesWaitedForOrTaken)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const unsigned numMask = XkbKeysymToModifiers(display, XK_Num_Lock);
    for (const SLocks& locks : LOCK_CASES) {
        XkbLockModifiers(display, XkbUseCoreKbd, LockMask | numMask,
                         (locks.bCaps ? LockMask : 0u) | (locks.bNum ? numMask : 0u));
        XSync(display, False);
        for (bool bWait : {true, false}) {
            CLockKeyQuery query;
            EXPECT_FALSE(query.IsPending());
            EXPECT_EQ(query.Take(bWait), std::nullopt) << "nothing was asked";
            ASSERT_TRUE(query.Send());
            EXPECT_TRUE(query.IsPending());
            std::optional<CLockStates> states = query.Take(bWait);
            QElapsedTimer clock;
            clock.start();
            while (!bWait && !states && clock.elapsed() < 3000) {
                QThread::msleep(1);
                states = query.Take(false);
            }
            ASSERT_TRUE(states.has_value());
            EXPECT_EQ(states->bCaps, locks.bCaps);
            EXPECT_EQ(states->bNum, locks.bNum);
            EXPECT_FALSE(query.IsPending());
            EXPECT_EQ(query.Take(bWait), std::nullopt) << "an answer is given once";
        }
    }
    XkbLockModifiers(display, XkbUseCoreKbd, LockMask | numMask, 0);
    XSync(display, False);
    XCloseDisplay(display);
}

TEST(LockKeyQuery, ANewerQuestionReplacesOneStillUnanswered)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Display* own = qApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    for (bool bWait : {true, false}) {
        CLockKeyQuery query;
        XkbLockModifiers(display, XkbUseCoreKbd, LockMask, LockMask);
        XSync(display, False);
        ASSERT_TRUE(query.Send());
        // The server has answered (Caps Lock on) before Caps Lock goes off: a round trip on the query's own
        // connection comes back after that answer.
        XSync(own, False);
        XkbLockModifiers(display, XkbUseCoreKbd, LockMask, 0);
        XSync(display, False);
        ASSERT_TRUE(query.Send());
        std::optional<CLockStates> states = query.Take(bWait);
        QElapsedTimer clock;
        clock.start();
        while (!states && clock.elapsed() < 3000) {
            QThread::msleep(1);
            states = query.Take(false);
        }
        ASSERT_TRUE(states.has_value());
        EXPECT_FALSE(states->bCaps) << "the earlier answer was given";
        EXPECT_EQ(query.Take(bWait), std::nullopt) << "and the earlier answer comes no more";
    }
    XCloseDisplay(display);
}

} // namespace
