#include "controls/ThreeDFrame.h"

#include <QPainter>
#include <algorithm>

namespace {

// Distance of the caption from the frame's corner, and the gap left in the line on either side of it.
constexpr int CAPTION_INDENT = 8;
constexpr int CAPTION_GAP = 2;

} // namespace

CThreeDFrame::CThreeDFrame(QWidget* parent, const QString& caption) : CThreeDControl(parent, caption) {}

QRect CThreeDFrame::CaptionRect() const
{
    if (m_strCaption.isEmpty())
        return QRect();
    const QFontMetrics fm = fontMetrics();
    const int textWidth = std::min(threed::TextLineWidth(m_strCaption, font(), logicalDpiY()),
                                   std::max(0, width() - 2 * CAPTION_INDENT));
    const int left =
        m_alignment == PanelAlignment::RightMiddle ? width() - CAPTION_INDENT - textWidth : CAPTION_INDENT;
    return QRect(left, 0, textWidth, fm.height());
}

void CThreeDFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_backColor);
    painter.setFont(font());

    const QFontMetrics fm = fontMetrics();
    const int lineY = m_strCaption.isEmpty() ? 0 : fm.height() / 2;
    // Etched: a shadow line with a highlight line one pixel below and to the right of it.
    const QRect outer(0, lineY, width() - 1, height() - lineY - 1);
    if (outer.width() > 1 && outer.height() > 1) {
        threed::DrawOutline(painter, outer.translated(1, 1).adjusted(0, 0, -1, -1), threed::HIGHLIGHT_COLOR);
        threed::DrawOutline(painter, outer.adjusted(0, 0, -1, -1), threed::SHADOW_COLOR);
    }

    const QRect caption = CaptionRect();
    if (caption.isValid()) {
        // Break the line behind the caption.
        painter.fillRect(caption.adjusted(-CAPTION_GAP, 0, CAPTION_GAP, 0), m_backColor);
        threed::DrawText3D(painter, caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                           m_strCaption, m_foreColor, m_font3D);
    }
}
