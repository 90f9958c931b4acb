/*
 * Computes a recommended weight from height, sex and frame and refreshes it after each change of
 * them. The constructor ties the controls to m_input, OnInitDialog fills it from the settings and
 * paints the controls, and each handler then changes one input, redraws its text where it has one
 * and ends in RecalcWeight. OnOK hands the inputs' changes to StoreAndClose; the weight itself is
 * derived and is not passed on for storing.
 */
#include "calc/DesirableWeightDlg.h"

#include "controls/SpinButton.h"
#include "core/NumberText.h"
#include "core/SettingsKeys.h"

#include <QAbstractButton>

namespace {

using K = DlgItemKind;
using D = CDesirableWeightDlg;

const CDlgItem ITEMS[] = {
    {IDC_STATIC, K::LeftText, "Your Height:", 14, 10, 42, 8},
    {D::IDC_HEIGHT, K::RightText, "0'00\"", 60, 10, 30, 8},
    {D::IDC_SPINHEIGHT, K::SpinButton, "Spin1", 113, 5, 24, 16},
    {IDC_STATIC, K::LeftText, "Sex:", 14, 30, 30, 8},
    {D::IDC_MALE, K::AutoRadio, "&Male", 56, 28, 35, 10},
    {D::IDC_FEMALE, K::AutoRadio, "&Female", 99, 28, 35, 10},
    {IDC_STATIC, K::LeftText, "Frame:", 14, 50, 30, 8},
    {D::IDC_FRAME, K::RightText, "large", 57, 50, 33, 8},
    {D::IDC_SPINFRAME, K::SpinButton, "Spin1", 113, 46, 24, 16},
    {IDC_STATIC, K::LeftText, "Recommended Weight:", 14, 73, 76, 8},
    {D::IDC_RECOMMENDED_WEIGHT, K::RightText, "999", 102, 73, 14, 8},
    {IDC_STATIC, K::LeftText, "lbs.", 121, 73, 13, 8},
    {IDOK, K::DefPushButton, "OK", 50, 101, 50, 14},
};

const CDlgTemplate TEMPLATE{"DESIRABLE WEIGHT", 150, 127, ITEMS};

} // namespace

CDesirableWeightDlg::CDesirableWeightDlg(QWidget* parent)
    : CCalcDialog(TEMPLATE, "desirableweight.html", parent)
{
    // Height and frame pass no text item to BindSpin, since they are shown as feet text and as a
    // word, not as plain numbers; the callback therefore writes the text itself.
    BindSpin(IDC_SPINHEIGHT, m_input.height, [this] {
        ShowHeight();
        RecalcWeight();
    });
    BindSpin(IDC_SPINFRAME, m_input.frame, [this] {
        ShowFrame();
        RecalcWeight();
    });
    connect(Button(IDC_MALE), &QAbstractButton::clicked, this, [this] {
        m_input.sex = 0;
        RecalcWeight();
    });
    connect(Button(IDC_FEMALE), &QAbstractButton::clicked, this, [this] {
        m_input.sex = 1;
        RecalcWeight();
    });
}

void CDesirableWeightDlg::OnInitDialog()
{
    CCalcDialog::OnInitDialog();
    m_input = CDesirableWeightInput::Load(AppProfile().Snapshot());
    ShowHeight();
    // A stored sex other than 0 selects Female. setChecked does not emit clicked, so the handlers
    // above stay silent and the weight has to come from the RecalcWeight call at the end.
    Button(m_input.sex != 0 ? IDC_FEMALE : IDC_MALE)->setChecked(true);
    ShowFrame();
    Spin(IDC_SPINHEIGHT)->SetDelay(SPIN_DELAY_MS);
    Spin(IDC_SPINFRAME)->SetDelay(SPIN_DELAY_MS);
    RecalcWeight();
}

void CDesirableWeightDlg::ShowHeight()
{
    SetItemText(IDC_HEIGHT, QString::fromStdString(InchesToFeetText(m_input.height.Value())));
}

void CDesirableWeightDlg::ShowFrame()
{
    SetItemText(IDC_FRAME, QString::fromLatin1(FrameWord(m_input.frame.Value())));
}

void CDesirableWeightDlg::RecalcWeight()
{
    m_nRecommendedWeight = m_input.Weight();
    SetItemText(IDC_RECOMMENDED_WEIGHT, QString::fromStdString(IntToText(m_nRecommendedWeight)));
}

void CDesirableWeightDlg::OnOK()
{
    StoreAndClose(SECTION_RECOMMENDED_WEIGHT, m_input.Changes(),
                  QStringLiteral("The dialog will open with the values kept before."));
}
