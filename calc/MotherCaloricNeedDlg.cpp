/*
 * Derives a daily energy need and suggested nutrient amounts from age, weight, activity and two
 * exclusive flags. m_input holds the inputs: the spins and the check boxes change it, and each
 * such change ends in RecalcNeed, which reads it afresh and rewrites all seven result fields. The
 * controls are bound in the constructor before the settings are loaded, so OnInitDialog must show
 * each input and compute once itself. OnOK passes the input changes on for storing and closing.
 */
#include "calc/MotherCaloricNeedDlg.h"

#include "controls/SpinButton.h"
#include "core/NumberText.h"
#include "core/SettingsKeys.h"

#include <QAbstractButton>

namespace {

using K = DlgItemKind;
using D = CMotherCaloricNeedDlg;

const CDlgItem ITEMS[] = {
    {IDC_STATIC, K::LeftText, "Mother's age:", 9, 14, 46, 8},
    {D::IDC_AGE, K::RightText, "999", 76, 14, 14, 8},
    {D::IDC_SPINAGE, K::SpinButton, "Spin1", 116, 6, 29, 17},
    {IDC_STATIC, K::LeftText, "Ideal weight (lbs.):", 9, 35, 62, 8},
    {D::IDC_WEIGHT, K::RightText, "999", 76, 35, 14, 8},
    {D::IDC_SPINWEIGHT, K::SpinButton, "Spin2", 116, 28, 29, 17},
    {IDC_STATIC, K::LeftText, "Activity level:", 9, 57, 46, 8},
    {D::IDC_ACTIVITY, K::RightText, "99", 80, 57, 10, 8},
    {D::IDC_SPINACTIVITY, K::SpinButton, "Spin3", 116, 50, 29, 17},
    {IDC_STATIC, K::LeftText, "[ 1 = Sedentary to 10 = Strenuous ]", 9, 70, 116, 8},
    {IDC_STATIC, K::LeftText, "During", 9, 92, 22, 8},
    {D::IDC_PREGNANT, K::AutoCheckBox, "&Pregnancy", 51, 90, 45, 10},
    {D::IDC_LACTATING, K::AutoCheckBox, "&Lactation", 104, 90, 41, 10},
    {IDOK, K::PushButton, "OK", 51, 112, 50, 14},
    {IDC_STATIC, K::LeftText, "Daily caloric need:", 167, 12, 62, 8},
    {D::IDC_ENERGY, K::RightText, "9999", 260, 12, 18, 8},
    {IDC_STATIC, K::LeftText, "kcalories", 285, 12, 30, 8},
    {IDC_STATIC, K::GroupBox, "Suggested intake", 161, 27, 165, 105},
    {IDC_STATIC, K::LeftText, "Protein:", 168, 41, 26, 8},
    {D::IDC_PROTEIN, K::RightText, "", 260, 41, 18, 8},
    {IDC_STATIC, K::LeftText, "grams", 286, 41, 20, 8},
    {IDC_STATIC, K::LeftText, "Carbohydrate (minimum):", 168, 55, 81, 8},
    {D::IDC_CARBOHYDRATE, K::RightText, "", 260, 55, 18, 8},
    {IDC_STATIC, K::LeftText, "grams", 286, 55, 21, 8},
    {IDC_STATIC, K::LeftText, "Fat (maximum):", 168, 70, 48, 8},
    {D::IDC_FAT, K::RightText, "", 260, 70, 18, 8},
    {IDC_STATIC, K::LeftText, "grams", 286, 70, 20, 8},
    {IDC_STATIC, K::LeftText, "Vitamin A:", 168, 86, 33, 8},
    {D::IDC_VITAMIN_A, K::RightText, "", 260, 86, 18, 8},
    {IDC_STATIC, K::LeftText, "REs", 286, 86, 14, 8},
    {IDC_STATIC, K::LeftText, "Calcium:", 168, 101, 28, 8},
    {D::IDC_CALCIUM, K::RightText, "", 260, 101, 18, 8},
    {IDC_STATIC, K::LeftText, "milligrams", 286, 101, 33, 8},
    {IDC_STATIC, K::LeftText, "Iron:", 168, 115, 15, 8},
    {D::IDC_IRON, K::RightText, "", 260, 115, 18, 8},
    {IDC_STATIC, K::LeftText, "milligrams", 286, 115, 33, 8},
};

const CDlgTemplate TEMPLATE{"MOTHER'S CALORIC NEED and NUTRIENT REQUIREMENTS", 332, 138, ITEMS};

} // namespace

CMotherCaloricNeedDlg::CMotherCaloricNeedDlg(QWidget* parent)
    : CCalcDialog(TEMPLATE, "motherneed.html", parent)
{
    // BindSpin gets the number's text item here, so the callback has just the results to refresh.
    BindSpin(IDC_SPINAGE, m_input.age, IDC_AGE, [this] { RecalcNeed(); });
    BindSpin(IDC_SPINWEIGHT, m_input.weight, IDC_WEIGHT, [this] { RecalcNeed(); });
    BindSpin(IDC_SPINACTIVITY, m_input.activity, IDC_ACTIVITY, [this] { RecalcNeed(); });
    // Activity gets no page step here: its scale runs from 1 to 10, so ten at once would overshoot
    // it from any value.
    Spin(IDC_SPINAGE)->SetPageStep(PAGE_STEP);
    Spin(IDC_SPINWEIGHT)->SetPageStep(PAGE_STEP);
    // Each box flips its own flag, which clears the other one; both boxes then show the flags.
    const std::pair<int, void (CMotherInput::*)()> boxes[] = {
        {IDC_PREGNANT, &CMotherInput::TogglePregnant}, {IDC_LACTATING, &CMotherInput::ToggleLactating}};
    // The init-capture copies the member pointer out of the structured binding, which C++17 does
    // not let a lambda capture by name, and keeps it valid after the local array is gone.
    for (const auto& [id, toggle] : boxes)
        connect(Button(id), &QAbstractButton::clicked, this, [this, toggle = toggle] {
            (m_input.*toggle)();
            // The clicked box has already flipped itself when clicked arrives, but its partner has
            // not. With Pregnancy ticked, a click on Lactation leaves pregnant at 0 and lactating
            // at 1, and ShowFlags then unticks the first box.
            ShowFlags();
            RecalcNeed();
        });
}

void CMotherCaloricNeedDlg::OnInitDialog()
{
    CCalcDialog::OnInitDialog();
    m_input = CMotherInput::Load(AppProfile().Snapshot());
    ShowNumber(IDC_AGE, m_input.age.Value());
    ShowNumber(IDC_ACTIVITY, m_input.activity.Value());
    ShowNumber(IDC_WEIGHT, m_input.weight.Value());
    ShowFlags();
    RecalcNeed();
}

void CMotherCaloricNeedDlg::ShowFlags()
{
    // setChecked emits no clicked, so setting the boxes from the flags cannot run the toggles
    // again.
    Button(IDC_PREGNANT)->setChecked(m_input.pregnant != 0);
    Button(IDC_LACTATING)->setChecked(m_input.lactating != 0);
}

void CMotherCaloricNeedDlg::RecalcNeed()
{
    // One Need call supplies all the amounts, so the seven numbers shown come from the same
    // inputs. Each pair ties a text item to the index of its amount; a further result needs a pair
    // here and an item in the template.
    const CNutrients r = m_input.Need();
    const std::pair<int, Nutrient> cells[] = {
        {IDC_ENERGY, nutEnergy}, {IDC_PROTEIN, nutProtein},    {IDC_CARBOHYDRATE, nutCarbohydrate},
        {IDC_FAT, nutFat},       {IDC_VITAMIN_A, nutVitaminA}, {IDC_CALCIUM, nutCalcium},
        {IDC_IRON, nutIron},
    };
    for (const auto& [id, nutrient] : cells)
        SetItemText(id, QString::fromStdString(LongToText(r.m_lAmount[nutrient])));
}

void CMotherCaloricNeedDlg::OnOK()
{
    StoreAndClose(SECTION_CALORIC_NEED, m_input.Changes(),
                  QStringLiteral("\"% RDA\" keeps rating your days against the data kept before."));
}
