/*
 * Draws a borderless start-up window and decides when it goes away. Create shows the window, notes
 * the time, puts an event filter on the application and arms a one-shot timer. A key or mouse
 * press seen by the filter, the timer by way of OnIdle, Destroy and the destructor all lead to
 * Remove, which does nothing once the window is gone. The window and the one it covers are held by
 * QPointer, so either may be deleted elsewhere.
 */
#include "app/SplashWnd.h"

#include "app/AboutDlg.h"
#include "controls/DialogColours.h"
#include "controls/MessageBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <iterator>

namespace {

// The frame a dialog without caption has: a black line, then a grey band.
constexpr int FRAME_WIDTH = 3;
const QColor FRAME_BAND(192, 192, 192);

const char* const NOTICE[] = {
    "A diet diary for pregnant and nursing women.",
    "Its amounts come from published food tables",
    "and are estimates, not measurements.",
    "It does not replace the advice of your",
    "doctor, midwife or dietitian.",
    "Press any key or click to begin.",
};

qint64 SteadyMilliseconds()
{
    static QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return since.elapsed();
}

} // namespace

CSplashWnd::CSplashWnd(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    // Focus stays with the window beneath; its key presses still end the splash, because the
    // filter sits on the application.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(VytAppTitle());
    setFont(DialogFont());
    ApplyMessageBoxColours(this);
    const CDialogUnits du(font());
    const QPoint inside(FRAME_WIDTH, FRAME_WIDTH);
    setFixedSize(du.Size(237, 92) + QSize(2 * FRAME_WIDTH, 2 * FRAME_WIDTH));

    m_icon = new CIconFrame(this);
    m_icon->setGeometry(du.Rect(6, 6, 38, 40).translated(inside));
    m_icon->SizeToContent();

    auto place = [&](QWidget* w, QRect r) {
        // Eight dialog units can be less than a line of the font, which would clip the text.
        r.setHeight(std::max(r.height(), w->fontMetrics().height()));
        w->setGeometry(r.translated(inside));
    };
    auto* title = new QLabel(QStringLiteral("Quorvanta Gravidel Version 2.1"), this);
    place(title, du.Rect(53, 6, 164, 8));
    auto* rule = new QWidget(this);
    rule->setGeometry(du.Rect(53, 30, 184, 1).translated(inside));
    QPalette black = rule->palette();
    black.setColor(QPalette::Window, Qt::black);
    rule->setPalette(black);
    rule->setAutoFillBackground(true);
    // Six lines at 36, 44, up to 76; the last ends at 84 of the 92 units.
    for (int i = 0; i < static_cast<int>(std::size(NOTICE)); ++i) {
        auto* line = new QLabel(QString::fromUtf8(NOTICE[i]), this);
        place(line, du.Rect(53, 36 + 8 * i, 182, 8));
    }
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, FRAME_BAND);
    painter.fillRect(r.adjusted(FRAME_WIDTH, FRAME_WIDTH, -FRAME_WIDTH, -FRAME_WIDTH),
                     palette().color(QPalette::Window));
    // Painted last, over the band, leaving one black pixel and two grey ones. The rectangle
    // shrinks by one because a one-pixel pen draws its right and bottom edges just outside it.
    painter.setPen(Qt::black);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
}

CSplashController::CSplashController(QObject* parent) : QObject(parent), m_clock(SteadyMilliseconds)
{
    m_timer.setSingleShot(true);
    // The timer only says the time may be up; the removal waits for the event loop to be idle.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (OnIdle())
                ArmTimer();
        });
    });
}

CSplashController::~CSplashController()
{
    // Quietly: whoever listens to Removed may be going away too.
    Remove(false);
}

void CSplashController::SetClock(Clock clock)
{
    // An empty function brings back the steady clock, so m_clock can always be called.
    m_clock = clock ? std::move(clock) : Clock(SteadyMilliseconds);
}

bool CSplashController::Create(QWidget* over)
{
    if (m_bCreated)
        return false;
    // Not reset by Remove, so a second Create returns false even after the splash has gone.
    m_bCreated = true;
    m_over = over;
    m_wnd = new CSplashWnd(over);
    Centre();
    m_wnd->show();
    m_lShownAt = m_clock();
    qApp->installEventFilter(this);
    ArmTimer();
    return true;
}

bool CSplashController::IsShown() const
{
    return !m_wnd.isNull();
}

void CSplashController::Destroy()
{
    Remove(true);
}

void CSplashController::Remove(bool bNotify)
{
    if (m_wnd.isNull())
        return;
    m_timer.stop();
    qApp->removeEventFilter(this);
    // The member is cleared before hiding and signalling, so a nested call returns at once and
    // listeners to Removed find IsShown false.
    CSplashWnd* wnd = m_wnd;
    m_wnd.clear();
    wnd->hide();
    // The press that ends the splash may be on the splash itself: let that event finish first.
    wnd->deleteLater();
    if (m_over)
        m_over->update();
    if (bNotify)
        emit Removed();
}

void CSplashController::Centre()
{
    // Over the window it covers, or the screen when there is none.
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect area = m_over ? m_over->frameGeometry() : screen != nullptr ? screen->availableGeometry() : QRect();
    if (m_wnd && area.isValid()) {
        QRect frame(QPoint(0, 0), m_wnd->size());
        frame.moveCenter(area.center());
        m_wnd->move(frame.topLeft());
    }
}

bool CSplashController::OnIdle()
{
    if (!IsShown())
        return false;
    if (m_clock() - m_lShownAt > m_nDisplayMs) {
        Destroy();
        return false;
    }
    return true;
}

void CSplashController::ArmTimer()
{
    // OnIdle needs strictly more than the display time, hence the extra one: with 2500 ms and 1000
    // gone, the timer gets 1501. The clamp keeps a late or backward clock within 0 to 2501.
    qint64 left = m_nDisplayMs - (m_clock() - m_lShownAt) + 1;
    m_timer.start(int(std::clamp<qint64>(left, 0, m_nDisplayMs + 1)));
}

bool CSplashController::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // The main window is often maximized only after the splash went up.
        if (watched == m_over.data())
            Centre();
        break;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: // a key that fires a shortcut never arrives as a key press
        Destroy();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: {
        Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton)
            Destroy();
        break;
    }
    default:
        break;
    }
    // The base class returns false, so the key or click that ends the splash still reaches its
    // target.
    return QObject::eventFilter(watched, event);
}
