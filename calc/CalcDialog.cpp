/*
 * Connects spin buttons to bounded values owned by the derived dialogs and stores the inputs on
 * OK. A spin signal steps its value, and only a step that changed it goes on to refresh the text
 * and then run the caller's recalculation.
 */
#include "calc/CalcDialog.h"

#include "controls/HelpTopic.h"
#include "controls/SettingsNotKept.h"
#include "controls/SpinButton.h"
#include "core/NumberText.h"

CCalcDialog::CCalcDialog(const CDlgTemplate& dlgTemplate, const char* helpPage, QWidget* parent)
    : CTemplateDialog(dlgTemplate, parent)
{
    setProperty(HELP_TOPIC_PROPERTY, QString::fromLatin1(helpPage));
}

void CCalcDialog::BindSpin(int id, CBoundedStep& value, std::function<void()> shown)
{
    CSpinButton* spin = Spin(id);
    if (!spin)
        return;
    // The slot keeps a reference to value, so value must live as long as the connection and be
    // reloaded in place.
    connect(spin, &CSpinButton::SpinUp, this, [&value, shown] {
        if (value.Up())
            shown();
    });
    connect(spin, &CSpinButton::SpinDown, this, [&value, shown] {
        if (value.Down())
            shown();
    });
}

void CCalcDialog::BindSpin(int id, CBoundedStep& value, int textId, std::function<void()> after)
{
    BindSpin(id, value, [this, &value, textId, after] {
        ShowNumber(textId, value.Value());
        after();
    });
}

void CCalcDialog::ShowNumber(int id, std::uint16_t value)
{
    SetItemText(id, QString::fromStdString(IntToText(static_cast<std::int16_t>(value))));
}

bool CCalcDialog::StoreAndClose(const char* section, const std::vector<CProfileChange>& changes,
                                const QString& whatStays)
{
    m_bStoreFailed = !AppProfile().WriteProfileKeys(section, changes);
    // Closed before the message, which therefore appears over the owner.
    accept();
    if (m_bStoreFailed)
        TellSettingsNotKept(parentWidget(), QStringLiteral("Your values"), whatStays);
    return !m_bStoreFailed;
}
