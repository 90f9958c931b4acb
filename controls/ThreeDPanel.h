#pragma once

#include "controls/ThreeDControl.h"

// How a panel's flood bar grows.
enum class FloodType
{
    None = 0,        // no bar
    LeftToRight = 1, // a horizontal bar from the left edge, FloodPercent of the inner width
};

// A captioned panel with a bevel, an optional outline and an optional horizontal flood bar. Paints every
// pixel of itself. Panels made later lie over those made earlier (Qt's sibling order). Defaults: black text
// on light grey, a raised bevel of 1 pixel, no outline, flat caption, no flood, FloodShowPct on, blue flood
// colour.
class CThreeDPanel : public CThreeDControl
{
    Q_OBJECT
public:
    explicit CThreeDPanel(QWidget* parent = nullptr, const QString& caption = QString());

    // Bevel width in pixels, 0 for none; negative widths count as 0.
    void SetBevelWidth(int nPixels);
    int GetBevelWidth() const { return m_nBevelWidth; }
    void SetBevelOuter(BevelStyle style);
    BevelStyle GetBevelOuter() const { return m_bevelOuter; }

    // A one-pixel black line round the whole panel, outside the bevel.
    void SetOutline(bool bOutline);
    bool GetOutline() const { return m_bOutline; }

    void SetFloodType(FloodType type);
    FloodType GetFloodType() const { return m_floodType; }

    // Whether the panel writes "<FloodPercent>%" over its bar when no percent text is set.
    void SetFloodShowPct(bool bShow);
    bool GetFloodShowPct() const { return m_bFloodShowPct; }

    // Share of the inner width the bar fills, clamped to 0..100.
    void SetFloodPercent(int nPercent);
    int GetFloodPercent() const { return m_nFloodPercent; }

    // Bar colour; an invalid colour restores blue.
    void SetFloodColor(const QColor& color);
    void SetFloodColor(ColorRef color) { SetFloodColor(ColorFromColorRef(color)); }
    QColor GetFloodColor() const { return m_floodColor; }

    // A text the panel draws itself, centred on one line over the bar, every time it paints; empty for none.
    // An invalid colour draws it in the fore colour.
    void SetPercentText(const QString& text, const QColor& color = QColor());
    void SetPercentText(const QString& text, ColorRef color)
    {
        SetPercentText(text, ColorFromColorRef(color));
    }
    QString GetPercentText() const { return m_strPercent; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The flood bar and the texts, within the area inside the outline and the bevel.
    void PaintInside(QPainter& painter, const QRect& inner);

    QString m_strPercent;
    QColor m_percentColor;
    QColor m_floodColor;
    int m_nBevelWidth = 1;
    BevelStyle m_bevelOuter = BevelStyle::Raised;
    bool m_bOutline = false;
    FloodType m_floodType = FloodType::None;
    bool m_bFloodShowPct = true;
    int m_nFloodPercent = 0;
};
