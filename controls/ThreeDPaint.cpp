#include "controls/ThreeDPaint.h"

#include <QPainter>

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
