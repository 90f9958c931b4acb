#pragma once

#include <QColor>
#include <cstdint>

// A colour in the byte order the settings and the view's colour tables use: 0x00bbggrr. Explicit, so that a
// plain number or a Qt::GlobalColor never turns into one by accident.
struct ColorRef
{
    constexpr explicit ColorRef(std::uint32_t v) : value(v) {}
    std::uint32_t value;
    constexpr bool operator==(const ColorRef&) const = default;
};

inline constexpr ColorRef COLORREF_BLACK{0x00000000};
inline constexpr ColorRef COLORREF_BLUE{0x00FF0000};
inline constexpr ColorRef COLORREF_RED{0x000000FF};
inline constexpr ColorRef COLORREF_GREEN{0x0000FF00};
inline constexpr ColorRef COLORREF_YELLOW{0x0000FFFF};
inline constexpr ColorRef COLORREF_CYAN{0x00FFFF00};
inline constexpr ColorRef COLORREF_LIGHTGREY{0x00C0C0C0};

// The RGB colour of c; an invalid QColor when the top byte is not 0 (not a plain RGB value, e.g. 0xFFFFFFFF).
inline QColor ColorFromColorRef(ColorRef c)
{
    if ((c.value & 0xFF000000u) != 0)
        return QColor();
    return QColor(static_cast<int>(c.value & 0xFF), static_cast<int>((c.value >> 8) & 0xFF),
                  static_cast<int>((c.value >> 16) & 0xFF));
}

// The 0x00bbggrr value of a colour (its RGB part; alpha is dropped).
inline ColorRef ColorRefFromColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return ColorRef(static_cast<std::uint32_t>(rgb.red()) | static_cast<std::uint32_t>(rgb.green()) << 8 |
                    static_cast<std::uint32_t>(rgb.blue()) << 16);
}
