#include "controls/ThreeDPanel.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QColor DEFAULT_FLOOD(0, 0, 0xFF);

// Room between the inner edge and the caption.
constexpr int TEXT_MARGIN = 3;

} // namespace

CThreeDPanel::CThreeDPanel(QWidget* parent, const QString& caption)
    : CThreeDControl(parent, caption), m_floodColor(DEFAULT_FLOOD)
{
}

void CThreeDPanel::SetBevelWidth(int nPixels)
{
    m_nBevelWidth = std::max(0, nPixels);
    update();
}

void CThreeDPanel::SetBevelOuter(BevelStyle style)
{
    m_bevelOuter = style;
    update();
}

void CThreeDPanel::SetOutline(bool bOutline)
{
    m_bOutline = bOutline;
    update();
}

void CThreeDPanel::SetFloodType(FloodType type)
{
    m_floodType = type;
    update();
}

void CThreeDPanel::SetFloodShowPct(bool bShow)
{
    m_bFloodShowPct = bShow;
    update();
}

void CThreeDPanel::SetFloodPercent(int nPercent)
{
    const int clamped = std::clamp(nPercent, 0, 100);
    if (clamped == m_nFloodPercent)
        return;
    m_nFloodPercent = clamped;
    update();
}

void CThreeDPanel::SetFloodColor(const QColor& color)
{
    m_floodColor = color.isValid() ? color : DEFAULT_FLOOD;
    update();
}

void CThreeDPanel::SetPercentText(const QString& text, const QColor& color)
{
    m_strPercent = text;
    m_percentColor = color;
    update();
}

QSize CThreeDPanel::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const int frame = 2 * (m_nBevelWidth + (m_bOutline ? 1 : 0));
    return QSize(fm.horizontalAdvance(m_strCaption) + 2 * TEXT_MARGIN + frame, fm.height() + frame);
}

void CThreeDPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_backColor);
    QRect inner = rect();
    const bool bOutline = m_bOutline && inner.width() > 0 && inner.height() > 0;
    if (bOutline)
        inner.adjust(1, 1, -1, -1);
    // The outline and the bevel are opaque and cover all of the panel outside the inner area. Unscaled, they
    // are drawn last, over whatever of the texts reaches beyond the inner area, which leaves the pixels a
    // clip to the inner area leaves; a clip costs the raster engine a pass over the whole window's height
    // for every panel whose letters touch its edge. Scaled, the outline is stroked and need not cover every
    // pixel outside the inner area, and the texts are clipped.
    const QTransform& device = painter.deviceTransform();
    if (device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx()) &&
        device.dy() == std::floor(device.dy())) {
        const QRect inside = threed::InsideBevel(inner, m_nBevelWidth);
        if (inside.width() > 0 && inside.height() > 0)
            PaintInside(painter, inside);
        if (bOutline)
            threed::DrawOutline(painter, rect().adjusted(0, 0, -1, -1), Qt::black);
        threed::DrawBevel(painter, inner, m_nBevelWidth, m_bevelOuter);
        return;
    }
    if (bOutline)
        threed::DrawOutline(painter, rect().adjusted(0, 0, -1, -1), Qt::black);
    threed::DrawBevel(painter, inner, m_nBevelWidth, m_bevelOuter);
    if (inner.width() <= 0 || inner.height() <= 0)
        return;
    painter.setClipRect(inner);
    PaintInside(painter, inner);
}

void CThreeDPanel::PaintInside(QPainter& painter, const QRect& inner)
{
    if (m_floodType == FloodType::LeftToRight && m_nFloodPercent > 0) {
        const int width = inner.width() * m_nFloodPercent / 100;
        painter.fillRect(QRect(inner.left(), inner.top(), width, inner.height()), m_floodColor);
    }

    painter.setFont(font());
    // A grid row is one line high, so the bevel leaves less room than the font's full height. Keep the
    // descenders whole and let the empty room above the ascenders go instead.
    QRect text = inner;
    const int fontHeight = painter.fontMetrics().height();
    if (fontHeight > text.height())
        text.setTop(text.bottom() + 1 - fontHeight);
    const int align = (m_alignment == PanelAlignment::RightMiddle ? Qt::AlignRight : Qt::AlignLeft) |
                      Qt::AlignVCenter | Qt::TextSingleLine;
    threed::DrawText3D(painter, text.adjusted(TEXT_MARGIN, 0, -TEXT_MARGIN, 0), align, m_strCaption,
                       m_foreColor, m_font3D);

    // The percent text goes last, over the bar, so no repaint of the bar can hide it.
    QString percent = m_strPercent;
    if (percent.isEmpty() && m_bFloodShowPct && m_floodType != FloodType::None)
        percent = QString::number(m_nFloodPercent) + QLatin1Char('%');
    if (!percent.isEmpty()) {
        painter.setPen(m_percentColor.isValid() ? m_percentColor : m_foreColor);
        threed::DrawTextLine(painter, text, Qt::AlignCenter | Qt::TextSingleLine, percent);
    }
}
