#include "controls/ThreeDControl.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

const QColor DEFAULT_FORE(0, 0, 0);

// The accessibility interface of a panel or a frame: the plain widget's, which Qt makes for them only after
// asking every factory about each class they derive from, by its name (the control's own, this one's, then
// QWidget's). A grid has dozens of these controls, and each is given an interface as it is named and as it
// is shown, whether or not an assistive tool is running; this makes the same interface at the first question.
QAccessibleInterface* ThreeDControlInterface(const QString& /*className*/, QObject* object)
{
    if (object == nullptr || object->metaObject()->superClass() != &CThreeDControl::staticMetaObject)
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object));
}

} // namespace

CThreeDControl::CThreeDControl(QWidget* parent, const QString& caption)
    : QWidget(parent), m_strCaption(caption), m_foreColor(DEFAULT_FORE), m_backColor(threed::FACE_COLOR)
{
    static const bool bFactoryInstalled = [] {
        QAccessible::installFactory(ThreeDControlInterface);
        return true;
    }();
    (void)bFactoryInstalled;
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
