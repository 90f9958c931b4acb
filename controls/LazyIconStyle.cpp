#include "controls/LazyIconStyle.h"

#include "controls/InlinePaint.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QStyleOption>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qicon_p.h>

#include <optional>

namespace {

// Stands for the icon the style would have given, which it makes at the first call that needs it and then
// hands every call to, so that the icon's answers are that icon's own. A copy made before then (an icon
// detached for a change) is lazy in turn; a copy made after is the made icon's.
class CLazyStandardIconEngine final : public QIconEngine
{
public:
    CLazyStandardIconEngine(QStyle* pStyle, QStyle::StandardPixmap which, const QStyleOption* pOption,
                            const QWidget* pWidget)
        : m_pStyle(pStyle), m_which(which), m_pWidget(const_cast<QWidget*>(pWidget))
    {
        if (pOption)
            m_option = *pOption;
    }

    // A null icon (the style has none for this pixmap, or has gone, as at the end of the program) answers
    // as QIcon does for one without an engine, and takes a picture added to it into a pixmap engine, as
    // QIcon does (a null QIcon given an SVG file would take an SVG engine instead).
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        if (QIconEngine* made = Made())
            made->paint(painter, rect, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QIconEngine* made = Made();
        return made ? made->actualSize(size, mode, state) : QSize();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QIconEngine* made = Made();
        return made ? made->pixmap(size, mode, state) : QPixmap();
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        if (!pixmap.isNull())
            ForAdding()->addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (!fileName.isEmpty())
            ForAdding()->addFile(fileName, size, mode, state);
    }
    QString key() const override
    {
        QIconEngine* made = Made();
        return made ? made->key() : QIconEngine::key();
    }
    QIconEngine* clone() const override
    {
        QIconEngine* made = m_bMade ? Made() : nullptr;
        return made ? made->clone() : new CLazyStandardIconEngine(*this);
    }
    bool read(QDataStream& in) override { return ForAdding()->read(in); }
    bool write(QDataStream& out) const override
    {
        QIconEngine* made = Made();
        return made && made->write(out);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QIconEngine* made = Made();
        return made ? made->availableSizes(mode, state) : QList<QSize>();
    }
    QString iconName() override
    {
        QIconEngine* made = Made();
        return made ? made->iconName() : QString();
    }
    bool isNull() override
    {
        QIconEngine* made = Made();
        return !made || made->isNull();
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QIconEngine* made = Made();
        return made ? made->scaledPixmap(size, mode, state, scale) : QPixmap();
    }
    void virtual_hook(int id, void* data) override
    {
        if (QIconEngine* made = Made())
            made->virtual_hook(id, data);
        else if (id == QIconEngine::IsNullHook)
            *static_cast<bool*>(data) = true;
        else if (id == QIconEngine::ScaledPixmapHook)
            static_cast<QIconEngine::ScaledPixmapArgument*>(data)->pixmap = QPixmap();
        else
            QIconEngine::virtual_hook(id, data);
    }

private:
    CLazyStandardIconEngine(const CLazyStandardIconEngine& other)
        : QIconEngine(other), m_pStyle(other.m_pStyle), m_which(other.m_which), m_option(other.m_option),
          m_pWidget(other.m_pWidget)
    {
    }

    // The engine of the style's own icon; none for a null icon.
    QIconEngine* Made() const
    {
        if (!m_bMade) {
            m_bMade = true;
            if (m_pStyle)
                m_made = m_pStyle->standardIcon(m_which, m_option ? &*m_option : nullptr, m_pWidget.data());
        }
        QIconPrivate* d = m_made.data_ptr();
        return d ? d->engine : nullptr;
    }

    QIconEngine* ForAdding()
    {
        if (!Made())
            m_made = QIcon(new QPixmapIconEngine);
        return Made();
    }

    QPointer<QStyle> m_pStyle;
    QStyle::StandardPixmap m_which;
    std::optional<QStyleOption> m_option;
    // A widget gone before the icon is first used is asked about as none.
    QPointer<QWidget> m_pWidget;
    mutable bool m_bMade = false;
    mutable QIcon m_made;
};

} // namespace

CLazyIconStyle::CLazyIconStyle(QStyle* pBase) : QProxyStyle(pBase) {}

bool CLazyIconStyle::IsFusion() const
{
    // Qt's Fusion style draws its tool bars and scroll bars with lines along rows and columns only (its
    // arrows are pictures), so they may be drawn in bands; the Windows style's arrows are slanted lines.
    return baseStyle()->name() == QLatin1String("fusion");
}

QIcon CLazyIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* pOption,
                                   const QWidget* pWidget) const
{
    // An option of a derived type (a button's, a complex control's) carries more than can be kept; such
    // calls come from painting, which needs the icon at once anyway.
    if (pOption && pOption->type != QStyleOption::SO_Default)
        return QProxyStyle::standardIcon(standardIcon, pOption, pWidget);
    return QIcon(new CLazyStandardIconEngine(baseStyle(), standardIcon, pOption, pWidget));
}

void CLazyIconStyle::drawControl(ControlElement element, const QStyleOption* pOption, QPainter* painter,
                                 const QWidget* pWidget) const
{
    // The lines along a tool bar are as long as the window is wide.
    if (element != CE_ToolBar)
        return QProxyStyle::drawControl(element, pOption, painter, pWidget);
    DrawWithoutPaintThreads(painter, IsFusion(),
                            [&](QPainter* p) { QProxyStyle::drawControl(element, pOption, p, pWidget); });
}

void CLazyIconStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* pOption,
                                        QPainter* painter, const QWidget* pWidget) const
{
    // A scroll bar's groove and handle are filled with gradients as long as the bar. A scroll bar that
    // fades in and out keeps the state of its animation as it is drawn, so it is drawn once, not in bands.
    if (control != CC_ScrollBar)
        return QProxyStyle::drawComplexControl(control, pOption, painter, pWidget);
    const bool bInBands = IsFusion() && !styleHint(SH_ScrollBar_Transient, pOption, pWidget);
    DrawWithoutPaintThreads(painter, bInBands, [&](QPainter* p) {
        QProxyStyle::drawComplexControl(control, pOption, p, pWidget);
    });
}

void InstallLazyIconStyle()
{
    // A style sheet (given on the command line) already wraps the style, and would wrap this one again.
    if (!qApp->styleSheet().isEmpty())
        return;
    QApplication::setStyle(new CLazyIconStyle(QApplication::style()));
}

namespace {

// Whether the icon's picture for the menu-bar label is as large as that of Qt's own styles' standard menu
// icon, which is square: the label keeps the size of the first picture it takes.
bool FitsTheMenuBarLabel(const QIcon& icon)
{
    const int side = QApplication::style()->pixelMetric(QStyle::PM_TitleBarButtonIconSize);
    return icon.actualSize(QSize(side, side)) == QSize(side, side);
}

} // namespace

CApplicationIconStandIn::CApplicationIconStandIn(const QIcon& icon)
    : m_icon(icon), m_pHeld(QGuiApplicationPrivate::app_icon),
      m_bStandsIn((m_pHeld == nullptr || m_pHeld->isNull()) && FitsTheMenuBarLabel(icon))
{
    if (m_bStandsIn)
        QGuiApplicationPrivate::app_icon = &m_icon;
}

CApplicationIconStandIn::~CApplicationIconStandIn()
{
    if (m_bStandsIn)
        QGuiApplicationPrivate::app_icon = m_pHeld;
}
