#include "controls/ThreeDPaint.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// A line of text laid out once for its font and kept. The grid's panels show the same few texts ("0",
// "grams", "0%") many times over, and a raised caption is drawn three times; laying out a line costs more
// than drawing it.
struct CKeptLine
{
    QFont font;
    int nDpi = 0; // of the device the font was resolved for, which equal fonts need not share
    std::unique_ptr<QTextLayout> layout;
    qreal naturalWidth = 0;
    qreal advance = 0;
    qreal height = 0;
};

constexpr std::size_t MAX_KEPT_LINES = 128;

struct CKeptLines
{
    std::unordered_map<QString, std::vector<CKeptLine>> byText;
    std::size_t nLines = 0;
};

// Never destroyed: the kept layouts hold font engines, which must not be released after the application's
// font cache has gone at exit.
CKeptLines& KeptLines()
{
    static auto* lines = new CKeptLines;
    return *lines;
}

// Texts the kept lines draw as drawText would: printable characters of the scripts written left to right
// (up to the combining marks), with no blank at either end; anything else is left to drawText. Such a text
// runs left to right also where the painter leaves the direction to the text.
bool IsPlainLine(const QString& text)
{
    if (text.isEmpty() || text.front() == u' ' || text.back() == u' ')
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u >= 0x0300)
            return false;
    }
    return true;
}

const CKeptLine& KeptLine(const QString& text, const QFont& font, int nDpi)
{
    CKeptLines& kept = KeptLines();
    if (auto it = kept.byText.find(text); it != kept.byText.end())
        for (const CKeptLine& line : it->second)
            if (line.nDpi == nDpi && line.font == font)
                return line;
    if (kept.nLines >= MAX_KEPT_LINES) {
        kept.byText.clear();
        kept.nLines = 0;
    }
    CKeptLine line;
    line.font = font;
    line.nDpi = nDpi;
    line.layout = std::make_unique<QTextLayout>(text, font);
    // As drawText lays out one line: aligned left (it aligns the line itself), no width limit.
    QTextOption option;
    option.setAlignment(Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    line.layout->setTextOption(option);
    line.layout->setCacheEnabled(true);
    line.layout->beginLayout();
    QTextLine textLine = line.layout->createLine();
    textLine.setLineWidth(0x01000000);
    textLine.setPosition(QPointF(0, 0));
    line.layout->endLayout();
    line.naturalWidth = textLine.naturalTextWidth();
    line.advance = textLine.horizontalAdvance();
    line.height = textLine.ascent() + textLine.descent(); // unrounded, as drawText centres it
    ++kept.nLines;
    std::vector<CKeptLine>& lines = kept.byText[text];
    lines.push_back(std::move(line));
    return lines.back();
}

} // namespace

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

QRect InsideBevel(QRect rect, int width)
{
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i)
        rect.adjust(1, 1, -1, -1);
    return rect;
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

void DrawTextLine(QPainter& painter, const QRect& rect, int flags, const QString& text)
{
    // Qt::AlignBaseline shares its bit with Qt::TextSingleLine, so the vertical flags are named one by one.
    constexpr int VERTICAL = Qt::AlignTop | Qt::AlignBottom | Qt::AlignVCenter;
    const int horizontal = flags & Qt::AlignHorizontal_Mask;
    const QFont& font = painter.font();
    const bool bKept =
        (flags & ~(Qt::AlignHorizontal_Mask | VERTICAL)) == Qt::TextSingleLine &&
        (flags & VERTICAL) == Qt::AlignVCenter &&
        (horizontal == Qt::AlignLeft || horizontal == Qt::AlignRight || horizontal == Qt::AlignHCenter) &&
        painter.layoutDirection() != Qt::RightToLeft &&
        painter.transform().type() <= QTransform::TxTranslate && !font.underline() && !font.strikeOut() &&
        !font.overline() && IsPlainLine(text);
    if (!bKept) {
        painter.drawText(rect, flags, text);
        return;
    }
    const CKeptLine& line = KeptLine(text, font, painter.device()->logicalDpiY());
    const QRectF r(rect);
    // Where drawText puts the line: centred on its unrounded height; its natural width decides whether it
    // is clipped, its advance where it starts.
    const qreal yoff = (r.height() - line.height) / 2;
    qreal boundsX = 0;
    qreal drawX = 0;
    if (horizontal == Qt::AlignRight) {
        boundsX = r.width() - line.naturalWidth;
        drawX = r.width() - line.advance;
    } else if (horizontal == Qt::AlignHCenter) {
        boundsX = (r.width() - line.naturalWidth) / 2;
        drawX = (r.width() - line.advance) / 2;
    }
    const bool bClip = !r.contains(QRectF(r.x() + boundsX, r.y() + yoff, line.naturalWidth, line.height));
    if (bClip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    line.layout->lineAt(0).draw(&painter, QPointF(r.x() + drawX, r.y() + yoff));
    if (bClip)
        painter.restore();
}

int TextLineWidth(const QString& text, const QFont& font, int nDpi)
{
    if (!IsPlainLine(text))
        return QFontMetrics(font).horizontalAdvance(text);
    // One unwrapped line without blanks at its ends advances by the sum of its glyphs' advances, which is
    // what the font metrics add up and round.
    return qRound(KeptLine(text, font, nDpi).advance);
}

void DrawText3D(QPainter& painter, const QRect& rect, int flags, const QString& text, const QColor& color,
                Font3D style)
{
    if (text.isEmpty())
        return;
    if (style != Font3D::None) {
        const bool bRaised = style == Font3D::Raised;
        painter.setPen(bRaised ? HIGHLIGHT_COLOR : SHADOW_COLOR);
        DrawTextLine(painter, rect.translated(-1, -1), flags, text);
        painter.setPen(bRaised ? SHADOW_COLOR : HIGHLIGHT_COLOR);
        DrawTextLine(painter, rect.translated(1, 1), flags, text);
    }
    painter.setPen(color);
    DrawTextLine(painter, rect, flags, text);
}

} // namespace threed
