#pragma once

#include "controls/DialogTemplate.h"
#include "core/DayTotals.h"

#include <cstdint>

class CChartControl;
class QComboBox;
class QPushButton;

// "Chartoria": how the day's amount of one nutrient spreads over the six meals, as a pie of the meals'
// shares with each meal's amount in the legend. The nutrient comes from the settings when the dialog opens
// and is stored there only by OK; Print sends the graph to the program's printer.
class CNutrientGraphDlg : public CTemplateDialog
{
    Q_OBJECT

public:
    static constexpr int IDC_GRAPH = 179;
    static constexpr int IDC_NUTRIENT = 180;
    static constexpr int IDC_PRINT = 222;

    // The graph of the meal totals of totals (copied), over parent. The stored nutrient is read and the
    // first graph sent when the dialog initialises (DoModal, or InitDialog in tests).
    explicit CNutrientGraphDlg(const CDayTotals& totals, QWidget* parent = nullptr);

    // The chosen nutrient, 0..7.
    int GetNutrient() const { return m_nNutrient; }
    CChartControl* GetGraph() const { return m_graph; }
    QComboBox* GetNutrientList() const { return m_cbNutrient; }
    QPushButton* GetPrintButton() const { return m_btnPrint; }
    QPushButton* GetOkButton() const { return m_btnOk; }

    // The graph's title for nutrient n: its name and " Percentage from Each Meal".
    static QString GraphTitle(int nutrient);

protected:
    void OnInitDialog() override;
    // OK: stores the chosen nutrient, then closes; one message tells when the settings cannot be written.
    void OnOK() override;

private:
    void OnSelChange();
    void OnPrint();
    void SendGraphData();

    CDayTotals m_totals;
    std::int16_t m_nNutrient = 1;
    std::int16_t m_nOpened = 1; // the nutrient shown at opening, which the next opening shows if OK fails
    CChartControl* m_graph = nullptr;
    QComboBox* m_cbNutrient = nullptr;
    QPushButton* m_btnPrint = nullptr;
    QPushButton* m_btnOk = nullptr;
};
