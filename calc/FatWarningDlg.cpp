#include "calc/FatWarningDlg.h"

#include "controls/SpinButton.h"
#include "core/NumberText.h"
#include "core/SettingsKeys.h"

namespace {

using K = DlgItemKind;
using D = CFatWarningDlg;

const CDlgItem ITEMS[] = {
    {IDC_STATIC, K::LeftText, "Warn me when percentage of calories", 5, 12, 124, 8},
    {IDC_STATIC, K::LeftText, "from fat exceeds", 6, 27, 55, 8},
    {D::IDC_PERCENT, K::LeftText, "99", 67, 27, 10, 8},
    {IDC_STATIC, K::LeftText, "%.", 81, 27, 9, 8},
    {D::IDC_SPINFAT, K::SpinButton, "Spin1", 98, 23, 28, 14},
    {IDOK, K::DefPushButton, "OK", 138, 23, 50, 14},
};

const CDlgTemplate TEMPLATE{"SET FAT WARNING LEVEL", 195, 49, ITEMS};

} // namespace

CFatWarningDlg::CFatWarningDlg(QWidget* parent) : CCalcDialog(TEMPLATE, "fatwarning.html", parent)
{
    BindSpin(IDC_SPINFAT, m_input.percent, IDC_PERCENT, [] {});
    Spin(IDC_SPINFAT)->SetPageStep(PAGE_STEP);
}

void CFatWarningDlg::OnInitDialog()
{
    CCalcDialog::OnInitDialog();
    Spin(IDC_SPINFAT)->SetDelay(SPIN_DELAY_MS);
    m_input = CFatWarningInput::Load(AppProfile().Snapshot());
    ShowNumber(IDC_PERCENT, m_input.percent.Value());
}

void CFatWarningDlg::OnOK()
{
    // A level that is not stored would come back at the next new day window, which reads the stored one: so
    // the threshold changes only with the setting.
    const QString whatStays = QStringLiteral("The fat warning level stays at %1%.")
                                  .arg(QString::fromStdString(IntToText(GetFatWarning())));
    if (StoreAndClose(SECTION_FAT_WARNING, m_input.Changes(), whatStays))
        SetFatWarning(static_cast<std::int16_t>(m_input.percent.Value()));
}
