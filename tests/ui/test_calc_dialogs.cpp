// The four calculators over a temporary settings file, driven through their spins' signals and through
// real mouse and key events.
#include "calc/ChildCaloricNeedDlg.h"
#include "calc/DesirableWeightDlg.h"
#include "calc/FatWarningDlg.h"
#include "calc/MotherCaloricNeedDlg.h"
#include "controls/HelpTopic.h"
#include "controls/MessageBox.h"
#include "controls/SpinButton.h"
#include "core/Nutrients.h"
#include "test_shell_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sends the press and release straight to the widget, so its handlers have run by the time this
// returns and a test can check the result at once. A failed assertion here leaves only this
// helper, not the calling test.
void Click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global(widget->mapToGlobal(centre));
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // The held-buttons argument is NoButton because Qt reports the state after the event. A Qt
    // button counts as clicked on this release, so a press alone would toggle nothing.
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Presses one half of a spin button with the mouse, as a click.
void ClickHalf(CSpinButton* spin, bool bUp)
{
    ASSERT_NE(spin, nullptr);
    // One pixel below the top edge falls in the upper half, and two pixels above the height falls
    // in the lower half, whatever the size of the control.
    const QPointF at(spin->width() / 2.0, bUp ? 1.0 : spin->height() - 2.0);
    const QPointF global(spin->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(spin, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(spin, &release);
}

// Sends only the press, directly to the widget, so it needs no keyboard focus. A key the widget
// does not accept goes on to its parent, which is how Enter on a spin can reach the dialog.
void Key(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Emits one spin signal n times, as the control would for n presses.
void Spin(CSpinButton* spin, bool bUp, int n = 1)
{
    // Emitting the signal bypasses the control's own mouse handling and repeat delay, so this
    // tests the dialog's response to steps, while ClickHalf and Key also test the control.
    ASSERT_NE(spin, nullptr);
    for (int i = 0; i < n; ++i)
        bUp ? emit spin->SpinUp() : emit spin->SpinDown();
}

// The calculators over the main window of a temporary settings folder; every message box is recorded.
class CalcDialogTest : public shelltest::ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The fat threshold is read through a free function and outlives any one dialog, so it is
        // saved here for TearDown. Without that, a test that stores 99 would leak it into later
        // tests.
        m_nPreviousFatWarning = GetFatWarning();
        // A fixed position and size, and a visible frame, give the dialogs a definite owner to be
        // centred over.
        m_pFrame->setGeometry(100, 50, 800, 600);
        m_pFrame->show();
    }

    void TearDown() override
    {
        SetFatWarning(m_nPreviousFatWarning);
        ShellFixture::TearDown();
    }

    // Call it before Open: the tests expect a dialog to show the values that are in the file when
    // it opens.
    void WriteIni(const char* text) { WriteBytes(m_strIni, text); }

    QByteArray ReadIni() const
    {
        QFile file(m_strIni);
        // The marker tells a file that cannot be opened from an empty one. It holds no equals
        // sign, so KeyLines returns an empty list for it.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    // Points the settings at a file inside a regular file, which nobody can create.
    void MakeSettingsUnwritable()
    {
        // A path below a regular file fails for any user, whereas read-only permissions may not
        // stop a privileged account.
        const QString blocker = m_dir.filePath(QStringLiteral("not-a-folder"));
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // The fixture's own path changes too, so ReadIni and WriteIni follow the settings to the
        // new place.
        m_strIni = blocker + QStringLiteral("/VYT.INI");
        SetAppProfilePath(QFile::encodeName(m_strIni).toStdString());
    }

    // The dialog initialised and shown (not modal), as DoModal would show it.
    template <class Dialog> std::unique_ptr<Dialog> Open()
    {
        // The frame is the dialog's parent, but the caller owns the dialog. As a local of the test
        // it is destroyed before TearDown runs, while its parent is still there.
        auto dialog = std::make_unique<Dialog>(m_pFrame.get());
        // Initialising comes before showing, the order a modal run would follow. Because show
        // returns at once, the test can go on to send events, and can still read the result after
        // the dialog closes.
        dialog->InitDialog();
        dialog->show();
        return dialog;
    }

    // The key lines of the settings file in the order they stand.
    QStringList KeyLines() const
    {
        // Section headers and plain comments drop out because they have no equals sign, and
        // trimming removes a carriage return. Section names are lost, so Age and Weight can appear
        // twice when both caloric dialogs have stored.
        QStringList lines;
        for (const QByteArray& line : ReadIni().split('\n'))
            if (line.contains('='))
                lines.append(QString::fromLatin1(line.trimmed()));
        return lines;
    }

    std::int16_t m_nPreviousFatWarning = 0;
};

} // namespace

// Each row pairs a settings text with what the dialog must show. Height 80 comes down to 75 inches
// (6'3") and 50 goes up to 57 (4'9"). Text that is no number gives the default 66, not the lower
// bound. A sex or frame of -1 lands on the last choice, female or large, not on the first.
TEST_F(CalcDialogTest, DesirableWeightOpensWithDefaultsOrClampedValues)
{
    struct Case
    {
        const char* ini;
        const char* height;
        bool bFemale;
        const char* frame;
        const char* weight;
    };
    const Case cases[] = {
        {"", "5'6\"", false, "medium", "142"},
        {"[Recommended Weight]\nHeight=80\nSex=2\nFrame=7\n", "6'3\"", true, "large", "167"},
        {"[Recommended Weight]\nHeight=50\nSex=0\nFrame=0\n", "4'9\"", false, "small", "115"},
        {"[Recommended Weight]\nHeight=abc\nSex=-1\nFrame=-1\n", "5'6\"", true, "large", "141"},
    };
    for (const Case& c : cases) {
        // The file is rewritten on every pass, and the previous dialog is already gone, so each
        // case starts from its own settings alone.
        WriteIni(c.ini);
        auto dlg = Open<CDesirableWeightDlg>();
        EXPECT_EQ(dlg->ItemText(CDesirableWeightDlg::IDC_HEIGHT), c.height) << c.ini;
        EXPECT_EQ(dlg->Button(CDesirableWeightDlg::IDC_FEMALE)->isChecked(), c.bFemale) << c.ini;
        EXPECT_EQ(dlg->Button(CDesirableWeightDlg::IDC_MALE)->isChecked(), !c.bFemale) << c.ini;
        EXPECT_EQ(dlg->ItemText(CDesirableWeightDlg::IDC_FRAME), c.frame) << c.ini;
        EXPECT_EQ(dlg->ItemText(CDesirableWeightDlg::IDC_RECOMMENDED_WEIGHT), c.weight) << c.ini;
        EXPECT_EQ(dlg->Spin(CDesirableWeightDlg::IDC_SPINHEIGHT)->GetDelay(), 150);
        EXPECT_EQ(dlg->Spin(CDesirableWeightDlg::IDC_SPINFRAME)->GetDelay(), 150);
    }
}

TEST_F(CalcDialogTest, DesirableWeightSpinsStopAtTheirBoundsAndSexSwitchesTheRows)
{
    auto dlg = Open<CDesirableWeightDlg>();
    CSpinButton* height = dlg->Spin(CDesirableWeightDlg::IDC_SPINHEIGHT);
    CSpinButton* frame = dlg->Spin(CDesirableWeightDlg::IDC_SPINFRAME);
    // From 66 inches nine steps reach 75 and the other 21 must be ignored. If the dialog counted
    // on to 96, the 30 steps down that follow would end at 66 instead of 57.
    Spin(height, true, 30);
    EXPECT_EQ(dlg->ItemText(CDesirableWeightDlg::IDC_HEIGHT), "6'3\"");
    EXPECT_EQ(dlg->ItemText(CDesirableWeightDlg::IDC_RECOMMENDED_WEIGHT), "166");
    Spin(height, false, 30);
    EXPECT_EQ(dlg->ItemText(CDesirableWeightDlg::IDC_HEIGHT), "4'9\"");
    EXPECT_EQ(dlg->ItemText(CDesirableWeightDlg::IDC_RECOMMENDED_WEIGHT), "118");
    // Five steps down from medium must stop at small. A choice that wrapped round its three values
    // would end at large.
    Spin(frame, false, 5);
    EXPECT_EQ(dlg->ItemText(CDesirableWeightDlg::IDC_FRAME), "small");
    Spin(frame, true, 5);
    EXPECT_EQ(dlg->ItemText(CDesirableWeightDlg::IDC_FRAME), "large");
    // The height is still 57 inches, so only the frame has moved the weight, from 118 for medium
    // to 125 for large.
    EXPECT_EQ(dlg->ItemText(CDesirableWeightDlg::IDC_RECOMMENDED_WEIGHT), "125");

    // At 66 inches and a medium frame, Male to Female by mouse changes 142 to 131; the radios exclude
    // each other.
    Spin(height, true, 9);
    // The nine steps above bring the height from 57 back to 66, and one click on the lower half
    // takes the frame from large to medium.
    ClickHalf(frame, false);
    EXPECT_EQ(dlg->ItemText(CDesirableWeightDlg::IDC_RECOMMENDED_WEIGHT), "142");
    Click(dlg->Button(CDesirableWeightDlg::IDC_FEMALE));
    EXPECT_EQ(dlg->ItemText(CDesirableWeightDlg::IDC_RECOMMENDED_WEIGHT), "131");
    EXPECT_FALSE(dlg->Button(CDesirableWeightDlg::IDC_MALE)->isChecked());
    Click(dlg->Button(CDesirableWeightDlg::IDC_MALE));
    EXPECT_EQ(dlg->ItemText(CDesirableWeightDlg::IDC_RECOMMENDED_WEIGHT), "142");
}

// The two rejected dialogs run in their own scopes and must leave the file byte for byte as it
// was. Then all four calculators are accepted one after another into the same file, which shows
// that they add to it without disturbing each other.
TEST_F(CalcDialogTest, EscapeAndTheCloseBoxStoreNothingAndOkStoresTheKeysInOrder)
{
    WriteIni("; mine\n[Recommended Weight]\nHeight=60\n");
    const QByteArray before = ReadIni();
    {
        auto dlg = Open<CDesirableWeightDlg>();
        // The value is changed first, so that a store on Escape would show up in the file as 63
        // instead of 60.
        Spin(dlg->Spin(CDesirableWeightDlg::IDC_SPINHEIGHT), true, 3);
        Key(dlg.get(), Qt::Key_Escape);
        // Rejected is also the result a Qt dialog has before it finishes, so visibility is what
        // shows that Escape really closed it.
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
    }
    {
        auto dlg = Open<CChildCaloricNeedDlg>();
        Spin(dlg->Spin(CChildCaloricNeedDlg::IDC_SPINAGE), true);
        dlg->close();
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
    }
    EXPECT_EQ(ReadIni(), before);

    // Enter is OK in every calculator, whether its OK button is the default one or not.
    auto weight = Open<CDesirableWeightDlg>();
    Spin(weight->Spin(CDesirableWeightDlg::IDC_SPINHEIGHT), true, 3);
    Click(weight->Button(CDesirableWeightDlg::IDC_FEMALE));
    Key(weight.get(), Qt::Key_Return);
    EXPECT_EQ(weight->result(), QDialog::Accepted);
    auto mother = Open<CMotherCaloricNeedDlg>();
    // The key goes to the spin, not the dialog: the spin handles arrows and page keys but must let
    // Enter through.
    Key(mother->Spin(CMotherCaloricNeedDlg::IDC_SPINAGE), Qt::Key_Enter);
    auto child = Open<CChildCaloricNeedDlg>();
    Click(child->Button(IDOK));
    auto fat = Open<CFatWarningDlg>();
    Click(fat->Button(IDOK));
    // Height keeps its place and changes from 60 to 63; Sex and Frame, absent before, follow it.
    // The other groups stand in the order in which their dialogs were accepted.
    EXPECT_EQ(KeyLines(), QStringList({"Height=63", "Sex=1", "Frame=1", "Age=40", "Weight=180", "Activity=5",
                                       "Pregnant=0", "Lactating=0", "Age=6", "Weight=15", "Percent=30"}));
    // Storing keys must keep the user's own comment line at the top.
    EXPECT_TRUE(ReadIni().startsWith("; mine\n"));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(CalcDialogTest, MotherShowsCalcRecommendedOfItsInputs)
{
    auto dlg = Open<CMotherCaloricNeedDlg>();
    using D = CMotherCaloricNeedDlg;
    // Joins the seven results in a fixed order: energy, protein, carbohydrate, fat, vitamin A,
    // calcium, iron. One comparison then covers them all.
    auto shown = [&dlg] {
        QStringList texts;
        for (int id : {D::IDC_ENERGY, D::IDC_PROTEIN, D::IDC_CARBOHYDRATE, D::IDC_FAT, D::IDC_VITAMIN_A,
                       D::IDC_CALCIUM, D::IDC_IRON})
            texts.append(dlg->ItemText(id));
        return texts.join(' ');
    };
    // No settings: 40 years, 180 lbs., activity 5, neither box.
    EXPECT_EQ(dlg->ItemText(D::IDC_AGE) + " " + dlg->ItemText(D::IDC_WEIGHT) + " " +
                  dlg->ItemText(D::IDC_ACTIVITY),
              "40 180 5");
    for (int id : {D::IDC_SPINAGE, D::IDC_SPINWEIGHT, D::IDC_SPINACTIVITY})
        EXPECT_EQ(dlg->Spin(id)->GetDelay(), CSpinButton::DEFAULT_DELAY_MS) << "this dialog sets no delay";
    // The arguments are age, weight, activity, pregnant and lactating, in that order, with the
    // flags as 0 or 1.
    const CNutrients defaults = CalcRecommended(40, 180, 5, 0, 0);
    EXPECT_EQ(dlg->ItemText(D::IDC_ENERGY).toStdString(), std::to_string(defaults.m_lAmount[nutEnergy]));

    // To 30 years and 130 lbs.: by the keyboard on the age (Page Down is ten years) and the mouse on the
    // weight.
    CSpinButton* age = dlg->Spin(D::IDC_SPINAGE);
    Key(age, Qt::Key_PageDown);
    EXPECT_EQ(dlg->ItemText(D::IDC_AGE), "30");
    // 49 signals take 180 to 131 and the one real click takes it to 130, so both routes must move
    // the same value.
    Spin(dlg->Spin(D::IDC_SPINWEIGHT), false, 49);
    ClickHalf(dlg->Spin(D::IDC_SPINWEIGHT), false);
    EXPECT_EQ(dlg->ItemText(D::IDC_WEIGHT), "130");
    // The figures agree with half the energy as carbohydrate at 4 per gram and 30% as fat at 9 per
    // gram, fractions dropped: 1972 gives 246 and 65.
    EXPECT_EQ(shown(), "1972 47 246 65 800 800 15");

    QAbstractButton* pregnancy = dlg->Button(D::IDC_PREGNANT);
    QAbstractButton* lactation = dlg->Button(D::IDC_LACTATING);
    Click(pregnancy);
    // Pregnancy adds 300 to the energy, and lactation below adds 500 to the same 1972. The
    // pregnancy amount must be gone by then, or the result would be 2772.
    EXPECT_EQ(shown(), "2272 57 284 75 800 1200 30");
    Click(lactation);
    EXPECT_FALSE(pregnancy->isChecked());
    EXPECT_TRUE(lactation->isChecked());
    EXPECT_EQ(shown(), "2472 60 309 82 1250 1200 15");
    // The two boxes exclude each other but, unlike radio buttons, may both be off: a second click
    // clears the box and brings back the first figures.
    Click(lactation);
    EXPECT_FALSE(lactation->isChecked());
    EXPECT_EQ(shown(), "1972 47 246 65 800 800 15");

    // The bounds: 50 years, 100 lbs., activity 1 gives 950; a step past each bound changes nothing.
    Spin(age, true, 40);
    // Age stops at 50 after 20 of its 40 steps, weight at 100 after 30 of 40, and activity at 1
    // after 4 of 10.
    Spin(dlg->Spin(D::IDC_SPINWEIGHT), false, 40);
    Spin(dlg->Spin(D::IDC_SPINACTIVITY), false, 10);
    EXPECT_EQ(dlg->ItemText(D::IDC_AGE) + " " + dlg->ItemText(D::IDC_WEIGHT) + " " +
                  dlg->ItemText(D::IDC_ACTIVITY),
              "50 100 1");
    EXPECT_EQ(dlg->ItemText(D::IDC_ENERGY), "950");
    Spin(dlg->Spin(D::IDC_SPINWEIGHT), true, 200);
    // Weight reaches 210 after 110 of the 200 steps. The results are kept here so that one more
    // step can be shown to alter none of them.
    const QString atTop = shown();
    Spin(dlg->Spin(D::IDC_SPINWEIGHT), true);
    EXPECT_EQ(dlg->ItemText(D::IDC_WEIGHT), "210");
    EXPECT_EQ(shown(), atTop);
}

TEST_F(CalcDialogTest, MotherStoredBothFlagsOpensPregnantOnlyAndStoresLactatingZero)
{
    // Every number lies outside its range, so 10, 500 and 0 must open as 20, 210 and 1. Both flags
    // are set, a state the boxes themselves cannot reach, and pregnancy wins.
    WriteIni("[Caloric Need]\nAge=10\nWeight=500\nActivity=0\nPregnant=1\nLactating=1\n");
    auto dlg = Open<CMotherCaloricNeedDlg>();
    using D = CMotherCaloricNeedDlg;
    EXPECT_TRUE(dlg->Button(D::IDC_PREGNANT)->isChecked());
    EXPECT_FALSE(dlg->Button(D::IDC_LACTATING)->isChecked());
    EXPECT_EQ(dlg->ItemText(D::IDC_AGE) + " " + dlg->ItemText(D::IDC_WEIGHT) + " " +
                  dlg->ItemText(D::IDC_ACTIVITY),
              "20 210 1");
    Click(dlg->Button(IDOK));
    EXPECT_EQ(KeyLines(), QStringList({"Age=20", "Weight=210", "Activity=1", "Pregnant=1", "Lactating=0"}));
    // Reads the targets back through the settings, which ties what the dialog stored to what
    // LoadRecommended makes of it.
    const CNutrients targets = LoadRecommended();
    EXPECT_EQ(targets, CalcRecommended(20, 210, 1, 1, 0));
}

TEST_F(CalcDialogTest, ChildEnergyFollowsAgeAndWholeKilograms)
{
    using D = CChildCaloricNeedDlg;
    auto dlg = Open<D>();
    auto row = [&dlg] {
        return dlg->ItemText(D::IDC_AGE) + " " + dlg->ItemText(D::IDC_WEIGHT) + ": " +
               dlg->ItemText(D::IDC_ENERGY) + " " + dlg->ItemText(D::IDC_PROTEIN) + " " +
               dlg->ItemText(D::IDC_CARBOHYDRATE) + " " + dlg->ItemText(D::IDC_FAT);
    };
    // The energies fit a weight in pounds cut to whole kilograms: 15 / 2.2 is 6.8, so 6, and 6 x
    // 115 = 690. At age 7 the factor is 105, giving 630.
    EXPECT_EQ(row(), "6 15: 690 9.1 60 31");
    EXPECT_EQ(dlg->Spin(D::IDC_SPINAGE)->GetDelay(), 50);
    EXPECT_EQ(dlg->Spin(D::IDC_SPINWEIGHT)->GetDelay(), 50);
    ClickHalf(dlg->Spin(D::IDC_SPINAGE), true);
    EXPECT_EQ(row(), "7 15: 630 11 95 30");
    Key(dlg->Spin(D::IDC_SPINAGE), Qt::Key_Down);
    EXPECT_EQ(row(), "6 15: 690 9.1 60 31");
    Spin(dlg->Spin(D::IDC_SPINAGE), false, 10);
    Spin(dlg->Spin(D::IDC_SPINWEIGHT), false, 30);
    // 5 pounds count as 2 kilograms, and 2 x 115 = 230. Protein, carbohydrate and fat stay as they
    // were at 15 pounds, since they follow the age group and not the weight.
    EXPECT_EQ(row(), "1 5: 230 9.1 60 31");
    Spin(dlg->Spin(D::IDC_SPINAGE), true, 30);
    Spin(dlg->Spin(D::IDC_SPINWEIGHT), true, 30);
    // 25 pounds count as 11 kilograms, and 11 x 105 = 1155.
    EXPECT_EQ(row(), "12 25: 1155 11 95 30");

    WriteIni("[Caloric Need Child]\nAge=0\nWeight=40\n");
    auto stored = Open<D>();
    EXPECT_EQ(stored->ItemText(D::IDC_AGE) + " " + stored->ItemText(D::IDC_WEIGHT), "1 25");
}

TEST_F(CalcDialogTest, FatWarningLevelChangesWithItsSettingOnly)
{
    using D = CFatWarningDlg;
    // The starting threshold differs from the 99 expected later, so that value can only come from
    // pressing OK.
    SetFatWarning(30);
    WriteIni("[Fat Warning]\nPercent=150\n");
    auto dlg = Open<D>();
    EXPECT_EQ(dlg->ItemText(D::IDC_PERCENT), "99");
    EXPECT_EQ(dlg->Spin(D::IDC_SPINFAT)->GetDelay(), 50);
    Spin(dlg->Spin(D::IDC_SPINFAT), true);
    EXPECT_EQ(dlg->ItemText(D::IDC_PERCENT), "99");
    Click(dlg->Button(IDOK));
    EXPECT_EQ(KeyLines(), QStringList({"Percent=99"}));
    EXPECT_EQ(GetFatWarning(), 99);

    // 0 is a level; below it nothing changes. Escape keeps both the setting and the threshold.
    auto zero = Open<D>();
    // Page Down is ten steps here too, 99 to 89. The 100 single steps that follow must stop at 0
    // after 89 of them.
    Key(zero->Spin(D::IDC_SPINFAT), Qt::Key_PageDown);
    EXPECT_EQ(zero->ItemText(D::IDC_PERCENT), "89");
    Spin(zero->Spin(D::IDC_SPINFAT), false, 100);
    EXPECT_EQ(zero->ItemText(D::IDC_PERCENT), "0");
    Key(zero.get(), Qt::Key_Escape);
    EXPECT_EQ(KeyLines(), QStringList({"Percent=99"}));
    EXPECT_EQ(GetFatWarning(), 99);
}

TEST_F(CalcDialogTest, AnUnwritableSettingsFileClosesTheDialogWithOneMessageAndChangesNothing)
{
    SetFatWarning(30);
    MakeSettingsUnwritable();
    // Taken after the settings path has changed, so both readings come from the same unwritable
    // place and differ only if the dialog changed something.
    const CNutrients before = LoadRecommended();

    auto mother = Open<CMotherCaloricNeedDlg>();
    // Ticking the box makes the input differ from the defaults; otherwise the comparison of
    // targets below would hold even if the change had taken effect.
    Click(mother->Button(CMotherCaloricNeedDlg::IDC_PREGNANT));
    Click(mother->Button(IDOK));
    EXPECT_FALSE(mother->isVisible());
    EXPECT_TRUE(mother->StoreFailed());
    // Stops the test if no message was recorded, because the next lines index the list. Exactly
    // one also means that a failure is not reported once per key.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].text.contains(QStringLiteral("could not be kept")))
        << m_messages[0].text.toStdString();
    EXPECT_TRUE(m_messages[0].text.contains(QStringLiteral("% RDA"))) << m_messages[0].text.toStdString();
    EXPECT_EQ(LoadRecommended(), before);

    auto fat = Open<CFatWarningDlg>();
    Spin(fat->Spin(CFatWarningDlg::IDC_SPINFAT), true, 5);
    Click(fat->Button(IDOK));
    EXPECT_FALSE(fat->isVisible());
    ASSERT_EQ(m_messages.size(), 2u);
    // The message must name the threshold still in force, not the level just chosen in the dialog.
    // The threshold may change only once the setting has been stored.
    EXPECT_TRUE(m_messages[1].text.contains(QStringLiteral("stays at 30%")))
        << m_messages[1].text.toStdString();
    EXPECT_EQ(GetFatWarning(), 30);
}

TEST_F(CalcDialogTest, EachDialogIsCentredOverItsOwnerFocusesItsFirstSpinAndNamesItsHelpPage)
{
    // This array and the one of first spins are matched by index, so a dialog added or moved here
    // needs the same change there.
    std::unique_ptr<CCalcDialog> dialogs[] = {Open<CDesirableWeightDlg>(), Open<CMotherCaloricNeedDlg>(),
                                              Open<CChildCaloricNeedDlg>(), Open<CFatWarningDlg>()};
    // The first spin of each has the focus, so the keyboard steps it at once.
    const int firstSpins[] = {CDesirableWeightDlg::IDC_SPINHEIGHT, CMotherCaloricNeedDlg::IDC_SPINAGE,
                              CChildCaloricNeedDlg::IDC_SPINAGE, CFatWarningDlg::IDC_SPINFAT};
    for (std::size_t i = 0; i < std::size(dialogs); ++i) {
        QApplication::setActiveWindow(dialogs[i].get());
        // Asks each dialog for its own focus child, which a Qt window remembers even while another
        // window is active.
        EXPECT_EQ(dialogs[i]->focusWidget(), dialogs[i]->Spin(firstSpins[i]))
            << dialogs[i]->windowTitle().toStdString();
    }
    for (const auto& dlg : dialogs) {
        const QPoint offset = dlg->frameGeometry().center() - m_pFrame->frameGeometry().center();
        // The small tolerance, across and down together, allows for whole-pixel rounding when the
        // centres are computed.
        EXPECT_LE(offset.manhattanLength(), 4) << dlg->windowTitle().toStdString();
        // The property holds only a file name; the page itself is looked up under the help folder
        // of the built-in resources.
        const QString page = dlg->property(HELP_TOPIC_PROPERTY).toString();
        QFile file(QStringLiteral(":/help/") + page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        // The page is about this dialog: it names it by its caption's words.
        const QString title = dlg->windowTitle().section(QLatin1Char(' '), 0, 1);
        // Only the first two words of the caption are sought, in any letter case, so the page need
        // not repeat a longer caption in full.
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(title, Qt::CaseInsensitive))
            << page.toStdString();
    }
}
