#pragma once

#include "controls/ThreeDControl.h"

// A captioned frame: an etched rectangle whose top edge carries the caption, as a group box does. Fills its
// inside with the back colour (light grey by default), so it paints every pixel of itself. LeftMiddle puts
// the caption near the left end of the top edge, RightMiddle near the right end. Defaults: black caption at
// the left, flat.
class CThreeDFrame : public CThreeDControl
{
    Q_OBJECT
public:
    explicit CThreeDFrame(QWidget* parent = nullptr, const QString& caption = QString());

    // The caption's box on the top edge, in the frame's own coordinates (empty without a caption).
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
