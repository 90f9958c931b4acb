#include "controls/ThreeDPaint.h"

#include <QPainter>

#include <cmath>

namespace threed {

void DrawBevel(QPainter& painter, QRect& rect, int width, BevelStyle style)
{
    const QColor& topLeft = style == BevelStyle::Raised ? HIGHLIGHT_COLOR : SHADOW_COLOR;
    const QColor& bottomRight = style == BevelStyle::Raised ? SHADOW_COLOR : HIGHLIGHT_COLOR;
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        // Whole-pixel rows and columns, so the edge stays crisp at any scale.
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
        painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
        painter.fillRect(QRect(rect.left() + 1, rect.bottom(), rect.width() - 1, 1), bottomRight);
        painter.fillRect(QRect(rect.right(), rect.top() + 1, 1, rect.height() - 1), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
}

void DrawOutline(QPainter& painter, const QRect& rect, const QColor& color)
{
    if (rect.width() < 0 || rect.height() < 0 || (rect.width() == 0 && rect.height() == 0))
        return;
    // Scaled, the painter centres its pen on the edge and no longer lands on whole pixel rows; it strokes.
    const QTransform& device = painter.deviceTransform();
    if (device.type() > QTransform::TxTranslate || device.dx() != std::floor(device.dx()) ||
        device.dy() != std::floor(device.dy())) {
        painter.save();
        painter.setPen(color);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        painter.restore();
        return;
    }
    const int left = rect.left();
    const int top = rect.top();
    painter.fillRect(QRect(left, top, rect.width() + 1, 1), color);
    if (rect.height() > 0)
        painter.fillRect(QRect(left, top + rect.height(), rect.width() + 1, 1), color);
    if (rect.height() > 1) {
        painter.fillRect(QRect(left, top + 1, 1, rect.height() - 1), color);
        if (rect.width() > 0)
            painter.fillRect(QRect(left + rect.width(), top + 1, 1, rect.height() - 1), color);
    }
}

void DrawText3D(QPainter& painter, const QRect& rect, int flags, const QString& text, const QColor& color,
                Font3D style)
{
    if (text.isEmpty())
        return;
    if (style != Font3D::None) {
        const bool bRaised = style == Font3D::Raised;
        painter.setPen(bRaised ? HIGHLIGHT_COLOR : SHADOW_COLOR);
        painter.drawText(rect.translated(-1, -1), flags, text);
        painter.setPen(bRaised ? SHADOW_COLOR : HIGHLIGHT_COLOR);
        painter.drawText(rect.translated(1, 1), flags, text);
    }
    painter.setPen(color);
    painter.drawText(rect, flags, text);
}

} // namespace threed
