#pragma once

#include "calc/CalcDialog.h"
#include "calc/CalcFormulas.h"

// The fat-warning level: the share of a food's calories from fat from which the day window and the
// print-out flag it.
class CFatWarningDlg : public CCalcDialog
{
    Q_OBJECT
public:
    enum
    {
        IDD = 116,
        IDC_PERCENT = 174,
        IDC_SPINFAT = 175,
    };
    static constexpr int SPIN_DELAY_MS = 50;
    // Page Up and Page Down move the level by this much.
    static constexpr int PAGE_STEP = 10;

    explicit CFatWarningDlg(QWidget* parent);

    const CFatWarningInput& Input() const { return m_input; }

protected:
    void OnInitDialog() override;
    // Stores the level, and only once it is stored makes it the program's threshold.
    void OnOK() override;

private:
    CFatWarningInput m_input;
};
