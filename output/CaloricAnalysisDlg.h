#pragma once

#include "controls/DialogTemplate.h"
#include "core/Nutrients.h"

#include <optional>
#include <string>

class CChartControl;

// The name of the day the caloric analysis shows: set to a saved day's file name before the pop-up opens
// for that file, and to "current day" by the pop-up when a day window opens it. Keeps its last value.
extern std::string g_strGraphDayName;

// The caloric analysis pop-up: no caption, a thin border, at the top left of its owner's inside. On the
// left the day's protein, carbohydrate, total fat, vitamin A, calcium and iron, each a bar of its share of
// the mother's recommended amount with its amount written on it; on the right how the day's calories divide
// between protein, carbohydrate and fat. Any key, a click on it or on either graph closes it.
class CCaloricAnalysisDlg : public CTemplateDialog
{
    Q_OBJECT

public:
    static constexpr int IDC_GRAPHDAYINFO = 181;
    static constexpr int IDC_GRAPHFATPERCENT = 183;

    // viewTotal: a day window's day total (the day is then called "current day"); without it the totals
    // are read from the day file g_strGraphDayName, zeros when that file cannot be read (no message). Both
    // happen when the dialog initialises (DoModal, or InitDialog in tests).
    explicit CCaloricAnalysisDlg(const std::optional<CNutrients>& viewTotal, QWidget* parent = nullptr);

    // The totals the graphs show.
    const CNutrients& GetTotals() const { return m_totals; }
    CChartControl* GetNutrientsGraph() const { return m_graphDayInfo; }
    CChartControl* GetCaloriesGraph() const { return m_graphFatPercent; }

    // The totals of the saved day at path; zeros when it cannot be opened or is not a whole day file.
    static CNutrients DayTotalOf(const std::string& path);

protected:
    // Not centred: it stays at the top left of its owner.
    void OnInitDialog() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<CNutrients> m_viewTotal;
    CNutrients m_totals;
    CChartControl* m_graphDayInfo = nullptr;
    CChartControl* m_graphFatPercent = nullptr;
};
