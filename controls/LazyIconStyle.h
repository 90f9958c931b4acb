#pragma once

#include <QIcon>
#include <QProxyStyle>

// The application's style, with its standard icons made when an icon is first drawn, measured or asked about
// instead of when it is handed out. Qt's own widgets ask for several as they are made (a menu bar's and a
// tool bar's extension button, an MDI window's system menu and title icon), none of them shown at start, and
// the first that comes from a picture file makes Qt's image reader load every image-format plugin. An icon
// made later is the one the wrapped style gives for the same arguments, and answers every question as that
// icon would. A tool bar and a scroll bar are drawn by the wrapped style so that Qt's raster engine blends
// them on the painting thread, with the same pixels (controls/InlinePaint.h); everything else goes to the
// wrapped style unchanged.
class CLazyIconStyle : public QProxyStyle
{
public:
    // Takes ownership of the style it wraps.
    explicit CLazyIconStyle(QStyle* pBase);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* pOption = nullptr,
                       const QWidget* pWidget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* pOption, QPainter* painter,
                     const QWidget* pWidget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* pOption, QPainter* painter,
                            const QWidget* pWidget = nullptr) const override;

private:
    bool IsFusion() const;
};

// Puts the style over the one the application chose (or was told to use on its command line or in its
// environment); not under a style sheet, which wraps the style itself. Call once the application object is
// made and before any widget.
void InstallLazyIconStyle();

// Makes an icon stand in as the application's window icon while it lives, when the application has none, and
// then leaves it without one again; neither step sends the notices of a real change. For the making of an MDI
// window that is to take this icon at once: as it is constructed the window makes the label that stands for
// it in the menu bar when maximized, a widget with no parent yet that takes the application's icon or, with
// none, draws the style's standard menu icon at once, read from a picture file; the window's own icon
// replaces that picture before anything is drawn, but the label keeps the size of the first, so an icon that
// is not square at the label's size (as the standard one is) does not stand in. Nothing but the new window
// may read the application's icon meanwhile.
class CApplicationIconStandIn
{
public:
    explicit CApplicationIconStandIn(const QIcon& icon);
    ~CApplicationIconStandIn();
    CApplicationIconStandIn(const CApplicationIconStandIn&) = delete;
    CApplicationIconStandIn& operator=(const CApplicationIconStandIn&) = delete;

private:
    QIcon m_icon;
    QIcon* m_pHeld; // the application's own icon object, if it has one
    bool m_bStandsIn;
};
