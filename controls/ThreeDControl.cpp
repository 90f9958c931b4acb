#include "controls/ThreeDControl.h"

namespace {

const QColor DEFAULT_FORE(0, 0, 0);

} // namespace

CThreeDControl::CThreeDControl(QWidget* parent, const QString& caption)
    : QWidget(parent), m_strCaption(caption), m_foreColor(DEFAULT_FORE), m_backColor(threed::FACE_COLOR)
{
    // Every pixel is painted by the control itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(caption);
}

void CThreeDControl::SetCaption(const QString& caption)
{
    if (caption == m_strCaption)
        return;
    m_strCaption = caption;
    setAccessibleName(caption);
    update();
}

void CThreeDControl::SetAlignment(PanelAlignment alignment)
{
    m_alignment = alignment;
    update();
}

void CThreeDControl::SetForeColor(const QColor& color)
{
    m_foreColor = color.isValid() ? color : DEFAULT_FORE;
    update();
}

void CThreeDControl::SetBackColor(const QColor& color)
{
    m_backColor = color.isValid() ? color : threed::FACE_COLOR;
    update();
}

void CThreeDControl::SetFont3D(Font3D style)
{
    m_font3D = style;
    update();
}
