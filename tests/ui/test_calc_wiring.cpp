// The calculators in the running program: the mother's data and the fat-warning level take effect in every
// open day window as soon as they are confirmed, and a day window says once when it rates against defaults.
#include "app/HelpWindow.h"
#include "calc/ChildCaloricNeedDlg.h"
#include "calc/FatWarningDlg.h"
#include "calc/MotherCaloricNeedDlg.h"
#include "controls/BitmapButton.h"
#include "controls/SpinButton.h"
#include "controls/ThreeDPanel.h"
#include "core/CommandIds.h"
#include "test_shell_fixture.h"
#include "view/VytView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>

namespace {

using namespace shelltest;

class CalcWiring : public ShellFixture
{
protected:
    CVytView* OpenDay()
    {
        Manager().OnFileNew();
        Settle();
        const QList<CVytView*> views = m_pFrame->findChildren<CVytView*>();
        return views.isEmpty() ? nullptr : views.back();
    }

    static QString EnergyRda(CVytView* view)
    {
        return view->findChild<CThreeDPanel*>("rda1")->GetPercentText();
    }
    static bool ShowsFatWarning(CVytView* view)
    {
        return !view->findChild<CBitmapButton*>("IDC_FATWARNING")->isHidden();
    }

    // Runs trigger and, once the dialog it opens is up, lets act work in it; whether the dialog came.
    template <class Dialog>
    bool WithDialog(const std::function<void()>& trigger, const std::function<void(Dialog&)>& act)
    {
        bool bSeen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            bSeen = true;
            EXPECT_EQ(dialog->parentWidget(), m_pFrame.get());
            act(*dialog);
        });
        trigger();
        return bSeen;
    }
    template <class Dialog> bool Confirm(unsigned id, const std::function<void(Dialog&)>& act)
    {
        return WithDialog<Dialog>([this, id] { EXPECT_TRUE(m_pFrame->RouteCommand(id)); }, act);
    }
};

} // namespace

TEST_F(CalcWiring, ConfirmedTargetsAndLevelShowInEveryOpenDayAtOnce)
{
    CVytView* first = OpenDay();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_pFrame->statusBar()->currentMessage(), CVytView::DEFAULT_TARGETS_PROMPT);
    first->OnEat(); // the first food of group 0, 1 serving
    CVytView* second = OpenDay();
    ASSERT_NE(second, nullptr);
    second->OnEat();
    const QString before = EnergyRda(first);
    ASSERT_EQ(EnergyRda(second), before);

    // Pregnant at 40 years and 180 lbs.: a higher energy target, so a lower share, without any mouse move.
    ASSERT_TRUE(Confirm<CMotherCaloricNeedDlg>(ID_TOOLS_CALORIC_MOTHER, [](CMotherCaloricNeedDlg& dlg) {
        dlg.Button(CMotherCaloricNeedDlg::IDC_PREGNANT)->click();
        dlg.Button(IDOK)->click();
    }));
    const CNutrients targets = LoadRecommended();
    ASSERT_EQ(targets, CalcRecommended(40, 180, 5, 1, 0));
    const QString expected =
        QString::number(RdaPercent(first->GetDayTotal().m_lAmount[nutEnergy], targets.m_lAmount[nutEnergy])) +
        "%";
    EXPECT_NE(expected, before);
    EXPECT_EQ(EnergyRda(first), expected);
    EXPECT_EQ(EnergyRda(second), expected);
    EXPECT_TRUE(m_pFrame->statusBar()->currentMessage().isEmpty()) << "the default-target prompt is gone";

    // A new day window with the mother's data stored does not speak of defaults.
    CVytView* third = OpenDay();
    ASSERT_NE(third, nullptr);
    EXPECT_NE(m_pFrame->statusBar()->currentMessage(), CVytView::DEFAULT_TARGETS_PROMPT);

    // The first food draws 40 % of its calories from fat: flagged at the default 30, not at 99. The level set
    // from one day's fat button switches the button of every day that shows a food, at once.
    ASSERT_TRUE(ShowsFatWarning(first));
    ASSERT_TRUE(ShowsFatWarning(second));
    auto* button = first->findChild<CBitmapButton*>("IDC_FATWARNING");
    ASSERT_TRUE(WithDialog<CFatWarningDlg>([button] { button->click(); },
                                           [](CFatWarningDlg& dlg) {
                                               for (int i = 0; i < 100; ++i)
                                                   emit dlg.Spin(CFatWarningDlg::IDC_SPINFAT)->SpinUp();
                                               dlg.Button(IDOK)->click();
                                           }));
    EXPECT_EQ(GetFatWarning(), 99);
    EXPECT_FALSE(ShowsFatWarning(first));
    EXPECT_FALSE(ShowsFatWarning(second));
    EXPECT_FALSE(ShowsFatWarning(third)) << "no food in its Food Item column, no button";
}

// The fat level says nothing about the mother's data: while % RDA still rates against the defaults, the day
// window keeps saying so after the level is confirmed from its fat button.
TEST_F(CalcWiring, ConfirmingTheFatLevelKeepsTheDefaultTargetPrompt)
{
    CVytView* view = OpenDay();
    ASSERT_NE(view, nullptr);
    view->OnEat();
    ASSERT_EQ(m_pFrame->statusBar()->currentMessage(), CVytView::DEFAULT_TARGETS_PROMPT);
    auto* button = view->findChild<CBitmapButton*>("IDC_FATWARNING");
    ASSERT_TRUE(WithDialog<CFatWarningDlg>([button] { button->click(); },
                                           [](CFatWarningDlg& dlg) { dlg.Button(IDOK)->click(); }));
    EXPECT_EQ(m_pFrame->statusBar()->currentMessage(), CVytView::DEFAULT_TARGETS_PROMPT);
}

TEST_F(CalcWiring, EscapeChangesNoDayWindow)
{
    CVytView* view = OpenDay();
    ASSERT_NE(view, nullptr);
    view->OnEat();
    const QString before = EnergyRda(view);
    ASSERT_TRUE(Confirm<CMotherCaloricNeedDlg>(ID_TOOLS_CALORIC_MOTHER, [](CMotherCaloricNeedDlg& dlg) {
        dlg.Button(CMotherCaloricNeedDlg::IDC_LACTATING)->click();
        dlg.reject();
    }));
    EXPECT_EQ(EnergyRda(view), before);
    EXPECT_FALSE(QFile::exists(m_strIni));
}

TEST_F(CalcWiring, HelpInACalculatorOpensItsPageInAWindowTheDialogDoesNotBlock)
{
    QString topic;
    bool bOwnedByDialog = false;
    ASSERT_TRUE(Confirm<CChildCaloricNeedDlg>(ID_TOOLS_CALORIC_CHILD, [&](CChildCaloricNeedDlg& dlg) {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(dlg.Spin(CChildCaloricNeedDlg::IDC_SPINAGE), &f1);
        // A modal dialog blocks all windows but its own: the page must open in one of the dialog's.
        if (auto* help = dlg.findChild<CHelpWindow*>()) {
            topic = help->CurrentTopic();
            bOwnedByDialog = help->isVisible() && help->isWindow();
        }
        dlg.reject();
    }));
    EXPECT_TRUE(bOwnedByDialog);
    EXPECT_EQ(topic, "childneed.html");
}
