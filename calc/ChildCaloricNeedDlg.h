#pragma once

#include "calc/CalcDialog.h"
#include "calc/CalcFormulas.h"

// A baby's daily energy need in its first year from its age and weight, with the reference protein,
// carbohydrate and fat intakes of its half-year.
class CChildCaloricNeedDlg : public CCalcDialog
{
    Q_OBJECT
public:
    enum
    {
        IDD = 132,
        IDC_SPINWEIGHT = 154,
        IDC_WEIGHT = 167,
        IDC_AGE = 168,
        IDC_SPINAGE = 169,
        IDC_FAT = 214,
        IDC_ENERGY = 219,
        IDC_PROTEIN = 220,
        IDC_CARBOHYDRATE = 221,
    };
    static constexpr int SPIN_DELAY_MS = 50;

    explicit CChildCaloricNeedDlg(QWidget* parent);

    const CChildInput& Input() const { return m_input; }

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void RecalcNeed();

    CChildInput m_input;
};
