/*
 * Shows an infant's daily energy, protein, carbohydrate and fat for an age and weight set by two
 * spin buttons. The constructor ties each spin to a field of the input record; opening loads the
 * record from the settings and fills the texts; a step that changes a value recomputes all four
 * figures, and OK stores the inputs.
 */
#include "calc/ChildCaloricNeedDlg.h"

#include "controls/SpinButton.h"
#include "core/NumberText.h"
#include "core/SettingsKeys.h"

namespace {

using K = DlgItemKind;
using D = CChildCaloricNeedDlg;

// The protein, carbohydrate and fat rows carry the unit "grams" beside their figures, as energy carries
// "kcalories".
const CDlgItem ITEMS[] = {
    {IDC_STATIC, K::LeftText, "Age:", 17, 13, 16, 8},
    {D::IDC_AGE, K::RightText, "999", 83, 13, 18, 8},
    {IDC_STATIC, K::LeftText, "months", 112, 13, 24, 8},
    {D::IDC_SPINAGE, K::SpinButton, "Spin1", 155, 9, 31, 20},
    {IDC_STATIC, K::LeftText, "Weight:", 17, 42, 27, 8},
    {D::IDC_WEIGHT, K::RightText, "999", 83, 42, 18, 8},
    {IDC_STATIC, K::LeftText, "lbs.", 110, 42, 27, 8},
    {D::IDC_SPINWEIGHT, K::SpinButton, "Spin1", 155, 36, 31, 20},
    {IDC_STATIC, K::GroupBox, "Recommended intake", 9, 66, 179, 79},
    {IDC_STATIC, K::LeftText, "Energy:", 29, 82, 26, 8},
    {D::IDC_ENERGY, K::RightText, "", 95, 82, 18, 8},
    {IDC_STATIC, K::LeftText, "kcalories", 125, 82, 31, 8},
    {IDC_STATIC, K::LeftText, "Protein:", 29, 98, 27, 8},
    {D::IDC_PROTEIN, K::RightText, "", 95, 98, 18, 8},
    {IDC_STATIC, K::LeftText, "grams", 125, 98, 31, 8},
    {IDC_STATIC, K::LeftText, "Carbohydrate:", 29, 113, 47, 8},
    {D::IDC_CARBOHYDRATE, K::RightText, "", 95, 113, 18, 8},
    {IDC_STATIC, K::LeftText, "grams", 125, 113, 31, 8},
    {IDC_STATIC, K::LeftText, "Fat:", 29, 127, 14, 8},
    {D::IDC_FAT, K::RightText, "", 95, 127, 18, 8},
    {IDC_STATIC, K::LeftText, "grams", 125, 127, 31, 8},
    {IDOK, K::PushButton, "OK", 73, 154, 50, 14},
};

const CDlgTemplate TEMPLATE{"CHILD'S CALORIC NEED", 197, 176, ITEMS};

} // namespace

CChildCaloricNeedDlg::CChildCaloricNeedDlg(QWidget* parent) : CCalcDialog(TEMPLATE, "childneed.html", parent)
{
    // The bindings refer to the fields of m_input itself, so later loads must assign into this
    // record, not swap in another object.
    BindSpin(IDC_SPINAGE, m_input.age, IDC_AGE, [this] { RecalcNeed(); });
    BindSpin(IDC_SPINWEIGHT, m_input.weight, IDC_WEIGHT, [this] { RecalcNeed(); });
}

void CChildCaloricNeedDlg::OnInitDialog()
{
    CCalcDialog::OnInitDialog();
    m_input = CChildInput::Load(AppProfile().Snapshot());
    // Assigning the record emits no spin signal, so the texts and figures must be set here
    // explicitly, in place of the template's 999.
    ShowNumber(IDC_AGE, m_input.age.Value());
    ShowNumber(IDC_WEIGHT, m_input.weight.Value());
    RecalcNeed();
    Spin(IDC_SPINAGE)->SetDelay(SPIN_DELAY_MS);
    Spin(IDC_SPINWEIGHT)->SetDelay(SPIN_DELAY_MS);
}

void CChildCaloricNeedDlg::RecalcNeed()
{
    // Crossing from 6 to 7 months changes all four figures: at 15 pounds energy goes from 690 to
    // 630 and protein from 9.1 to 11 grams.
    const CChildNeed need = m_input.Need();
    SetItemText(IDC_ENERGY, QString::fromStdString(IntToText(need.nEnergy)));
    SetItemText(IDC_PROTEIN, QString::fromStdString(FloatToText(need.fProtein)));
    SetItemText(IDC_CARBOHYDRATE, QString::fromStdString(FloatToText(need.fCarbohydrate)));
    SetItemText(IDC_FAT, QString::fromStdString(FloatToText(need.fFat)));
}

void CChildCaloricNeedDlg::OnOK()
{
    // The result needs no check, as the dialog closes either way and StoreFailed keeps the
    // outcome.
    StoreAndClose(SECTION_CALORIC_NEED_CHILD, m_input.Changes(),
                  QStringLiteral("The dialog will open with the values kept before."));
}
