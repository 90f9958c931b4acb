/*
 * Draws text, lines and filled boxes on a QPainter from font descriptions and DT_ flags in the
 * style of Windows GDI. SelectFont turns a description into a QFont, and the painter and m_metrics
 * then take it together, so measuring and drawing follow the font selected last; until the first
 * selection both use the default Courier. Fonts are measured against the painter's device, so
 * sizes are in its pixels.
 */
#include "controls/PainterCanvas.h"

#include <QFontInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdlib>

namespace {

QString FromUtf8(std::string_view text)
{
    // The length is passed because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int QtFlags(unsigned flags)
{
    int qt = Qt::AlignTop;
    // When flags conflict, right wins over centre, and below, a single line wins over word wrap.
    if (flags & DT_RIGHT)
        qt |= Qt::AlignRight;
    else if (flags & DT_CENTER)
        qt |= Qt::AlignHCenter;
    else
        qt |= Qt::AlignLeft;
    if (flags & DT_SINGLELINE)
        qt |= Qt::TextSingleLine;
    else if (flags & DT_WORDBREAK)
        qt |= Qt::TextWordWrap;
    return qt;
}

QRect ToQRect(const CPageRect& rect)
{
    // A negative width or height becomes zero, so a reversed rectangle is an empty one at its left
    // and top.
    return QRect(QPoint(rect.left, rect.top), QSize(std::max(0, rect.Width()), std::max(0, rect.Height())));
}

// The families of a description and Qt's style hints, both ways.
constexpr std::pair<std::uint8_t, QFont::StyleHint> FAMILY_HINTS[] = {
    {FF_ROMAN, QFont::Serif},    {FF_SWISS, QFont::SansSerif},       {FF_MODERN, QFont::TypeWriter},
    {FF_SCRIPT, QFont::Cursive}, {FF_DECORATIVE, QFont::Decorative},
};

QFont::StyleHint StyleHintOf(std::uint8_t pitchAndFamily)
{
    // The mask drops the pitch, which shares the byte; a family that the table lacks gets no
    // particular style.
    for (const auto& [family, hint] : FAMILY_HINTS)
        if (family == (pitchAndFamily & 0xF0))
            return hint;
    return QFont::AnyStyle;
}

// Qt takes pixel sizes up to this; a larger request draws at this size.
constexpr int MAX_PIXEL_SIZE = 32767;

} // namespace

CPainterCanvas::CPainterCanvas(QPainter& painter, QPagedPaintDevice* pages)
    : m_painter(painter), m_pPages(pages), m_metrics(DeviceDefaultFont(), painter.device())
{
    // Sets on the painter the font m_metrics was built with, so that text drawn before any
    // SelectFont matches its measurements.
    m_painter.setFont(QFont(DeviceDefaultFont(), m_painter.device()));
    // Width 0 is Qt's cosmetic pen: lines stay one device pixel wide under any scaling of the
    // painter.
    m_painter.setPen(QPen(Qt::black, 0));
    m_painter.setBrush(Qt::NoBrush);
}

QFont CPainterCanvas::DeviceDefaultFont()
{
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(12);
    return font;
}

QFont CPainterCanvas::ToQFont(const CFontDesc& desc, QPaintDevice* device)
{
    QFont font(desc.lfFaceName.empty() ? QString() : QString::fromStdString(desc.lfFaceName));
    font.setStyleHint(StyleHintOf(desc.lfPitchAndFamily));
    if ((desc.lfPitchAndFamily & 0x03) == FIXED_PITCH)
        font.setFixedPitch(true);
    // Zero or less stands for normal weight; other values are held to the 1 to 1000 that Qt
    // accepts.
    font.setWeight(
        static_cast<QFont::Weight>(desc.lfWeight <= 0 ? FW_NORMAL : std::clamp(desc.lfWeight, 1, 1000)));
    font.setItalic(desc.lfItalic != 0);
    if (desc.lfHeight == 0) {
        font.setPointSize(12);
    } else {
        // The sign only chooses what the height means: negative is the character height, used
        // directly as the pixel size, and positive is the cell height, corrected below.
        const int nWanted = std::min(MAX_PIXEL_SIZE, std::abs(desc.lfHeight));
        font.setPixelSize(std::max(1, nWanted));
        if (desc.lfHeight > 0) {
            // A positive height is the whole cell: scale the size so that ascent and descent make it.
            const int nCell = QFontMetrics(font, device).height();
            if (nCell > 0 && nCell != nWanted) {
                // For a wanted cell of 100 pixels, if size 100 measures 125, the new size is 100 *
                // 100 / 125 = 80. This is one proportional step, rounded down and not measured
                // again, so the cell can come out slightly off.
                const long long nSize = static_cast<long long>(nWanted) * nWanted / nCell;
                font.setPixelSize(static_cast<int>(std::clamp<long long>(nSize, 1, MAX_PIXEL_SIZE)));
            }
        }
    }
    if (desc.lfWidth != 0) {
        // Must follow the final size, since the stretch is a percentage of the average width at
        // that size: a wanted width of 6 against a natural 8 gives 75.
        const int nNatural = QFontMetrics(font, device).averageCharWidth();
        if (nNatural > 0) {
            const long long nStretch = 100LL * std::abs(desc.lfWidth) / nNatural;
            font.setStretch(static_cast<int>(std::clamp<long long>(nStretch, 1, 4000)));
        }
    }
    return font;
}

std::uint8_t CPainterCanvas::PitchAndFamilyOf(const QFont& font)
{
    std::uint8_t family = FF_DONTCARE;
    for (const auto& [candidate, hint] : FAMILY_HINTS)
        if (hint == font.styleHint())
            family = candidate;
    return static_cast<std::uint8_t>(family | (font.fixedPitch() ? FIXED_PITCH : DEFAULT_PITCH));
}

QString CPainterCanvas::ResolvedFamily(const CFontDesc& desc, QPaintDevice* device)
{
    return QFontInfo(ToQFont(desc, device)).family();
}

CCanvasMetrics CPainterCanvas::GetMetrics() const
{
    const QPaintDevice* device = m_painter.device();
    // The last two figures come from the default font, not the selected one, so they stay the same
    // whatever SelectFont has done.
    const QFontMetrics deviceFont(DeviceDefaultFont(), device);
    return {device->logicalDpiX(), device->logicalDpiY(), device->width(),
            device->height(),      deviceFont.height(),   deviceFont.averageCharWidth()};
}

void CPainterCanvas::Apply(const QFont& font)
{
    // Change the font only through here: a painter font set without its metrics would make extents
    // and baselines wrong.
    m_painter.setFont(font);
    m_metrics = QFontMetrics(font, m_painter.device());
}

void CPainterCanvas::SelectFont(const CFontDesc& font)
{
    // The description alone is enough as the key, because the device stays the same for the
    // canvas's life.
    const auto known =
        std::find_if(m_fonts.begin(), m_fonts.end(),
                     [&](const std::pair<CFontDesc, QFont>& made) { return made.first == font; });
    if (known != m_fonts.end()) {
        Apply(known->second);
        return;
    }
    m_fonts.emplace_back(font, ToQFont(font, m_painter.device()));
    Apply(m_fonts.back().second);
}

CTextSize CPainterCanvas::GetTextExtent(std::string_view text)
{
    // The height is the font's line height, whatever the text holds, even when it is empty.
    return {m_metrics.horizontalAdvance(FromUtf8(text)), m_metrics.height()};
}

int CPainterCanvas::DrawText(std::string_view text, CPageRect& rect, unsigned flags)
{
    const QString qtext = FromUtf8(text);
    const int qflags = QtFlags(flags);
    // Measures without drawing: left and top stay, and right and bottom move to fit, so left 10
    // with text 80 wide gives right 90.
    if (flags & DT_CALCRECT) {
        const QRect bounds = m_metrics.boundingRect(ToQRect(rect), qflags, qtext);
        rect.right = rect.left + bounds.width();
        rect.bottom = rect.top + bounds.height();
        return bounds.height();
    }
    QRect bounds;
    m_painter.drawText(ToQRect(rect), qflags, qtext, &bounds);
    return bounds.height();
}

void CPainterCanvas::TextOut(int x, int y, std::string_view text)
{
    // The caller's y is the top of the text while QPainter wants the baseline: y 200 with an
    // ascent of 15 draws at 215.
    m_painter.drawText(QPoint(x, y + m_metrics.ascent()), FromUtf8(text));
}

void CPainterCanvas::DrawLine(int x1, int y1, int x2, int y2)
{
    m_painter.drawLine(x1, y1, x2, y2);
}

void CPainterCanvas::FillRect(const CPageRect& rect)
{
    m_painter.fillRect(ToQRect(rect), Qt::black);
}

bool CPainterCanvas::NewPage()
{
    return m_pPages != nullptr && m_pPages->newPage();
}
