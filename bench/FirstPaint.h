#pragma once

// What the start-up benchmark's children share: the clock, the watch on a window's first paint, and quiet
// output on the offscreen platform.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <ctime>

// Monotonic nanoseconds.
inline long long NowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Notes the time once the watched window's first paint has been drawn, and quits the event loop.
class CFirstPaint : public QObject
{
public:
    explicit CFirstPaint(QWidget* window) { window->installEventFilter(this); }

    // Monotonic nanoseconds at the end of the first paint, or 0 before it.
    long long PaintedNs() const { return m_paintedNs; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_bSeen) {
            m_bSeen = true;
            // The paint event is being delivered now; the time is taken once the whole window has been drawn
            // and flushed. Whatever the program queued behind that paint (its splash window) and the closing
            // of its windows on quit are no part of the start-up to the first paint.
            QTimer::singleShot(0, qApp, [this] {
                m_paintedNs = NowNs();
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool m_bSeen = false;
    long long m_paintedNs = 0;
};

// Drops the one warning Qt's offscreen platform gives for every window that is shown ("This plugin does not
// support propagateSizeHints()"), so it does not bury the figures; every other message passes on.
inline void SilenceOffscreenSizeHintWarnings()
{
    static QtMessageHandler previous = nullptr;
    previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtWarningMsg && text.contains(QLatin1String("propagateSizeHints")))
                return;
            if (previous != nullptr)
                previous(type, context, text);
        });
}
