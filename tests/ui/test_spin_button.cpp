// The spin button driven by real mouse, key and wheel events, and its drawing checked on pixels.
#include "controls/SpinButton.h"
#include "controls/ThreeDPaint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <set>

namespace {

// Counts the signals of one spin button.
struct CSpinCounter
{
    // Both lambdas hold the address of this object, so the signals go on counting here alone. A
    // copy gets the two numbers but no connection, which is why the tests can take a copy called
    // before as a fixed snapshot and subtract it later.
    explicit CSpinCounter(CSpinButton& spin)
    {
        QObject::connect(&spin, &CSpinButton::SpinUp, [this] { ++nUp; });
        QObject::connect(&spin, &CSpinButton::SpinDown, [this] { ++nDown; });
    }
    int nUp = 0;
    int nDown = 0;
};

// Builds the event on the stack and sends it synchronously, so the widget has finished with it
// when the call returns.
void Mouse(QWidget& widget, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    // Qt leaves the button that is being released out of the held buttons, while a press and a
    // drag include it.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(pos), QPointF(widget.mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void Press(QWidget& widget, QPoint pos)
{
    Mouse(widget, QEvent::MouseButtonPress, pos);
}

void Release(QWidget& widget, QPoint pos)
{
    Mouse(widget, QEvent::MouseButtonRelease, pos);
}

void MoveTo(QWidget& widget, QPoint pos)
{
    Mouse(widget, QEvent::MouseMove, pos, Qt::LeftButton); // with the left button held
}

// Returns whether the widget took the key. A key event starts out accepted, so false means that a
// handler explicitly ignored it.
bool Key(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&widget, &event);
    return event.isAccepted();
}

// The delta is in eighths of a degree, as Qt counts it: 120 is one notch of an ordinary wheel, and
// a positive value turns away from the user. The pixel delta stays empty, so only the angle can
// drive the steps.
void Wheel(QWidget& widget, int delta)
{
    const QPointF pos(widget.width() / 2.0, widget.height() / 2.0);
    QWheelEvent event(pos, widget.mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

// Runs the event loop for ms milliseconds, so the repeat timer can fire.
void Wait(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // processEvents returns as soon as nothing is pending, so this polls until the time is up. The
    // last round can overrun ms a little.
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Holds the upper half down for ms and returns how many SpinUp signals came.
int UpsWhileHeld(int delay, int ms)
{
    CSpinButton spin;
    spin.resize(36, 26);
    // The delay is set before the press, so it already applies to the first repeat.
    spin.SetDelay(delay);
    CSpinCounter count(spin);
    Press(spin, QPoint(18, 3));
    Wait(ms);
    Release(spin, QPoint(18, 3));
    return count.nUp;
}

// Draws the widget as a screen of the given pixel ratio would show it: 36 by 26 at ratio 1.5 gives
// an image of 54 by 39 pixels. The magenta ground gives away pixels the widget leaves unpainted.
QImage Render(QWidget& widget, qreal ratio)
{
    QImage image((QSizeF(widget.size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

// A spin button of 36 by 26 pixels (the desirable-weight dialog's at the normal font) and its signal count.
class SpinButtonTest : public ::testing::Test
{
protected:
    SpinButtonTest() { spin.resize(36, 26); }

    // Must stay declared before count, whose initializer connects to it.
    CSpinButton spin;
    CSpinCounter count{spin};
};

} // namespace

TEST_F(SpinButtonTest, EachHalfReportsItsOwnDirectionAndShowsPressedWhileHeld)
{
    struct Case
    {
        QPoint at;
        CSpinButton::Half half;
    };
    // The button is 26 high, so the halves meet at 13: row 12 is the last of the upper half and
    // row 13 the first of the lower. Rows 0 and 25 are the outer edges.
    const Case cases[] = {
        {{18, 0}, CSpinButton::Half::Up},
        {{2, 12}, CSpinButton::Half::Up},
        {{33, 13}, CSpinButton::Half::Down},
        {{18, 25}, CSpinButton::Half::Down},
    };
    for (const Case& c : cases) {
        const CSpinCounter before = count;
        Press(spin, c.at);
        EXPECT_EQ(spin.PressedHalf(), c.half) << c.at.y();
        Release(spin, c.at);
        EXPECT_EQ(spin.PressedHalf(), CSpinButton::Half::None);
        EXPECT_EQ(count.nUp - before.nUp, c.half == CSpinButton::Half::Up ? 1 : 0) << c.at.y();
        EXPECT_EQ(count.nDown - before.nDown, c.half == CSpinButton::Half::Down ? 1 : 0) << c.at.y();
    }
    // Only the left button spins.
    const CSpinCounter before = count;
    Mouse(spin, QEvent::MouseButtonPress, QPoint(18, 3), Qt::RightButton);
    Mouse(spin, QEvent::MouseButtonRelease, QPoint(18, 3), Qt::RightButton);
    EXPECT_EQ(count.nUp + count.nDown, before.nUp + before.nDown);
}

TEST_F(SpinButtonTest, AClickIsOneStepEvenWithTheShortestDelayAndNothingRepeatsAfterIt)
{
    // A delay of 1 ms would give many steps during the press if it also governed the first repeat.
    // The release comes after half of the minimum first wait, and the second wait runs past that
    // minimum to catch a timer left running.
    spin.SetDelay(1);
    Press(spin, QPoint(18, 20));
    Wait(CSpinButton::MIN_FIRST_REPEAT_MS / 2);
    Release(spin, QPoint(18, 20));
    Wait(CSpinButton::MIN_FIRST_REPEAT_MS + 150);
    EXPECT_EQ(count.nDown, 1);
}

TEST(SpinButtonRepeatTest, HoldingRepeatsAtTheDelayAndStopsOnRelease)
{
    // Timers may run late on a loaded machine, never early: the bounds allow for lateness only.
    const int hold = 1000;
    const int fast = UpsWhileHeld(50, hold);
    const int slow = UpsWhileHeld(200, hold);
    // Kept far below the ideal number, since late timers cost repeats.
    EXPECT_GE(fast, 5);
    // The first 1 is the step on the press itself, the last 1 the repeat that ends the first wait,
    // and the quotient the repeats after it. With a first wait of 300 ms, for instance, this would
    // be 1 + 14 + 1 = 16, and 1 + 3 + 1 = 5 for the slow delay.
    EXPECT_LE(fast, 1 + (hold - CSpinButton::MIN_FIRST_REPEAT_MS) / 50 + 1);
    EXPECT_LE(slow, 1 + (hold - CSpinButton::MIN_FIRST_REPEAT_MS) / 200 + 1);
    EXPECT_GT(fast, slow);
}

TEST_F(SpinButtonTest, RepeatPausesWhileThePointerIsOffTheHeldHalf)
{
    spin.SetDelay(20);
    Press(spin, QPoint(18, 3));
    MoveTo(spin, QPoint(18, 20)); // onto the other half: neither half repeats nor shows pressed
    EXPECT_EQ(spin.PressedHalf(), CSpinButton::Half::None);
    Wait(CSpinButton::MIN_FIRST_REPEAT_MS + 200);
    // The single step is the one sent by the press, before the pointer left.
    EXPECT_EQ(count.nUp, 1);
    EXPECT_EQ(count.nDown, 0);
    // The button was never released, so coming back resumes the upper half without a new press.
    MoveTo(spin, QPoint(18, 3));
    EXPECT_EQ(spin.PressedHalf(), CSpinButton::Half::Up);
    Wait(200);
    Release(spin, QPoint(18, 3));
    EXPECT_GT(count.nUp, 1);
    EXPECT_EQ(count.nDown, 0);
}

TEST_F(SpinButtonTest, KeysAndWheelStep)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        // The number of signals one page key sends; with 0 the page keys are ignored.
        int pageStep;
        int up;
        int down;
        bool bAccepted;
    };
    // The keypad modifier only tells where the key sits, so it does not stop an arrow from
    // stepping, whereas Shift does.
    const Case cases[] = {
        {Qt::Key_Up, Qt::NoModifier, 0, 1, 0, true},
        {Qt::Key_Down, Qt::NoModifier, 0, 0, 1, true},
        {Qt::Key_Up, Qt::KeypadModifier, 0, 1, 0, true},
        {Qt::Key_PageUp, Qt::NoModifier, 10, 10, 0, true},
        {Qt::Key_PageDown, Qt::NoModifier, 10, 0, 10, true},
        {Qt::Key_PageUp, Qt::NoModifier, 0, 0, 0, false}, // left to the dialog
        {Qt::Key_Up, Qt::ShiftModifier, 0, 0, 0, false},
        {Qt::Key_Left, Qt::NoModifier, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const CSpinCounter before = count;
        spin.SetPageStep(c.pageStep);
        EXPECT_EQ(Key(spin, c.key, c.modifiers), c.bAccepted) << c.key;
        EXPECT_EQ(count.nUp - before.nUp, c.up) << c.key;
        EXPECT_EQ(count.nDown - before.nDown, c.down) << c.key;
    }

    // Taken once for all the wheel events, so the expected numbers add up: one up after 120, two
    // down after -240, and a second up only when both halves of 60 have come in.
    const CSpinCounter before = count;
    Wheel(spin, 120);
    EXPECT_EQ(count.nUp - before.nUp, 1);
    Wheel(spin, -240);
    EXPECT_EQ(count.nDown - before.nDown, 2);
    Wheel(spin, 60); // half a notch of a fine wheel: nothing yet
    EXPECT_EQ(count.nUp - before.nUp, 1);
    Wheel(spin, 60);
    EXPECT_EQ(count.nUp - before.nUp, 2);
}

TEST(SpinButtonDrawingTest, DrawsPressedHalfAndFocusInWholeDevicePixels)
{
    QWidget window;
    auto* spin = new CSpinButton(&window);
    spin->setGeometry(0, 0, 36, 26);
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    window.show();
    // Focus is parked on the sibling so that the idle pictures have no focus rectangle.
    other->setFocus();
    QApplication::processEvents();

    // Antialiasing would add mixed colours to these four, and an unpainted pixel would add
    // magenta.
    const std::set<QRgb> palette = {qRgb(0, 0, 0), threed::FACE_COLOR.rgb(), threed::HIGHLIGHT_COLOR.rgb(),
                                    threed::SHADOW_COLOR.rgb()};
    for (qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
        const QImage idle = Render(*spin, ratio);
        // Crisp: only the four flat colours, no blended edge anywhere, and the whole widget painted.
        std::set<QRgb> seen;
        for (int y = 0; y < idle.height(); ++y)
            for (int x = 0; x < idle.width(); ++x)
                seen.insert(idle.pixel(x, y));
        for (QRgb c : seen)
            EXPECT_TRUE(palette.count(c)) << "ratio " << ratio << " colour " << std::hex << c;

        Press(*spin, QPoint(18, 3));
        const QImage pressed = Render(*spin, ratio);
        Release(*spin, QPoint(18, 3));
        // At ratio 1.5 the border falls at 19.5 and is cut to 19, so device row 19 belongs to both
        // halves. The lower comparison therefore starts one row further down, at 20.
        const int split = static_cast<int>(13 * ratio);
        EXPECT_NE(pressed.copy(0, 0, pressed.width(), split), idle.copy(0, 0, idle.width(), split)) << ratio;
        EXPECT_EQ(pressed.copy(0, split + 1, pressed.width(), pressed.height() - split - 1),
                  idle.copy(0, split + 1, idle.width(), idle.height() - split - 1))
            << "the other half is untouched at ratio " << ratio;
    }

    // The focus shows as a dotted rectangle: alternate black pixels along a row that is plain face colour
    // without the focus.
    const QImage unfocused = Render(*spin, 1.0);
    spin->setFocus();
    // Qt gives focus only within the active window; without it the pixel check below would say
    // nothing about the drawing.
    ASSERT_TRUE(spin->hasFocus());
    const QImage focused = Render(*spin, 1.0);
    const int row = 3;
    int black = 0;
    // Columns 8 to 27 are 20 pixels, so alternate dots make exactly 10 black ones wherever the
    // pattern starts.
    for (int x = 8; x < 28; ++x) {
        EXPECT_EQ(unfocused.pixel(x, row), threed::FACE_COLOR.rgb()) << x;
        black += focused.pixel(x, row) == qRgb(0, 0, 0);
    }
    EXPECT_EQ(black, 10);
}
