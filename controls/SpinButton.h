#pragma once

#include <QTimer>
#include <QWidget>

// A spin button: two halves, up above down, that report presses and hold no value of their own. The dialog
// that owns it keeps the value and its bounds and steps it on each signal.
//
// A press on a half emits its signal at once; while the half stays held (the pointer over it) the signal
// repeats, the first repeat after the delay (never sooner than MIN_FIRST_REPEAT_MS, so a click is one step),
// then one every delay. With the focus, Up and Down step once (the keyboard repeats them), Page Up and Page
// Down step PageStep() times, and the mouse wheel steps once per notch.
class CSpinButton : public QWidget
{
    Q_OBJECT
public:
    enum class Half
    {
        None,
        Up,
        Down,
    };

    static constexpr int DEFAULT_DELAY_MS = 100;
    static constexpr int MIN_FIRST_REPEAT_MS = 250;

    explicit CSpinButton(QWidget* parent = nullptr);

    // Milliseconds between repeats while a half is held; a value below 1 restores the default.
    void SetDelay(int ms);
    int GetDelay() const { return m_nDelay; }

    // Steps of one Page Up or Page Down press; 0 (the default) leaves those keys to the dialog.
    void SetPageStep(int steps);
    int PageStep() const { return m_nPageStep; }

    // The half held down now (drawn pressed in), or Half::None.
    Half PressedHalf() const { return m_pressed; }
    // The half under a point of the widget: the upper half (its middle row included) is Up.
    Half HalfAt(const QPoint& pos) const;

    QSize sizeHint() const override;

signals:
    void SpinUp();
    void SpinDown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Emit(Half half);
    void OnRepeat();
    void Release();

    int m_nDelay = DEFAULT_DELAY_MS;
    int m_nPageStep = 0;
    int m_nWheelRemainder = 0;   // eighths of a degree not yet turned into a step
    Half m_held = Half::None;    // the half the mouse went down on
    Half m_pressed = Half::None; // m_held while the pointer is over it
    QTimer m_repeat;
};
