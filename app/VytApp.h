#pragma once

#include "app/SplashWnd.h"
#include "core/CommandLine.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>

class CInstanceServer;
class CMainFrame;

// Starts the program with the process's command line and runs it until Exit; returns the exit code.
int RunVytApp(int argc, char** argv);

// Shows "Internal application error." with a stop icon: an error escaped the handling of an event.
void ReportInternalError();

// Runs deliver (the delivery of one event) and returns its result; an error escaping it is reported with
// ReportInternalError and the event counts as not handled, so the program keeps running.
template <typename F> bool DeliverGuarded(F&& deliver)
{
    try {
        return deliver();
    } catch (...) {
        ReportInternalError();
        return false;
    }
}

// The application object: start-up, the main window, the splash window and the settings file's numbers.
// Made once by RunVytApp after the QApplication, and destroyed before it.
class CVytApp : public QObject
{
    Q_OBJECT

public:
    CVytApp();
    ~CVytApp() override;

    // The one application object while the program runs, or null.
    static CVytApp* Instance() { return s_pInstance; }

    // Start-up in the program's order: dialog colours, recent files, the maximized main window, drops, then
    // the day the command line asks for; once the main window has been drawn, the splash window (only for an
    // empty command line), the open socket and shell registration. False when the main window cannot be
    // made.
    bool InitInstance(const CCommandLine& commandLine);

    // The main window, or null before InitInstance.
    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    // The splash window while it is shown, else null.
    QWidget* Splash() const;
    // True from start-up until the splash window is made over the first drawn main window.
    bool IsSplashPending() const { return m_bSplashPending; }

    // The whole number stored under section and key of the settings file, or nDefault when it is missing.
    static int GetProfileInt(const std::string& section, const std::string& key, int nDefault);
    // Stores nValue as decimal text; a value that cannot be stored is lost without a message.
    static void WriteProfileInt(const std::string& section, const std::string& key, int nValue);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnOpenRequested(const QString& path);
    // Listens for a second start's open requests and registers the day file type with the desktop; once.
    void StartShellServices();

    static CVytApp* s_pInstance;

    std::unique_ptr<CMainFrame> m_pMainFrame;
    CSplashController m_splash;
    bool m_bSplashPending = false;
    bool m_bFirstPaintPending = false;    // the main window has not been drawn yet
    CInstanceServer* m_pServer = nullptr; // child of this
    std::uint32_t m_dwSplashTime = 0;     // milliseconds since the program's clock started
};
