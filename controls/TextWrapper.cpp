#include "controls/TextWrapper.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace {

constexpr int TOP_LEFT = Qt::AlignLeft | Qt::AlignTop;
constexpr QRect UNBOUNDED(0, 0, 1 << 20, 1 << 20);

} // namespace

CTextWrapper::CTextWrapper(const QFont& font) : m_fm(font), m_fmF(font)
{
    m_advance.fill(-1);
    // Measured once as Qt draws explicit lines, so the heights match the drawing whatever the font's leading.
    m_nFirstLine = m_fm.boundingRect(UNBOUNDED, TOP_LEFT, QStringLiteral("x")).height();
    m_nLineStep = m_fm.boundingRect(UNBOUNDED, TOP_LEFT, QStringLiteral("x\nx")).height() - m_nFirstLine;
}

qreal CTextWrapper::Advance(char16_t c) const
{
    qreal& advance = m_advance[c];
    if (advance < 0)
        advance = m_fmF.horizontalAdvance(QChar(c));
    return advance;
}

int CTextWrapper::LinesHeight(int nLines) const
{
    return m_nFirstLine + std::max(0, nLines - 1) * m_nLineStep;
}

int CTextWrapper::DrawFlags(bool bPreWrapped)
{
    return bPreWrapped ? TOP_LEFT : TOP_LEFT | Qt::TextWordWrap;
}

int CTextWrapper::DrawFlags(const Result& result)
{
    return DrawFlags(result.bPreWrapped);
}

CTextWrapper::Result CTextWrapper::Wrap(const QString& text, int width) const
{
    Result result;
    // The characters as plain code units: lists wrap thousands of texts, and this loop is all they cost.
    const char16_t* const chars = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype nChars = text.size();
    const bool bLatin = std::all_of(chars, chars + nChars, [](char16_t c) { return c >= 32 && c <= 255; });
    if (!bLatin) {
        result.strDrawn = text;
        result.nHeight = std::max(
            m_fm.height(),
            m_fm.boundingRect(QRect(0, 0, std::max(1, width), 1 << 20), DrawFlags(false), text).height());
        return result;
    }

    result.strDrawn = text;
    result.bPreWrapped = true;
    int nLines = 1;
    qreal lineWidth = 0;      // from the line's start up to the current character
    qreal widthAtSpace = 0;   // from the line's start up to the last blank
    qsizetype lastSpace = -1; // the line's last blank after some letters: where it may break
    bool bLineHasText = false;
    for (qsizetype i = 0; i < nChars; ++i) {
        const char16_t c = chars[i];
        qreal advance = m_advance[c];
        if (advance < 0)
            advance = Advance(c);
        if (c == u' ') {
            // Blanks may hang past the edge; a line breaks only when a letter would not fit, and never before
            // its first letter.
            if (bLineHasText) {
                lastSpace = i;
                widthAtSpace = lineWidth;
            }
            lineWidth += advance;
            continue;
        }
        if (lineWidth + advance > width && lastSpace >= 0) {
            result.strDrawn[lastSpace] = QLatin1Char('\n');
            ++nLines;
            lineWidth -= widthAtSpace + Advance(u' ');
            lastSpace = -1;
        }
        lineWidth += advance;
        bLineHasText = true;
    }
    result.nHeight = LinesHeight(nLines);
    return result;
}

CWrappedTextLayout::CWrappedTextLayout(const QString& text, const QFont& font)
    : m_layout(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), font)
{
    // Lines as drawText stacks explicit ones: each at the height of those above plus the font's leading.
    QTextLayout& layout = m_layout;
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const qreal leading = std::max(0, QFontMetrics(font).leading());
    qreal height = 0;
    qreal width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(UNBOUNDED.width());
        line.setPosition(QPointF(0, height));
        height += line.height() + leading;
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();
    m_size = QSizeF(width, height);
}

void CWrappedTextLayout::Draw(QPainter& painter, const QRect& rect) const
{
    const bool bClip = !QRectF(rect).contains(QRectF(rect.topLeft(), m_size));
    if (bClip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    m_layout.draw(&painter, rect.topLeft());
    if (bClip)
        painter.restore();
}
