#include "app/VytApp.h"

#include "app/AppDialogs.h"
#include "app/DocManager.h"
#include "app/InstanceServer.h"
#include "app/MainFrame.h"
#include "app/ShellRegistration.h"
#include "controls/DialogColours.h"
#include "controls/LazyIconStyle.h"
#include "controls/MessageBox.h"
#include "core/ProfileFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPalette>
#include <QThreadPool>
#include <QTimer>

#include <chrono>
#include <exception>
#include <vector>

namespace {

// Errors that escape the handling of an event (not a command: the frame's router catches those) are shown
// and the program carries on.
class CVytQApplication : public QApplication
{
public:
    CVytQApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override
    {
        return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
    }
};

// Milliseconds after start-up by which the open socket and the registration start, drawn window or not.
constexpr int SHELL_SERVICES_LATEST_MS = 1000;

std::uint32_t MillisecondsNow()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

void ReportInternalError()
{
    VytMessageBox(QApplication::activeWindow(), QStringLiteral("Internal application error."), MbIcon::Stop);
}

CVytApp* CVytApp::s_pInstance = nullptr;

CVytApp::CVytApp()
{
    s_pInstance = this;
    InstallAppDialogs();
}

CVytApp::~CVytApp()
{
    m_splash.Destroy();
    m_pMainFrame.reset();
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

int CVytApp::GetProfileInt(const std::string& section, const std::string& key, int nDefault)
{
    return AppProfile().GetProfileInt(section, key, nDefault);
}

void CVytApp::WriteProfileInt(const std::string& section, const std::string& key, int nValue)
{
    AppProfile().WriteProfileInt(section, key, nValue);
}

bool CVytApp::InitInstance(const CCommandLine& commandLine)
{
    // Qt splits a large blend (a long line, a tall gradient fill) over its global thread pool, which would
    // start a thread per core and keep each for half a minute with its own stack, malloc arena and event
    // dispatcher. The program's style draws its tool bar and scroll bars without such hand-offs
    // (controls/InlinePaint.h), so a start paints with no pool thread at all; for what is left (a style
    // sheet, a scaled screen, a part of a window updated alone) one worker draws the same pixels for a
    // fraction of the memory.
    QThreadPool::globalInstance()->setMaxThreadCount(1);

    // The frame reads the recent-file list as it is made. A new day follows at once, so the menu bar gets
    // the day's menus straight away rather than being filled twice.
    const bool bNewDay = commandLine.action == StartAction::NewDay;
    // The actions' states are asked for once, when the window and its day are built: until then nothing
    // draws the window or reaches an action. A day opened from a path may bring a message, which shows the
    // window behind it; that start asks as the frame goes.
    const bool bHoldCommands = commandLine.action != StartAction::OpenFile;
    m_pMainFrame = std::make_unique<CMainFrame>(nullptr, bNewDay, bHoldCommands);
    // A new day is built into the still hidden window, laid out for the screen, so that the window appears
    // with its whole picture instead of standing empty while the day is made. A day opened from a path
    // follows the showing: a message about the file needs the window behind it.
    if (bNewDay) {
        m_pMainFrame->LayOutForScreen();
        m_pMainFrame->DocManager().OnFileNew();
    }
    m_pMainFrame->ShowMaximizedOnScreen();
    // The dialogs' colours once the main window and its day are built: no dialog comes before but a message
    // box, which applies them itself, and the window's many widgets are made without Qt looking for a class
    // palette for each.
    ApplyDialogColours();

    // The splash window goes over the main window once that has been drawn, as a shown and updated window
    // is; it goes by itself at the first key or click, or once idle after its display time. The open socket
    // and the shell registration follow it: they touch the file system and need not hold up the first paint.
    m_bSplashPending = !m_pMainFrame->isMinimized() && commandLine.ShowsSplash();
    m_dwSplashTime = MillisecondsNow();
    if (m_pMainFrame->isMinimized()) {
        m_pMainFrame->SetProgramIcon();
        StartShellServices(); // no paint comes until the window is restored
    } else {
        m_bFirstPaintPending = true;
        m_pMainFrame->installEventFilter(this);
        // A window that is not drawn soon (covered, or on another desktop) must not keep a second start from
        // handing its day over, nor the file type from being registered.
        QTimer::singleShot(SHELL_SERVICES_LATEST_MS, this, [this] {
            m_pMainFrame->SetProgramIcon();
            StartShellServices();
        });
    }

    switch (commandLine.action) {
    case StartAction::NewDay: // made before the window was shown
    case StartAction::WaitForOpen:
        break;
    case StartAction::OpenFile:
        m_pMainFrame->DocManager().OpenDocumentFile(
            QFile::decodeName(QByteArray::fromStdString(commandLine.path)));
        break;
    }
    m_pMainFrame->SetDayFollows(false); // the menus now follow the days really open
    m_pMainFrame->UpdateCommands();
    if (bHoldCommands)
        m_pMainFrame->ReleaseCommands();
    return true;
}

void CVytApp::StartShellServices()
{
    if (m_pServer)
        return;
    // The shell's open command: a second start hands its day over this socket. Without it (another copy of
    // the program already listens, or no private folder) this copy simply opens its own days.
    m_pServer = new CInstanceServer(this);
    connect(m_pServer, &CInstanceServer::OpenRequested, this, &CVytApp::OnOpenRequested);
    m_pServer->Listen();
    // Failures here cost the file manager's association only; start-up goes on regardless.
    RegisterShellTypes();
}

bool CVytApp::eventFilter(QObject* watched, QEvent* event)
{
    if (m_bFirstPaintPending && watched == m_pMainFrame.get() && event->type() == QEvent::Paint) {
        m_bFirstPaintPending = false;
        const bool bSplash = m_bSplashPending;
        m_bSplashPending = false;
        m_pMainFrame->removeEventFilter(this);
        // After this paint has been drawn, not in the middle of it.
        QTimer::singleShot(0, this, [this, bSplash] {
            if (bSplash && m_pMainFrame && !m_pMainFrame->isMinimized())
                m_splash.Create(m_pMainFrame.get());
            if (m_pMainFrame)
                m_pMainFrame->SetProgramIcon();
            StartShellServices();
        });
    }
    return QObject::eventFilter(watched, event);
}

QWidget* CVytApp::Splash() const
{
    return m_splash.Window();
}

void CVytApp::OnOpenRequested(const QString& path)
{
    if (!m_pMainFrame)
        return;
    m_pMainFrame->DocManager().OpenDocumentFile(path);
    if (m_pMainFrame->isMinimized())
        m_pMainFrame->showMaximized();
    m_pMainFrame->raise();
    m_pMainFrame->activateWindow();
}

int RunVytApp(int argc, char** argv)
{
    CVytQApplication qtApp(argc, argv);
    InstallLazyIconStyle();

    std::vector<std::string> args;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        args.push_back(QFile::encodeName(arguments[i]).toStdString());
    const CCommandLine commandLine = ParseCommandLine(args);

    // A day opened from the file manager while the program runs opens in the running program.
    if (commandLine.action == StartAction::OpenFile &&
        CInstanceServer::SendOpenRequest(QFile::decodeName(QByteArray::fromStdString(commandLine.path))))
        return 0;

    int nResult = 1;
    {
        CVytApp app;
        if (app.InitInstance(commandLine))
            nResult = qtApp.exec();
    }
    return nResult;
}
