#pragma once

#include "calc/CalcDialog.h"
#include "calc/CalcFormulas.h"

// The mother's caloric need and suggested daily intake from her age, ideal weight, activity and whether she
// is pregnant or nursing. Its inputs are the targets of every day's "% RDA".
class CMotherCaloricNeedDlg : public CCalcDialog
{
    Q_OBJECT
public:
    enum
    {
        IDD = 103,
        IDC_ACTIVITY = 146,
        IDC_SPINWEIGHT = 154,
        IDC_SPINACTIVITY = 155,
        IDC_WEIGHT = 167,
        IDC_AGE = 168,
        IDC_SPINAGE = 169,
        IDC_ENERGY = 170,
        IDC_FAT = 171,
        IDC_PROTEIN = 172,
        IDC_IRON = 173,
        IDC_CALCIUM = 174,
        IDC_CARBOHYDRATE = 175,
        IDC_VITAMIN_A = 176,
        IDC_PREGNANT = 217,
        IDC_LACTATING = 218,
    };
    // Page Up and Page Down move the age and the weight by this much.
    static constexpr int PAGE_STEP = 10;

    explicit CMotherCaloricNeedDlg(QWidget* parent);

    const CMotherInput& Input() const { return m_input; }

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void ShowFlags();
    void RecalcNeed();

    CMotherInput m_input;
};
