#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

// Turns dialog-template units into pixels from the dialog font's metrics: x times the average character
// width over 4, y times the character height over 8, each corner rounded to the nearest pixel.
class CDialogUnits
{
public:
    explicit CDialogUnits(const QFont& font);
    // Base units given directly, pixels (each at least 1).
    CDialogUnits(int baseWidth, int baseHeight);

    // The pixel rectangle of a control placed at (x, y) with size cx by cy in dialog units.
    QRect Rect(int x, int y, int cx, int cy) const;
    // The pixel size of a dialog of cx by cy dialog units.
    QSize Size(int cx, int cy) const;

    int BaseWidth() const { return m_nBaseWidth; }
    int BaseHeight() const { return m_nBaseHeight; }

private:
    int X(int x) const;
    int Y(int y) const;

    int m_nBaseWidth;  // average character width, pixels
    int m_nBaseHeight; // character height, pixels
};

// The font every dialog of the program is laid out in: an 8-point sans serif.
QFont DialogFont();
