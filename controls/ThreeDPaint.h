#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QFont;
class QPainter;

// How a caption's letters stand out from the face: flat, lit from the top left, or pressed into it.
enum class Font3D
{
    None = 0,
    Raised = 1,
    Inset = 2,
};

// Which way a bevel slopes: a raised edge is light at the top and left, an inset one light at the bottom and
// right.
enum class BevelStyle
{
    Raised = 0,
    Inset = 1,
};

namespace threed {

inline const QColor FACE_COLOR(0xC0, 0xC0, 0xC0);
inline const QColor HIGHLIGHT_COLOR(0xFF, 0xFF, 0xFF);
inline const QColor SHADOW_COLOR(0x80, 0x80, 0x80);

// Draws a bevel of width pixels just inside rect and shrinks rect to the area inside it.
void DrawBevel(QPainter& painter, QRect& rect, int width, BevelStyle style);

// The area DrawBevel leaves inside a bevel of width pixels just inside rect.
QRect InsideBevel(QRect rect, int width);

// Draws the pixels that QPainter::drawRect(rect) draws with an opaque one-pixel pen of colour (a rectangle
// one pixel wider and higher than rect), as four filled rows and columns, which the raster engine fills far
// faster than it strokes an outline.
void DrawOutline(QPainter& painter, const QRect& rect, const QColor& color);

// Draws text as painter.drawText(rect, flags, text) draws it, pixel for pixel. A single line aligned
// vertically centred (left, right or centred across) is laid out once per text and font and kept.
void DrawTextLine(QPainter& painter, const QRect& rect, int flags, const QString& text);

// The width QFontMetrics(font).horizontalAdvance(text) gives, for a text drawn in font on a device of nDpi
// logical dots per inch; a text DrawTextLine keeps is measured from its kept line instead of being shaped
// once more.
int TextLineWidth(const QString& text, const QFont& font, int nDpi);

// Draws text with the given Qt alignment flags in colour, with the highlight and shadow that style asks for.
void DrawText3D(QPainter& painter, const QRect& rect, int flags, const QString& text, const QColor& color,
                Font3D style);

} // namespace threed
