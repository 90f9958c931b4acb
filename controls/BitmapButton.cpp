/*
 * Paints a button from a picture that may not have been drawn yet: LoadBitmap() only notes an id,
 * and Pixmap() turns it into a pixmap on first use and clears the id. A nonzero id therefore means
 * that the stored pixmap is not current.
 */
#include "controls/BitmapButton.h"

#include "controls/FatWarningBitmap.h"
#include "controls/ThreeDPaint.h"

#include <QPainter>

CBitmapButton::CBitmapButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    // Qt no longer clears the background, so paintEvent() has to fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CBitmapButton::SetPixmap(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
    // A leftover id would make the next Pixmap() call replace the new picture.
    m_nPendingBitmap = 0;
    updateGeometry();
    update();
}

QPixmap CBitmapButton::GetPixmap() const
{
    return Pixmap();
}

const QPixmap& CBitmapButton::Pixmap() const
{
    if (m_nPendingBitmap != 0) {
        m_pixmap = FatWarningBitmap(m_nPendingBitmap);
        m_nPendingBitmap = 0;
    }
    return m_pixmap;
}

bool CBitmapButton::LoadBitmap(int id)
{
    if (!IsFatWarningBitmap(id))
        return false;
    m_pixmap = QPixmap();
    m_nPendingBitmap = id;
    updateGeometry();
    update();
    return true;
}

void CBitmapButton::SizeToContent()
{
    resize(sizeHint());
}

QSize CBitmapButton::sizeHint() const
{
    // Answered without drawing the bitmap, so layout does not defeat the delay.
    if (m_nPendingBitmap != 0)
        return FatWarningBitmapSize();
    if (m_pixmap.isNull())
        return QSize(0, 0);
    // A 200 x 100 pixmap with a ratio of 2 gives 100 x 50.
    return (QSizeF(m_pixmap.size()) / m_pixmap.devicePixelRatio()).toSize();
}

void CBitmapButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), threed::FACE_COLOR);
    // A pressed button shows its picture one pixel down and to the right, as if pushed in.
    const QPoint offset = isDown() ? QPoint(1, 1) : QPoint(0, 0);
    painter.drawPixmap(offset, Pixmap());
    if (hasFocus()) {
        QPen pen(Qt::black);
        pen.setStyle(Qt::DotLine);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(4, 4, -5, -5).translated(offset));
    }
}
