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

// What a panel and a frame share: a caption with its alignment, its colour and its raised or sunken style,
// and the colour the control fills itself with. Every setter repaints. Defaults: black caption at the left
// on light grey, flat.
class CThreeDControl : public QWidget
{
    Q_OBJECT
    // The help topic (HELP_TOPIC_PROPERTY of controls/HelpTopic.h), declared rather than left to a dynamic
    // property: a grid has dozens of these controls, and a declared property is found and set without Qt's
    // search of every class's properties and its change event. Read and written as the dynamic one is.
    Q_PROPERTY(QString helpTopic MEMBER m_strHelpTopic)
public:
    // The caption; also the control's accessible name.
    void SetCaption(const QString& caption);
    QString GetCaption() const { return m_strCaption; }

    void SetAlignment(PanelAlignment alignment);
    PanelAlignment GetAlignment() const { return m_alignment; }

    // Caption colour; an invalid colour (e.g. from a ColorRef with a non-zero top byte) restores black.
    void SetForeColor(const QColor& color);
    void SetForeColor(ColorRef color) { SetForeColor(ColorFromColorRef(color)); }
    QColor GetForeColor() const { return m_foreColor; }

    // Fill colour; an invalid colour restores light grey.
    void SetBackColor(const QColor& color);
    void SetBackColor(ColorRef color) { SetBackColor(ColorFromColorRef(color)); }
    QColor GetBackColor() const { return m_backColor; }

    void SetFont3D(Font3D style);
    Font3D GetFont3D() const { return m_font3D; }

protected:
    CThreeDControl(QWidget* parent, const QString& caption);

    QString m_strCaption;
    PanelAlignment m_alignment = PanelAlignment::LeftMiddle;
    QColor m_foreColor;
    QColor m_backColor;
    Font3D m_font3D = Font3D::None;

private:
    QString m_strHelpTopic;
};
