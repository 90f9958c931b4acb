#pragma once

#include "controls/ColorRef.h"
#include "controls/ThreeDPanel.h"

#include <QWidget>

// A captioned frame: an etched rectangle whose top edge carries the caption, as a group box does. Fills its
// inside with the back colour (light grey by default), so it paints every pixel of itself. Defaults: black
// caption at the left, flat.
class CThreeDFrame : public QWidget
{
    Q_OBJECT
public:
    explicit CThreeDFrame(QWidget* parent = nullptr, const QString& caption = QString());

    void SetCaption(const QString& caption);
    QString GetCaption() const { return m_strCaption; }

    // LeftMiddle puts the caption near the left end of the top edge, RightMiddle near the right end.
    void SetAlignment(PanelAlignment alignment);
    PanelAlignment GetAlignment() const { return m_alignment; }

    // Caption colour; an invalid colour restores black.
    void SetForeColor(const QColor& color);
    void SetForeColor(ColorRef color) { SetForeColor(ColorFromColorRef(color)); }
    QColor GetForeColor() const { return m_foreColor; }

    // Inside colour; an invalid colour restores light grey.
    void SetBackColor(const QColor& color);
    void SetBackColor(ColorRef color) { SetBackColor(ColorFromColorRef(color)); }
    QColor GetBackColor() const { return m_backColor; }

    void SetFont3D(Font3D style);
    Font3D GetFont3D() const { return m_font3D; }

    // The caption's box on the top edge, in the frame's own coordinates (empty without a caption).
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_strCaption;
    PanelAlignment m_alignment = PanelAlignment::LeftMiddle;
    QColor m_foreColor;
    QColor m_backColor;
    Font3D m_font3D = Font3D::None;
};
