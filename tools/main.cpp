#include "tools/ReportTool.h"

#include <QGuiApplication>

#include <csignal>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Qt's own notes (a missing runtime folder, a font substituted) are not the report's business; only its
// errors are told.
void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        const std::string line = "vyt-report: " + message.toStdString() + "\n";
        (void)!::write(STDERR_FILENO, line.data(), line.size());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A reader that goes away (vyt-report ... | head) makes a write fail with EPIPE, which ends the run
    // quietly, instead of a signal.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);

    // Only the pages of a PDF need Qt's fonts and painter, and they need no display.
    int qtArgc = 1; // Qt keeps a reference to it for the application's life
    std::unique_ptr<QGuiApplication> app;
    if (ReportNeedsGui(args)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(QtMessage);
        app = std::make_unique<QGuiApplication>(qtArgc, argv);
    }
    return RunReport(args, STDOUT_FILENO, STDERR_FILENO);
}
