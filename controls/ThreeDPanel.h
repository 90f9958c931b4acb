#pragma once

#include "controls/ColorRef.h"
#include "controls/ThreeDPaint.h"

#include <QWidget>

// Where a panel puts its caption. The codes are the ones the view's tables use.
enum class PanelAlignment
{
    LeftMiddle = 0,  // left edge, centred vertically (names, units)
    RightMiddle = 4, // right edge, centred vertically (numbers, so their digits line up)
};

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
class CThreeDPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CThreeDPanel(QWidget* parent = nullptr, const QString& caption = QString());

    // The text shown in the panel; also its accessible name.
    void SetCaption(const QString& caption);
    QString GetCaption() const { return m_strCaption; }

    void SetAlignment(PanelAlignment alignment);
    PanelAlignment GetAlignment() const { return m_alignment; }

    // Caption colour; an invalid colour (e.g. from a ColorRef with a non-zero top byte) restores black.
    void SetForeColor(const QColor& color);
    void SetForeColor(ColorRef color) { SetForeColor(ColorFromColorRef(color)); }
    QColor GetForeColor() const { return m_foreColor; }

    // Face colour; an invalid colour restores light grey.
    void SetBackColor(const QColor& color);
    void SetBackColor(ColorRef color) { SetBackColor(ColorFromColorRef(color)); }
    QColor GetBackColor() const { return m_backColor; }

    // Bevel width in pixels, 0 for none; negative widths count as 0.
    void SetBevelWidth(int nPixels);
    int GetBevelWidth() const { return m_nBevelWidth; }
    void SetBevelOuter(BevelStyle style);
    BevelStyle GetBevelOuter() const { return m_bevelOuter; }

    // A one-pixel black line round the whole panel, outside the bevel.
    void SetOutline(bool bOutline);
    bool GetOutline() const { return m_bOutline; }

    void SetFont3D(Font3D style);
    Font3D GetFont3D() const { return m_font3D; }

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
    QString m_strCaption;
    QString m_strPercent;
    QColor m_percentColor;
    PanelAlignment m_alignment = PanelAlignment::LeftMiddle;
    QColor m_foreColor;
    QColor m_backColor;
    QColor m_floodColor;
    int m_nBevelWidth = 1;
    BevelStyle m_bevelOuter = BevelStyle::Raised;
    bool m_bOutline = false;
    Font3D m_font3D = Font3D::None;
    FloodType m_floodType = FloodType::None;
    bool m_bFloodShowPct = true;
    int m_nFloodPercent = 0;
};
