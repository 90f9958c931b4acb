// A dialog built from a template table: placement in dialog units, lookup by id, Enter, Escape and centring.
#include "controls/DialogTemplate.h"
#include "controls/DialogUnits.h"
#include "controls/SpinButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using K = DlgItemKind;

// The numbers are x, y, width and height in dialog units. Items 10 and 11 are given boxes of 10
// units, far too narrow for their texts, to force the labels to grow. The frame carries
// IDC_STATIC, the id that lookup must not find.
const CDlgItem ITEMS[] = {
    {IDC_STATIC, K::GroupBox, "Frame", 2, 2, 120, 60},
    {10, K::LeftText, "A label far too long for its box", 8, 12, 10, 8},
    {11, K::RightText, "Right-aligned and too long", 60, 24, 10, 8},
    {12, K::SpinButton, "Spin1", 80, 10, 24, 16},
    {13, K::AutoRadio, "&One", 8, 40, 30, 10},
    {14, K::AutoRadio, "&Two", 40, 40, 30, 10},
    {15, K::AutoCheckBox, "&Check", 8, 50, 40, 10},
    {16, K::PushButton, "&Other", 10, 70, 50, 14},
    {IDOK, K::PushButton, "OK", 70, 70, 50, 14},
};
const CDlgTemplate TEMPLATE{"TEMPLATE TEST", 130, 90, ITEMS};

// Counts how often the two overridable steps run and passes each on to the base class, so the
// dialog behaves as it would without the counters.
class CCountingDialog : public CTemplateDialog
{
public:
    explicit CCountingDialog(QWidget* parent, const CDlgTemplate& t = TEMPLATE) : CTemplateDialog(t, parent)
    {
    }
    int nInit = 0;
    int nOk = 0;

protected:
    void OnInitDialog() override
    {
        CTemplateDialog::OnInitDialog();
        ++nInit;
    }
    // Counted before the base handler, which closes the dialog as accepted.
    void OnOK() override
    {
        ++nOk;
        CTemplateDialog::OnOK();
    }
};

// Delivers the key at once, without the event queue. Qt offers a key press that a widget ignores
// to its parent, which is how a key sent to a control can reach the dialog.
void Key(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

} // namespace

TEST(DialogTemplateTest, ControlsArePlacedInDialogUnitsOfTheDialogFont)
{
    CCountingDialog dlg(nullptr);
    // The expected pixels are computed from the dialog's own font, so the test holds whatever size
    // that font has on the machine.
    const CDialogUnits du(dlg.font());
    EXPECT_EQ(dlg.font(), DialogFont());
    EXPECT_EQ(dlg.size(), du.Size(130, 90));
    EXPECT_EQ(dlg.windowTitle(), "TEMPLATE TEST");

    ASSERT_NE(dlg.Spin(12), nullptr);
    EXPECT_EQ(dlg.Spin(12)->geometry(), du.Rect(80, 10, 24, 16));
    EXPECT_EQ(dlg.Spin(12)->objectName(), "Spin1");
    auto* group = dlg.findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->geometry(), du.Rect(2, 2, 120, 60));
    EXPECT_EQ(group->title(), "Frame");

    // Texts are never cut short: a left text grows to the right, a right text to the left.
    QLabel* left = dlg.Static(10);
    QLabel* right = dlg.Static(11);
    ASSERT_TRUE(left && right);
    // The boxes as the template gives them, before any growth. A left label must keep its box's
    // top left corner, a right label its right edge.
    const QRect leftBox = du.Rect(8, 12, 10, 8);
    const QRect rightBox = du.Rect(60, 24, 10, 8);
    EXPECT_EQ(left->geometry().topLeft(), leftBox.topLeft());
    EXPECT_GE(left->width(), left->fontMetrics().horizontalAdvance(left->text()));
    EXPECT_EQ(right->geometry().right(), rightBox.right());
    EXPECT_GE(right->width(), right->fontMetrics().horizontalAdvance(right->text()));
    EXPECT_TRUE(right->alignment() & Qt::AlignRight);
    dlg.SetItemText(11, QStringLiteral("1"));
    EXPECT_EQ(right->geometry(), rightBox) << "a short text goes back to the template's box";

    // Lookup by id and by kind; a control without an id is not found.
    EXPECT_NE(qobject_cast<QRadioButton*>(dlg.Button(13)), nullptr);
    EXPECT_NE(qobject_cast<QCheckBox*>(dlg.Button(15)), nullptr);
    EXPECT_EQ(dlg.Item(IDC_STATIC), nullptr);
    EXPECT_EQ(dlg.Item(99), nullptr);
    // Item 10 exists but is a label, so asking for it as a spin button gives null.
    EXPECT_EQ(dlg.Spin(10), nullptr);
    // The text comes back with its mnemonic ampersand, as written in the template.
    EXPECT_EQ(dlg.ItemText(16), "&Other");

    // The radio buttons exclude each other.
    dlg.Button(13)->click();
    dlg.Button(14)->click();
    EXPECT_FALSE(dlg.Button(13)->isChecked());
    EXPECT_TRUE(dlg.Button(14)->isChecked());
}

TEST(DialogTemplateTest, EnterIsOkUnlessAnotherButtonHasTheFocusAndEscapeIsNot)
{
    QWidget owner;
    owner.show();
    CCountingDialog dlg(&owner);
    dlg.InitDialog();
    // The second call must do nothing, or the dialog's setup would run twice. The counter stays at
    // 1.
    dlg.InitDialog();
    EXPECT_EQ(dlg.nInit, 1);
    dlg.show();

    int nOther = 0;
    QObject::connect(dlg.Button(16), &QAbstractButton::clicked, [&nOther] { ++nOther; });
    Key(dlg.Spin(12), Qt::Key_Return); // from a control that does not take Enter
    EXPECT_EQ(dlg.nOk, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);

    // Accepting hid the dialog, so it is shown again before the next key.
    dlg.show();
    dlg.Button(16)->setFocus();
    ASSERT_EQ(dlg.focusWidget(), dlg.Button(16));
    // The keypad's Enter this time, where the first key was Return. The focused button is clicked
    // and nOk stays at 1 from before.
    Key(dlg.Button(16), Qt::Key_Enter);
    EXPECT_EQ(nOther, 1);
    EXPECT_EQ(dlg.nOk, 1);

    dlg.show();
    Key(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // Escape ends the dialog without passing through OnOK.
    EXPECT_EQ(dlg.nOk, 1);
}

TEST(DialogTemplateTest, CentresOverItsOwnerAndStaysOnTheScreen)
{
    QWidget owner;
    // Placed well away from the screen's corner, so that centring is not disturbed by keeping the
    // dialog on the screen.
    owner.setGeometry(200, 100, 600, 400);
    owner.show();
    CCountingDialog dlg(&owner);
    dlg.InitDialog();
    // Within a pixel: an odd difference of widths has no whole-pixel centre.
    EXPECT_LE((dlg.geometry().center() - owner.geometry().center()).manhattanLength(), 2);

    // An owner half off the screen: the dialog stays inside it.
    const QRect screen = owner.screen()->availableGeometry();
    // The owner's top left corner is now 50 pixels from the screen's bottom right corner. With 600
    // by 400 pixels its centre lies about 250 pixels beyond the right edge and 150 below the
    // bottom, so plain centring would put the dialog outside.
    owner.move(screen.right() - 50, screen.bottom() - 50);
    CCountingDialog edge(&owner);
    edge.InitDialog();
    EXPECT_TRUE(screen.contains(edge.geometry())) << edge.geometry().x() << "," << edge.geometry().y();
}
