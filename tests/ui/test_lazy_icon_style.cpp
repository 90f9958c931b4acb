// The application's style makes its standard icons at their first use: an icon made later answers every
// question as the icon the wrapped style makes at once, and windows built under it look the same.
#include "app/ShellRegistration.h"
#include "app/SvgIcon.h"
#include "controls/LazyIconStyle.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

static void InitShellResourcesForTest()
{
    Q_INIT_RESOURCE(shell);
}

namespace {

constexpr QIcon::Mode MODES[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
constexpr QIcon::State STATES[] = {QIcon::Off, QIcon::On};

QImage Image(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// What painting the icon into a rectangle of a device of this pixel ratio leaves there.
QImage Painted(const QIcon& icon, qreal ratio, QIcon::Mode mode, QIcon::State state)
{
    QImage image(QSize(40, 30) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(3, 2, 21, 17), Qt::AlignCenter, mode, state);
    painter.end();
    return image;
}

// Every answer of the icon, in the order a first call could come in: each answer is compared as the first
// question asked of a fresh lazy icon and again once the icon has been made.
std::vector<std::string> Answers(const QIcon& icon)
{
    std::vector<std::string> answers;
    const auto note = [&](const std::string& what) { answers.push_back(what); };
    note("null " + std::to_string(icon.isNull()));
    note("name " + icon.name().toStdString());
    for (QIcon::Mode mode : MODES)
        for (QIcon::State state : STATES) {
            std::string sizes = "sizes";
            for (const QSize& size : icon.availableSizes(mode, state))
                sizes += " " + std::to_string(size.width()) + "x" + std::to_string(size.height());
            note(sizes);
        }
    return answers;
}

void ExpectSameIcon(const QIcon& lazy, const QIcon& eager, const std::string& what)
{
    EXPECT_EQ(Answers(lazy), Answers(eager)) << what;
    for (const QSize size : {QSize(16, 16), QSize(13, 7), QSize(32, 32), QSize(64, 64), QSize(128, 128)}) {
        EXPECT_EQ(lazy.actualSize(size), eager.actualSize(size)) << what;
        for (qreal ratio : {1.0, 2.0}) {
            for (QIcon::Mode mode : MODES) {
                for (QIcon::State state : STATES) {
                    const QPixmap l = lazy.pixmap(size, ratio, mode, state);
                    const QPixmap e = eager.pixmap(size, ratio, mode, state);
                    ASSERT_EQ(l.devicePixelRatio(), e.devicePixelRatio()) << what;
                    ASSERT_EQ(Image(l), Image(e))
                        << what << " at " << size.width() << "x" << size.height() << " ratio " << ratio
                        << " mode " << mode << " state " << state;
                }
            }
        }
    }
    for (qreal ratio : {1.0, 2.0})
        for (QIcon::Mode mode : MODES)
            EXPECT_EQ(Painted(lazy, ratio, mode, QIcon::Off), Painted(eager, ratio, mode, QIcon::Off))
                << what << " painted at ratio " << ratio;
}

TEST(LazyIconStyle, StandardIconsAnswerAsTheWrappedStylesOwn)
{
    QWidget widget;
    QWidget rightToLeft;
    rightToLeft.setLayoutDirection(Qt::RightToLeft);
    QStyleOption plain;
    plain.initFrom(&widget);
    QStyleOption plainRightToLeft;
    plainRightToLeft.initFrom(&rightToLeft);
    QStyleOptionButton button; // a derived option: the icon is made at once
    button.initFrom(&widget);
    const struct
    {
        const char* name;
        const QStyleOption* option;
        const QWidget* widget;
    } calls[] = {{"no option", nullptr, nullptr},
                 {"no option, a widget", nullptr, &widget},
                 {"plain option", &plain, &widget},
                 {"plain right-to-left option", &plainRightToLeft, &rightToLeft},
                 {"button option", &button, &widget}};

    for (const char* styleName : {"Fusion", "Windows"}) {
        const std::unique_ptr<QStyle> plainStyle(QStyleFactory::create(QString::fromLatin1(styleName)));
        ASSERT_NE(plainStyle, nullptr) << styleName;
        CLazyIconStyle lazyStyle(QStyleFactory::create(QString::fromLatin1(styleName)));
        // Every standard icon, and one past the last, which no style knows.
        for (int which = QStyle::SP_TitleBarMenuButton; which <= int(QStyle::SP_TabCloseButton) + 1;
             ++which) {
            const auto sp = static_cast<QStyle::StandardPixmap>(which);
            for (const auto& call : calls) {
                const std::string what =
                    std::string(styleName) + " icon " + std::to_string(which) + " with " + call.name;
                // Both icons go through the same steps, each pair made afresh: an icon's answers may change
                // as it is used (a picture file read when first needed is found to be of another size).
                const auto pair = [&] {
                    return std::pair(lazyStyle.standardIcon(sp, call.option, call.widget),
                                     plainStyle->standardIcon(sp, call.option, call.widget));
                };
                {
                    const auto [lazy, eager] = pair();
                    ExpectSameIcon(lazy, eager, what);
                }
                QPixmap red(20, 20);
                red.fill(Qt::red);
                for (bool bUsedFirst : {false, true}) {
                    // A copy changed before or after the first use of the icon; the icon stays as it was.
                    const auto [lazy, eager] = pair();
                    if (bUsedFirst) {
                        lazy.pixmap(16);
                        eager.pixmap(16);
                    }
                    QIcon lazyChanged = lazy;
                    QIcon eagerChanged = eager;
                    lazyChanged.addPixmap(red, QIcon::Active, QIcon::On);
                    eagerChanged.addPixmap(red, QIcon::Active, QIcon::On);
                    const std::string when = bUsedFirst ? " after the first use" : " before the first use";
                    ExpectSameIcon(lazyChanged, eagerChanged, what + ", copy changed" + when);
                    ExpectSameIcon(lazy, eager, what + ", its copy changed" + when);
                }
            }
        }
    }
}

// Counts the icons the wrapped style makes.
class CCountingStyle : public QProxyStyle
{
public:
    explicit CCountingStyle(int& count)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_count(count)
    {
    }
    QIcon standardIcon(StandardPixmap sp, const QStyleOption* option, const QWidget* widget) const override
    {
        ++m_count;
        return QProxyStyle::standardIcon(sp, option, widget);
    }

private:
    int& m_count;
};

TEST(LazyIconStyle, MakesAnIconOnlyAtItsFirstUse)
{
    int made = 0;
    CLazyIconStyle style(new CCountingStyle(made));
    auto widget = std::make_unique<QWidget>();
    const QIcon icon = style.standardIcon(QStyle::SP_TitleBarMenuButton, nullptr, widget.get());
    const QIcon copy = icon;
    QIcon action;
    action = copy;
    EXPECT_EQ(made, 0);
    // The widget it was asked for has gone by then: the icon is made as for no widget.
    widget.reset();
    const QImage first = Image(icon.pixmap(16));
    EXPECT_EQ(made, 1);
    icon.pixmap(32);
    EXPECT_FALSE(copy.isNull());
    EXPECT_FALSE(action.availableSizes().isEmpty());
    EXPECT_EQ(made, 1); // copies share the made icon
    EXPECT_EQ(first, Image(style.baseStyle()->standardIcon(QStyle::SP_TitleBarMenuButton).pixmap(16)));
    // A copy changed before the first use needs the icon at once, and makes its own.
    QIcon changed = style.standardIcon(QStyle::SP_TitleBarCloseButton);
    QPixmap blue(8, 8);
    blue.fill(Qt::blue);
    EXPECT_EQ(made, 2); // the comparison above
    changed.addPixmap(blue);
    EXPECT_EQ(made, 3);
    // Asked with a derived option (when painting), the icon is made at once.
    QStyleOptionButton option;
    style.standardIcon(QStyle::SP_TitleBarCloseButton, &option, nullptr);
    EXPECT_EQ(made, 4);
}

// A main window whose menu bar and tool bar are too wide for it (so both show their extension buttons),
// with a maximized MDI window given an icon of its own after it is made, as a day window is.
struct CTwinWindow
{
    CTwinWindow(bool bStandIn, const QIcon& icon)
    {
        window.resize(260, 200);
        for (int i = 0; i < 9; ++i)
            window.menuBar()->addMenu(QStringLiteral("Menu %1").arg(i))->addAction(QStringLiteral("Item"));
        QToolBar* tools = window.addToolBar(QStringLiteral("Tools"));
        for (int i = 0; i < 20; ++i)
            tools->addAction(QStringLiteral("Tool %1").arg(i));
        auto* area = new QMdiArea;
        window.setCentralWidget(area);
        {
            std::unique_ptr<CApplicationIconStandIn> standIn;
            if (bStandIn)
                standIn = std::make_unique<CApplicationIconStandIn>(icon);
            sub = new QMdiSubWindow;
        }
        sub->setWindowIcon(icon);
        sub->setWidget(new QWidget);
        area->addSubWindow(sub);
        sub->showMaximized();
        window.show();
        QApplication::processEvents();
    }
    QMainWindow window;
    QMdiSubWindow* sub = nullptr;
};

std::vector<QImage> Pictures(CTwinWindow& twin)
{
    std::vector<QImage> pictures{twin.window.grab().toImage()};
    // The menu bar's extension button's menu, and the day window's system menu with its icons.
    for (QToolButton* button : twin.window.findChildren<QToolButton*>()) {
        if (!button->isVisible() || !button->objectName().startsWith(QLatin1String("qt_")))
            continue;
        pictures.push_back(button->grab().toImage());
        pictures.push_back(Image(button->icon().pixmap(16, QIcon::Disabled)));
    }
    EXPECT_GE(pictures.size(), 5u); // the window and both extension buttons
    QMenu* system = twin.sub->systemMenu();
    system->popup(QPoint(10, 10));
    QApplication::processEvents();
    pictures.push_back(system->grab().toImage());
    system->hide();
    return pictures;
}

TEST(LazyIconStyle, WindowsBuiltUnderItLookTheSame)
{
    InitShellResourcesForTest();
    InitDesktopResources();
    QPixmap green(16, 16);
    green.fill(Qt::darkGreen);
    QPixmap wide(16, 8);
    wide.fill(Qt::darkBlue);
    const QIcon icons[] = {SvgIcon(QLatin1String(DAY_ICON_RESOURCE)), QIcon(green), QIcon(wide)};
    const QString previousStyle = QApplication::style()->name();
    std::vector<std::vector<QImage>> before;
    std::vector<QSize> labelsBefore;
    for (const QIcon& icon : icons) {
        CTwinWindow twin(false, icon);
        before.push_back(Pictures(twin));
        QWidget* label = twin.window.menuBar()->cornerWidget(Qt::TopLeftCorner);
        ASSERT_NE(label, nullptr);
        labelsBefore.push_back(label->size());
    }
    // The application's own style for the rest of this test, as the program sets it.
    InstallLazyIconStyle();
    ASSERT_NE(dynamic_cast<CLazyIconStyle*>(QApplication::style()), nullptr);
    for (size_t n = 0; n < std::size(icons); ++n) {
        for (bool bStandIn : {false, true}) {
            const std::string what = "icon " + std::to_string(n) + (bStandIn ? " with the stand-in" : "");
            CTwinWindow twin(bStandIn, icons[n]);
            EXPECT_TRUE(QApplication::windowIcon().isNull()) << what;
            const std::vector<QImage> after = Pictures(twin);
            ASSERT_EQ(after.size(), before[n].size()) << what;
            for (size_t i = 0; i < after.size(); ++i)
                EXPECT_EQ(after[i], before[n][i]) << what << ", picture " << i;
            EXPECT_EQ(twin.window.menuBar()->cornerWidget(Qt::TopLeftCorner)->size(), labelsBefore[n])
                << what;
        }
    }
    QApplication::setStyle(QStyleFactory::create(previousStyle));
}

TEST(LazyIconStyle, AStyleSheetKeepsItsOwnStyle)
{
    QStyle* before = QApplication::style();
    qApp->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    QStyle* sheet = QApplication::style();
    InstallLazyIconStyle();
    EXPECT_EQ(QApplication::style(), sheet);
    EXPECT_EQ(dynamic_cast<CLazyIconStyle*>(QApplication::style()), nullptr);
    qApp->setStyleSheet(QString());
    EXPECT_EQ(QApplication::style(), before);
}

TEST(LazyIconStyle, AStandInLeavesAnApplicationIconAlone)
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    {
        const CApplicationIconStandIn standIn{QIcon(red)};
        EXPECT_EQ(Image(QApplication::windowIcon().pixmap(16)), Image(red));
    }
    EXPECT_TRUE(QApplication::windowIcon().isNull());
    QApplication::setWindowIcon(QIcon(blue));
    {
        const CApplicationIconStandIn standIn{QIcon(red)};
        EXPECT_EQ(Image(QApplication::windowIcon().pixmap(16)), Image(blue));
    }
    EXPECT_EQ(Image(QApplication::windowIcon().pixmap(16)), Image(blue));
    QApplication::setWindowIcon(QIcon());
}

} // namespace
