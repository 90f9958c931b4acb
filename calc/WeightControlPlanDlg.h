#pragma once

#include "calc/CalcDialog.h"
#include "calc/WeightPlanFormulas.h"

#include <QString>

#include <functional>
#include <string>

class QListWidget;
class QListWidgetItem;
class QPagedPaintDevice;
class QPainter;

// Control ids of the weight control plan dialog.
enum : int
{
    IDC_DAY_FILES = 129,
    IDC_REMOVE_FROM_PLAN = 130,
    IDC_ADD_TO_PLAN = 131,
    IDC_SPINDAY = 134,
    IDC_PRINT_PLAN = 136,
    IDC_PLAN_LIST = 142,
    IDC_CURRENT_WEIGHT = 145,
    IDC_ACTIVITY_LEVEL = 146,
    IDC_MAINTENANCE = 147,
    IDC_POUNDS_PER_WEEK = 148,
    IDC_POUNDS_PER_MONTH = 149,
    IDC_POUNDS_PER_QUARTER = 150,
    IDC_PROJECTED_WEIGHT = 151,
    IDC_PROJECTION_DAYS = 152,
    IDC_SPINWEIGHT = 154,
    IDC_SPINACTIVITY = 155,
    IDC_AVERAGE_ENERGY = 156,
    IDC_AVERAGE_FAT = 157,
    IDC_DAY_COUNT = 158,
    IDC_GAIN_LOSE = 159,
    IDC_CMDGRAPH = 218,
};

// The weight control plan: the user picks saved days of the current folder into a plan and sees what it
// does to her weight. The inputs come from and go back to the settings; the plan lasts while the dialog is
// open. Run it with DoModal; the result means nothing.
class CWeightControlPlanDlg : public CCalcDialog
{
    Q_OBJECT
public:
    explicit CWeightControlPlanDlg(QWidget* parent);

    // Add to Plan (button or a double click in the day files): the selected day file joins the plan; a file
    // that cannot be opened or is no day is named in a message and not added. No selection: nothing.
    void OnAdd();
    // Remove from Plan: the selected plan entry leaves the plan with the totals it came in with.
    void OnRemove();
    // The graph button: the caloric analysis of the selected plan day, or a message when none is selected.
    void OnGraph();
    // Print Plan: the plan on the system's default printer; when there is none or it cannot be used, the
    // user may save the plan as a PDF instead.
    void OnPrintPlan();

    // Draws the plan with painter, active on pages (a printer or a PDF writer), from its first page; false
    // when the device refused a page.
    bool PrintPlanOn(QPainter& painter, QPagedPaintDevice& pages);

    // Where a PDF of the plan goes, asked of the user; an empty text cancels. Tests answer it themselves.
    using PathChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    void SetPdfPathChooser(PathChooser chooser) { m_choosePdfPath = std::move(chooser); }

    const CWeightControlPlan& Plan() const { return m_plan; }
    QListWidget* DayFiles() const { return m_pDayFiles; }
    QListWidget* PlanList() const { return m_pPlanList; }

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void FillDayFiles();
    // The plan's day count, average energy and fat percent.
    void ShowPlan();
    // Gain or loss and the pounds, or the emptied fields of an empty plan.
    void ShowProjection();
    void ShowProjectedWeight();
    void ClearProjection();
    void ShowMaintenance();
    // After a step of the weight or the activity level.
    void OnMaintenanceInput();
    // Tells the user why the plan was not printed and offers to save it as a PDF she names.
    void SavePlanAsPdf(const QString& reason);

    CWeightControlPlan m_plan;
    QListWidget* m_pDayFiles = nullptr;
    QListWidget* m_pPlanList = nullptr;
    PathChooser m_choosePdfPath;
};

// The name of a day file as the lists show it (raw is the name's bytes).
QString DayFileDisplayName(const std::string& raw);
