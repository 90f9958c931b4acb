#pragma once

#include "calc/CalcDialog.h"
#include "calc/CalcFormulas.h"

// The desirable-weight calculator: height, sex and frame give the recommended body weight in pounds.
class CDesirableWeightDlg : public CCalcDialog
{
    Q_OBJECT
public:
    enum
    {
        IDD = 101,
        IDC_HEIGHT = 160,
        IDC_SPINHEIGHT = 161,
        IDC_MALE = 162,
        IDC_FEMALE = 163,
        IDC_RECOMMENDED_WEIGHT = 167,
        IDC_FRAME = 177,
        IDC_SPINFRAME = 178,
    };
    static constexpr int SPIN_DELAY_MS = 150;

    explicit CDesirableWeightDlg(QWidget* parent);

    const CDesirableWeightInput& Input() const { return m_input; }
    // Pounds, the last value computed.
    std::int16_t RecommendedWeight() const { return m_nRecommendedWeight; }

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void ShowHeight();
    void ShowFrame();
    void RecalcWeight();

    CDesirableWeightInput m_input;
    std::int16_t m_nRecommendedWeight = 0;
};
