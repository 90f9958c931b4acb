#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class CIconFrame;

// Milliseconds the splash window stays when nobody presses a key or a mouse button.
inline constexpr int SPLASH_DISPLAY_MS = 2500;

// The borderless splash window: the framed icon, the title with its version, a rule and six lines of notice.
class CSplashWnd : public QWidget
{
    Q_OBJECT
public:
    // A top-level window over parent (which may be null); shown by its controller.
    explicit CSplashWnd(QWidget* parent = nullptr);

    CIconFrame* IconFrame() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CIconFrame* m_icon; // child
};

// Shows the splash window once per run and takes it away at the first key or mouse-button press anywhere
// in the program, or at the first idle moment after the display time. The application object owns one.
class CSplashController : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<qint64()>; // milliseconds on a steady clock

    explicit CSplashController(QObject* parent = nullptr);
    ~CSplashController() override;

    // Makes, centres over over and shows the splash window, and starts watching input and time. False when it
    // was shown before in this run or cannot be made; start-up goes on without it.
    bool Create(QWidget* over);

    // True from Create until the window is taken away.
    bool IsShown() const;

    // Takes the window away now and repaints the window it covered; nothing when none is shown.
    void Destroy();

    // The idle step: takes the window away once more than the display time has passed since Create. Returns
    // true while the window still waits, so the caller keeps calling.
    bool OnIdle();

    // For tests: another display time in milliseconds, and another clock; set before Create.
    void SetDisplayTime(int ms) { m_nDisplayMs = ms; }
    void SetClock(Clock clock);

    // The window while shown, else null.
    CSplashWnd* Window() const { return m_wnd; }

signals:
    // The window was taken away (by input, by time or by Destroy).
    void Removed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ArmTimer();
    void Centre();
    void Remove(bool bNotify);

    QPointer<CSplashWnd> m_wnd;
    QPointer<QWidget> m_over;
    Clock m_clock;
    qint64 m_lShownAt = 0;
    int m_nDisplayMs = SPLASH_DISPLAY_MS;
    bool m_bCreated = false;
    QTimer m_timer; // wakes the idle step when the display time is over
};
