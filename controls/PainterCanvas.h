#pragma once

#include "core/Canvas.h"

#include <QFont>
#include <QFontMetrics>

#include <optional>
#include <utility>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

// The canvas over a QPainter: a printer, a PDF writer, a preview page or an image. Only Qt Gui is used, so
// a program without widgets can print with it too. Device pixels are the painter's device's pixels, the
// page is the device's paintable area.
class CPainterCanvas : public ICanvas
{
public:
    // painter must be active on its device for the canvas's life; pages, when not null, is that same device
    // and takes further pages (null: NewPage fails, a single page).
    CPainterCanvas(QPainter& painter, QPagedPaintDevice* pages);

    CCanvasMetrics GetMetrics() const override;
    void SelectFont(const CFontDesc& font) override;
    CTextSize GetTextExtent(std::string_view text) override;
    int DrawText(std::string_view text, CPageRect& rect, unsigned flags) override;
    void TextOut(int x, int y, std::string_view text) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void FillRect(const CPageRect& rect) override;
    bool NewPage() override;

    // The device's own default font, the one a job's line spacing comes from: Courier, 12 points, fixed
    // pitch (the nearest installed monospaced face), whatever the application's font is, so every program
    // that prints with this canvas gets the same pages.
    static QFont DeviceDefaultFont();
    // The Qt font of a description on device: the installed face nearest to its name and family, its
    // cell or character height in the device's pixels, its weight, slant and width.
    static QFont ToQFont(const CFontDesc& font, QPaintDevice* device);
    // The pitch and family bits of a description for a Qt font (its style hint and fixed pitch).
    static std::uint8_t PitchAndFamilyOf(const QFont& font);
    // The face a description turns into on this machine.
    static QString ResolvedFamily(const CFontDesc& font, QPaintDevice* device);

private:
    void Apply(const QFont& font);

    QPainter& m_painter;
    QPagedPaintDevice* m_pPages;
    QFontMetrics m_metrics;
    // Fonts made so far: a job asks for the same few styles on every page.
    std::vector<std::pair<CFontDesc, QFont>> m_fonts;
};
