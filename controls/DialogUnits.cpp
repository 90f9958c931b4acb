/*
 * Converts template units to pixels with two base values, taken from a font or given directly and
 * held to at least 1 so that no scale becomes zero. All conversions share one rounding helper.
 */
#include "controls/DialogUnits.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>

namespace {

int RoundedMulDiv(int value, int numerator, int denominator)
{
    // The product is formed in 64 bits so it cannot overflow. Division truncates towards zero, so
    // half is added or subtracted by sign: 18 / 4 gives 5 and -18 / 4 gives -5.
    long long product = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

} // namespace

CDialogUnits::CDialogUnits(const QFont& font)
{
    // The average advance of the 52 letters, rounded to the nearest pixel.
    QFontMetrics metrics(font);
    int alphabet =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dividing by 26 gives twice the average, and adding 1 before halving rounds it: 338 gives 13,
    // then 7.
    m_nBaseWidth = std::max(1, (alphabet / 26 + 1) / 2);
    m_nBaseHeight = std::max(1, metrics.height());
}

CDialogUnits::CDialogUnits(int baseWidth, int baseHeight)
    : m_nBaseWidth(std::max(1, baseWidth)), m_nBaseHeight(std::max(1, baseHeight))
{
}

int CDialogUnits::X(int x) const
{
    return RoundedMulDiv(x, m_nBaseWidth, 4);
}

int CDialogUnits::Y(int y) const
{
    return RoundedMulDiv(y, m_nBaseHeight, 8);
}

QRect CDialogUnits::Rect(int x, int y, int cx, int cy) const
{
    // Both edges are converted from absolute positions, so controls that touch in the template
    // touch in pixels. With base width 6, x 1 and cx 1 span pixels 2 to 3, a width of 1. The -1 is
    // there because QRect's corner is inclusive.
    return QRect(QPoint(X(x), Y(y)), QPoint(X(x + cx) - 1, Y(y + cy) - 1));
}

QSize CDialogUnits::Size(int cx, int cy) const
{
    return QSize(X(cx), Y(cy));
}

QFont DialogFont()
{
    QFont font(QStringLiteral("Helvetica"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}
