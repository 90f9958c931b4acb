// The day window inside the main window: a form that scrolls when the window is smaller than it, the wheel
// over its boxes, and personal foods a day needs but the program cannot find.
#include "core/Food.h"
#include "core/ProfileFile.h"
#include "core/UserFoodFile.h"
#include "shot.h"
#include "test_shell_fixture.h"
#include "view/FoodListBox.h"
#include "view/VytView.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

#include <cstdlib>
#include <string>

namespace {

using namespace shelltest;

class ViewWindow : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        theUserFoodFile.Close();
        m_bDataHomeWasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        m_strSavedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(TempPath("data")));
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        theUserFoodFile.Close();
        if (m_bDataHomeWasSet)
            qputenv("XDG_DATA_HOME", m_strSavedDataHome);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    static QScrollArea* ScrollOf(const CVytView* view)
    {
        for (QWidget* above = view->parentWidget(); above != nullptr; above = above->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(above))
                return scroll;
        return nullptr;
    }

    // The view's controls a user works with.
    static std::vector<QWidget*> Controls(const CVytView* view)
    {
        std::vector<QWidget*> controls;
        for (const char* name :
             {"IDC_MEAL", "IDC_GROUP", "IDC_MEALLIST", "IDC_FOODLIST", "IDC_DELETE", "IDC_EAT", "IDC_AMOUNT",
              "IDC_AMOUNTOK", "cell0.0", "cell7.2", "rda7", "unit7"})
            if (QWidget* control = view->findChild<QWidget*>(QLatin1String(name)))
                controls.push_back(control);
        return controls;
    }

    QByteArray m_strSavedDataHome;
    bool m_bDataHomeWasSet = false;
};

TEST_F(ViewWindow, TwoTiledDaysScrollToEveryControl)
{
    m_pFrame->resize(1024, 768);
    m_pFrame->show();
    const QString saved = TempPath("monday.qdy");
    WriteBytes(saved, QByteArray::fromHex("0200FFFF00000500") + "CFood" +
                          QByteArray::fromHex("A40000002040"
                                              "018005000000803F") +
                          QByteArray(10, '\0'));
    ASSERT_NE(Manager().OpenDocumentFile(saved), nullptr);
    Manager().OnFileNew();
    m_pFrame->MdiArea()->tileSubWindows();
    Settle();
    const QList<CVytView*> views = m_pFrame->findChildren<CVytView*>();
    ASSERT_EQ(views.size(), 2);
    for (CVytView* view : views) {
        QScrollArea* scroll = ScrollOf(view);
        ASSERT_NE(scroll, nullptr);
        // The form keeps the size it was laid out for, so the half-wide window scrolls.
        EXPECT_GT(view->width(), scroll->viewport()->width());
        EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
        for (QWidget* control : Controls(view)) {
            SCOPED_TRACE(control->objectName().toStdString());
            scroll->ensureWidgetVisible(control, 0, 0);
            const QRect inViewport(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(scroll->viewport()->rect().intersects(inViewport)) << "cannot be scrolled to";
            EXPECT_TRUE(scroll->viewport()->rect().contains(inViewport.topLeft()));
        }
        scroll->horizontalScrollBar()->setValue(0);
        scroll->verticalScrollBar()->setValue(0);
    }
    SaveShotIfAsked(m_pFrame.get(), "two-tiled-days.png");

    // Maximized again, the form fits and the bars go.
    views[0]->window()->activateWindow();
    m_pFrame->MdiArea()->activeSubWindow()->showMaximized();
    Settle();
    QScrollArea* scroll = ScrollOf(qobject_cast<CVytView*>(Manager().ActiveView()));
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
}

// The view paints every pixel of itself, so it is marked opaque and the scroll area no longer paints its
// background under it first: the day window must look as it did when the scroll area's background was
// painted, with the platform's colour, a stored colour, and a translucent window colour (then the view is
// not marked, since the background shows through it).
TEST_F(ViewWindow, TheDayWindowLooksTheSameWithTheViewPaintingOpaquely)
{
    m_pFrame->resize(1024, 768);
    m_pFrame->show();
    Manager().OnFileNew();
    Settle();
    auto* view = qobject_cast<CVytView*>(Manager().ActiveView());
    ASSERT_NE(view, nullptr);
    QScrollArea* scroll = ScrollOf(view);
    ASSERT_NE(scroll, nullptr);
    const QPalette platform = view->palette();
    QPalette translucent = platform;
    translucent.setColor(QPalette::Window, QColor(40, 200, 90, 128));
    struct SCase
    {
        const char* what;
        bool bStoredColour;
        bool bTranslucent;
        bool bOpaque;
    } cases[] = {
        {"platform colour", false, false, true},
        {"stored colour", true, false, true},
        {"translucent window colour", false, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bStoredColour) {
            ASSERT_TRUE(AppProfile().WriteProfileKeys("Color", {{"View HW", "0"}, {"View LW", "-32513"}}));
        }
        view->setPalette(c.bTranslucent ? translucent : platform);
        Settle();
        EXPECT_EQ(view->testAttribute(Qt::WA_OpaquePaintEvent), c.bOpaque);
        const QImage painted = m_pFrame->grab().toImage();
        const QImage paintedTwice = m_pFrame->grab().toImage();
        // The old way: the scroll area's background first, the view over it.
        view->setAttribute(Qt::WA_OpaquePaintEvent, false);
        const QImage underneath = m_pFrame->grab().toImage();
        view->setAttribute(Qt::WA_OpaquePaintEvent, c.bOpaque);
        ASSERT_EQ(painted.size(), underneath.size());
        EXPECT_TRUE(painted == paintedTwice) << "the grab itself is not steady";
        EXPECT_TRUE(painted == underneath) << "the window's pixels changed";
        // The view's own surface shows the colour it fills itself with.
        const QColor fill = c.bStoredColour ? QColor(0xFF, 0x80, 0) : view->palette().color(QPalette::Window);
        if (!c.bTranslucent) {
            EXPECT_EQ(view->grab().toImage().pixelColor(1, 1), fill);
        }
    }
}

// A style sheet (the application's or the day window's own) may give the scroll area, the view or every
// widget a background, and a palette may hold gradients; a gradient's pixels depend on the region it is
// painted in, so the window must look as it did with the scroll area's background painted under the view:
// maximized, and restored to a size that leaves a strip of the scroll area beside the view.
TEST_F(ViewWindow, TheDayWindowLooksTheSameUnderAStyleSheetOrAGradient)
{
    m_pFrame->resize(1024, 768);
    m_pFrame->show();
    Manager().OnFileNew();
    Settle();
    auto* view = qobject_cast<CVytView*>(Manager().ActiveView());
    ASSERT_NE(view, nullptr);
    QMdiSubWindow* sub = nullptr;
    for (QWidget* above = view->parentWidget(); above != nullptr && sub == nullptr;
         above = above->parentWidget())
        sub = qobject_cast<QMdiSubWindow*>(above);
    ASSERT_NE(sub, nullptr);
    const QPalette platform = sub->palette();
    QPalette gradient = platform;
    QLinearGradient ramp(0, 0, 900, 700);
    ramp.setColorAt(0, Qt::white);
    ramp.setColorAt(1, QColor(30, 60, 200));
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Dark})
        gradient.setBrush(role, ramp);
    const QLatin1String diagonal(
        "QWidget { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 white, stop:1 blue) }");
    struct SCase
    {
        const char* what;
        QLatin1String appSheet;
        QLatin1String windowSheet;
        bool bGradientPalette;
    } cases[] = {
        {"gradient on every widget", diagonal, {}, false},
        {"gradient on the scroll area's viewport",
         QLatin1String("QWidget#qt_scrollarea_viewport { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                       "stop:0 #fff, stop:1 #37a) }"),
         {},
         false},
        {"gradient on the view",
         QLatin1String("CVytView { background: qradialgradient(cx:0.5, cy:0.5, radius:0.7, stop:0 yellow, "
                       "stop:1 green) }"),
         {},
         false},
        {"dark colours", QLatin1String("QWidget { background-color: #202020; color: #e0e0e0 }"), {}, false},
        {"the day window's own sheet", {}, diagonal, false},
        {"a gradient in the day window's palette", {}, {}, true},
    };
    for (const SCase& c : cases) {
        for (bool bMaximized : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (bMaximized ? ", maximized" : ", restored"));
            qApp->setStyleSheet(c.appSheet);
            sub->setStyleSheet(c.windowSheet);
            sub->setPalette(c.bGradientPalette ? gradient : platform);
            if (bMaximized) {
                sub->showMaximized();
            } else {
                sub->showNormal();
                sub->setGeometry(0, 0, 700, 500);
            }
            Settle();
            const bool bOpaque = view->testAttribute(Qt::WA_OpaquePaintEvent);
            const QImage painted = m_pFrame->grab().toImage();
            // The old way: the scroll area's background first, the view over it.
            view->setAttribute(Qt::WA_OpaquePaintEvent, false);
            const QImage underneath = m_pFrame->grab().toImage();
            view->setAttribute(Qt::WA_OpaquePaintEvent, bOpaque);
            ASSERT_EQ(painted.size(), underneath.size());
            EXPECT_TRUE(painted == underneath) << "the window's pixels changed";
        }
    }
    qApp->setStyleSheet(QString());
    sub->setStyleSheet(QString());
    sub->setPalette(platform);
    Settle();
    // Without a sheet and with a plain colour the view is marked opaque again.
    EXPECT_TRUE(view->testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST_F(ViewWindow, AWheelOverABoxWithoutTheFocusScrollsTheFormInstead)
{
    m_pFrame->resize(1024, 768);
    m_pFrame->show();
    Manager().OnFileNew();
    Manager().OnFileNew();
    m_pFrame->MdiArea()->tileSubWindows();
    Settle();
    CVytView* view = m_pFrame->findChildren<CVytView*>().constFirst();
    QScrollArea* scroll = ScrollOf(view);
    ASSERT_NE(scroll, nullptr);
    auto* meal = view->findChild<QComboBox*>("IDC_MEAL");
    auto* group = view->findChild<QComboBox*>("IDC_GROUP");
    ASSERT_TRUE(meal && group);
    const auto wheel = [](QWidget* target) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    view->findChild<QLineEdit*>("IDC_AMOUNT")->setFocus();
    for (QComboBox* box : {meal, group}) {
        SCOPED_TRACE(box->objectName().toStdString());
        scroll->verticalScrollBar()->setValue(0);
        wheel(box);
        EXPECT_EQ(box->currentIndex(), 0) << "switched by a passing wheel";
        EXPECT_GT(scroll->verticalScrollBar()->value(), 0) << "the form did not scroll";
    }
    // With the focus, the wheel chooses as usual.
    meal->setFocus();
    wheel(meal);
    EXPECT_EQ(meal->currentIndex(), 1);
}

TEST_F(ViewWindow, TheWordAboutServingsNotUnderstoodGoesWithTheNextValueUnderstood)
{
    m_pFrame->show();
    Manager().OnFileNew();
    Settle();
    auto* view = qobject_cast<CVytView*>(Manager().ActiveView());
    ASSERT_NE(view, nullptr);
    view->findChild<CFoodListBox*>("IDC_FOODLIST")->SetCurSel(0);
    view->findChild<QPushButton*>("IDC_EAT")->click();
    QStatusBar* bar = m_pFrame->statusBar();
    const auto apply = [&](const char* text) {
        view->findChild<QLineEdit*>("IDC_AMOUNT")->setText(QString::fromUtf8(text));
        view->findChild<QPushButton*>("IDC_AMOUNTOK")->click();
        return bar->currentMessage().toStdString();
    };
    EXPECT_EQ(apply("two"), "Servings not understood; 1 used");
    EXPECT_EQ(apply("1,5"), "") << "the word outlived the value it was about";
    EXPECT_EQ(apply("2"), "");
    // A text shown since then is not the view's to take away.
    EXPECT_EQ(apply("2 cups"), "Servings not understood; 2 used");
    bar->showMessage(QStringLiteral("Another window's text"));
    EXPECT_EQ(apply("3"), "Another window's text");
}

TEST_F(ViewWindow, PersonalFoodsOfADayAreFoundInTheDataFolderOrMissedOnce)
{
    // A day with a personal food, opened where the start folder has no personal file.
    const QString day = TempPath("day.qdy");
    WriteBytes(day, QByteArray::fromHex("0100FFFF00000500") + "CFood" + QByteArray::fromHex("A9070000C03F") +
                        QByteArray(10, '\0'));
    ASSERT_FALSE(QFile::exists("userfood.txt")) << "the tests' own folder holds a personal file";

    CVytDoc* pDoc = Manager().OpenDocumentFile(day);
    ASSERT_NE(pDoc, nullptr);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text,
              "1 personal food of this day is not in the personal food database; it is shown as deleted and "
              "adds no nutrients.\nIt is looked for as " +
                  QDir::current().absoluteFilePath("userfood.txt") + ", then as " +
                  TempPath("data/quorvanta-gravidel/userfood.txt") +
                  "; see \"Files the program uses\" in Help.");
    auto* view = qobject_cast<CVytView*>(Manager().ActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDayTotal().m_lAmount[nutEnergy], 0);
    ASSERT_TRUE(Manager().CloseDocument(pDoc));

    // Kept in the data folder, the file is found however the program was started, and the day is whole.
    ASSERT_TRUE(QDir().mkpath(TempPath("data/quorvanta-gravidel")));
    WriteBytes(TempPath("data/quorvanta-gravidel/userfood.txt"),
               "\"Lentil soup (1 bowl)\",250,200,12,30,1\r\n");
    m_messages.clear();
    pDoc = Manager().OpenDocumentFile(day);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_TRUE(m_messages.empty());
    view = qobject_cast<CVytView*>(Manager().ActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDayTotal().m_lAmount[nutEnergy], 300); // 1.5 bowls
    EXPECT_EQ(view->findChild<CFoodListBox*>("IDC_MEALLIST")->GetText(0),
              QString::fromUtf8("1961;Lentil soup (1 bowl)  \u00D7 1.5"));
}

} // namespace
