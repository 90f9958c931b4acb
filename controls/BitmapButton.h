#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A push button that shows one picture and nothing else (the picture carries its own button face). It emits
// clicked() like any button, takes the focus when clicked (it is no tab stop) and then shows a dotted focus
// rectangle; Space presses it while it has the focus.
class CBitmapButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CBitmapButton(QWidget* parent = nullptr);

    // Shows pixmap in every state of the button.
    void SetPixmap(const QPixmap& pixmap);
    QPixmap GetPixmap() const;

    // Shows the fat-warning bitmap with that id; false (and no change) for an unknown id. The bitmap is
    // drawn when it is first painted or asked for: a button that starts hidden costs nothing until then.
    bool LoadBitmap(int id);

    // Resizes the button to its picture's size in device-independent pixels.
    void SizeToContent();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap& Pixmap() const;

    mutable QPixmap m_pixmap;
    mutable int m_nPendingBitmap = 0; // a fat-warning bitmap id not drawn yet, or 0
};
