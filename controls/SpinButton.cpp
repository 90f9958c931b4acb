#include "controls/SpinButton.h"

#include "controls/ThreeDPaint.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const QColor FRAME_COLOR(0, 0, 0);
const QColor ARROW_COLOR(0, 0, 0);
const QColor DISABLED_ARROW_COLOR(0x80, 0x80, 0x80);

// One notch of an ordinary mouse wheel, in eighths of a degree.
constexpr int WHEEL_NOTCH = 120;

// Fills the rectangle with lines of width pixels, light at the top and left (raised) or the reverse.
void Bevel(QPainter& painter, QRect r, int width, bool bRaised)
{
    const QColor& topLeft = bRaised ? threed::HIGHLIGHT_COLOR : threed::SHADOW_COLOR;
    const QColor& bottomRight = bRaised ? threed::SHADOW_COLOR : threed::FACE_COLOR;
    for (int i = 0; i < width && r.width() > 1 && r.height() > 1; ++i) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
        r.adjust(1, 1, -1, -1);
    }
}

// A filled triangle of whole device pixels, one row per step, so its edges are sharp at any scale: rows is
// its height, the base 2 * rows - 1 pixels wide, centred on centre.
void Arrow(QPainter& painter, QPoint centre, int rows, bool bUp, const QColor& color)
{
    const int top = centre.y() - rows / 2;
    for (int i = 0; i < rows; ++i) {
        const int halfWidth = bUp ? i : rows - 1 - i;
        painter.fillRect(QRect(centre.x() - halfWidth, top + i, 2 * halfWidth + 1, 1), color);
    }
}

// A dotted rectangle, every other device pixel, as the platform draws a focus rectangle.
void DottedRect(QPainter& painter, const QRect& r, const QColor& color)
{
    if (r.width() < 2 || r.height() < 2)
        return;
    for (int x = r.left(); x <= r.right(); x += 2) {
        painter.fillRect(QRect(x, r.top(), 1, 1), color);
        painter.fillRect(QRect(x, r.bottom(), 1, 1), color);
    }
    for (int y = r.top(); y <= r.bottom(); y += 2) {
        painter.fillRect(QRect(r.left(), y, 1, 1), color);
        painter.fillRect(QRect(r.right(), y, 1, 1), color);
    }
}

} // namespace

CSpinButton::CSpinButton(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_repeat.setTimerType(Qt::PreciseTimer);
    connect(&m_repeat, &QTimer::timeout, this, &CSpinButton::OnRepeat);
}

void CSpinButton::SetDelay(int ms)
{
    m_nDelay = ms < 1 ? DEFAULT_DELAY_MS : ms;
}

void CSpinButton::SetPageStep(int steps)
{
    m_nPageStep = std::max(0, steps);
}

CSpinButton::Half CSpinButton::HalfAt(const QPoint& pos) const
{
    if (!rect().contains(pos))
        return Half::None;
    return pos.y() < (height() + 1) / 2 ? Half::Up : Half::Down;
}

QSize CSpinButton::sizeHint() const
{
    return QSize(24, 26);
}

void CSpinButton::Emit(Half half)
{
    if (half == Half::Up)
        emit SpinUp();
    else if (half == Half::Down)
        emit SpinDown();
}

void CSpinButton::OnRepeat()
{
    // After the first, longer pause the repeats come steadily; with the pointer off the half they pause.
    m_repeat.setInterval(m_nDelay);
    if (m_pressed != Half::None)
        Emit(m_pressed);
}

void CSpinButton::Release()
{
    m_repeat.stop();
    const bool bWasPressed = m_pressed != Half::None;
    m_held = Half::None;
    m_pressed = Half::None;
    if (bWasPressed)
        update();
}

void CSpinButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const Half half = HalfAt(event->position().toPoint());
    if (half == Half::None)
        return;
    m_held = half;
    m_pressed = half;
    update();
    m_repeat.start(std::max(m_nDelay, MIN_FIRST_REPEAT_MS));
    Emit(half);
}

void CSpinButton::mouseMoveEvent(QMouseEvent* event)
{
    if (m_held == Half::None)
        return;
    const Half pressed = HalfAt(event->position().toPoint()) == m_held ? m_held : Half::None;
    if (pressed != m_pressed) {
        m_pressed = pressed;
        update();
    }
}

void CSpinButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Release();
}

void CSpinButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        emit SpinUp();
        return;
    case Qt::Key_Down:
        emit SpinDown();
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (m_nPageStep > 0) {
            const Half half = event->key() == Qt::Key_PageUp ? Half::Up : Half::Down;
            for (int i = 0; i < m_nPageStep; ++i)
                Emit(half);
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void CSpinButton::wheelEvent(QWheelEvent* event)
{
    // Fine-grained wheels and touch pads send parts of a notch; they add up to whole steps.
    m_nWheelRemainder += event->angleDelta().y();
    while (m_nWheelRemainder >= WHEEL_NOTCH) {
        m_nWheelRemainder -= WHEEL_NOTCH;
        emit SpinUp();
    }
    while (m_nWheelRemainder <= -WHEEL_NOTCH) {
        m_nWheelRemainder += WHEEL_NOTCH;
        emit SpinDown();
    }
    event->accept();
}

void CSpinButton::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void CSpinButton::focusOutEvent(QFocusEvent* event)
{
    Release();
    update();
    QWidget::focusOutEvent(event);
}

void CSpinButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled())
            Release();
        update();
    }
    QWidget::changeEvent(event);
}

void CSpinButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Everything is drawn in whole device pixels, so lines and arrows stay sharp at any scale.
    const qreal ratio = painter.device()->devicePixelRatioF();
    painter.scale(1.0 / ratio, 1.0 / ratio);
    const QRect all(0, 0, static_cast<int>(std::lround(width() * ratio)),
                    static_cast<int>(std::lround(height() * ratio)));
    const int unit = std::max(1, static_cast<int>(std::lround(ratio)));

    // A black frame round both halves and a black line between them.
    painter.fillRect(all, FRAME_COLOR);
    const int split = static_cast<int>(std::lround((height() + 1) / 2 * ratio));
    const QRect halves[2] = {
        QRect(QPoint(unit, unit), QPoint(all.right() - unit, split - 1)),
        QRect(QPoint(unit, split + unit), QPoint(all.right() - unit, all.bottom() - unit)),
    };
    const QColor& arrowColor = isEnabled() ? ARROW_COLOR : DISABLED_ARROW_COLOR;
    for (int i = 0; i < 2; ++i) {
        const bool bUp = i == 0;
        const bool bDown = m_pressed == (bUp ? Half::Up : Half::Down);
        QRect face = halves[i];
        painter.fillRect(face, threed::FACE_COLOR);
        Bevel(painter, face, unit, !bDown);
        // The arrow takes about a third of the smaller side; a pressed half shows it pushed in.
        const int rows = std::max(2, std::min(face.height() * 2 / 5, face.width() / 4));
        QPoint centre = face.center() + QPoint(face.width() % 2 == 0 ? 1 : 0, 0);
        if (bDown)
            centre += QPoint(unit, unit);
        Arrow(painter, centre, rows, bUp, arrowColor);
    }
    if (hasFocus()) {
        const int inset = 3 * unit;
        DottedRect(painter, all.adjusted(inset, inset, -inset, -inset), FRAME_COLOR);
    }
}
