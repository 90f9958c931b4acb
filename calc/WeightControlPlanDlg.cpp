/*
 * Lets the user collect saved days into a plan and shows the weight change that eating this way
 * would bring. The arithmetic lives in m_plan; the dialog forwards clicks and spin steps to it and
 * then copies its results into the text items. The plan list mirrors the entries of m_plan row by
 * row, so both must change together. Adding or removing a day updates the averages first, then
 * needs UpdateProjection before ShowProjection. Closing hands over the three inputs for storing,
 * not the days picked.
 */
#include "calc/WeightControlPlanDlg.h"

#include "calc/WeightPlanLayout.h"
#include "controls/DialogServices.h"
#include "controls/DialogUnits.h"
#include "controls/MessageBox.h"
#include "controls/SpinButton.h"
#include "controls/SvgPicture.h"
#include "core/DayArchive.h"
#include "core/FileError.h"
#include "core/NumberText.h"
#include "core/ProfileFile.h"
#include "core/SettingsKeys.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <filesystem>

// The resource file lives in a static library: register it by hand, or the linker may drop it.
static void InitPlanResources()
{
    // The static's initializer runs once, on the first call, however often a picture is asked for.
    // Q_INIT_RESOURCE declares an external function, so this helper has to stay outside any
    // namespace, the unnamed one below included.
    static const bool bDone = [] {
        Q_INIT_RESOURCE(plan);
        return true;
    }();
    (void)bDone;
}

namespace {

using K = DlgItemKind;

// Template 111, 332 by 198 dialog units; the two lists and the graph button are placed after it.
constexpr CDlgItem PLAN_ITEMS[] = {
    {IDC_STATIC, K::GroupBox, "Current Status", 5, 8, 144, 94},
    {IDC_STATIC, K::LeftText, "Your weight", 13, 26, 48, 8},
    {IDC_CURRENT_WEIGHT, K::RightText, "Static", 62, 26, 20, 8},
    {IDC_STATIC, K::LeftText, "lbs.", 92, 26, 13, 8},
    {IDC_SPINWEIGHT, K::SpinButton, "Spin1", 110, 23, 26, 15},
    {IDC_STATIC, K::LeftText, "Activity level", 14, 50, 43, 8},
    {IDC_ACTIVITY_LEVEL, K::RightText, "Static", 62, 50, 20, 8},
    {IDC_SPINACTIVITY, K::SpinButton, "Spin2", 110, 42, 26, 15},
    {IDC_STATIC, K::LeftText, "[ 1 = Sedentary   to   10 = Strenuous ]", 14, 64, 130, 8},
    {IDC_STATIC, K::LeftText, "Calories required to maintain your", 13, 77, 110, 8},
    {IDC_STATIC, K::LeftText, "current weight:", 13, 88, 50, 8},
    {IDC_MAINTENANCE, K::RightText, "Static", 66, 88, 20, 8},
    {IDC_STATIC, K::LeftText, "Calories a day.", 97, 88, 49, 8},
    {IDC_STATIC, K::GroupBox, "Projection", 5, 104, 144, 89},
    {IDC_STATIC, K::LeftText, "Average daily caloric intake:", 17, 122, 94, 8},
    {IDC_AVERAGE_ENERGY, K::LeftText, "Static", 119, 123, 20, 8},
    {IDC_STATIC, K::LeftText, "Average fat content of plan:", 17, 132, 93, 8},
    {IDC_AVERAGE_FAT, K::LeftText, "99", 119, 132, 10, 8},
    {IDC_STATIC, K::LeftText, "%", 132, 133, 7, 8},
    {IDC_STATIC, K::LeftText, "With this plan, on average, you", 17, 143, 103, 8},
    {IDC_GAIN_LOSE, K::LeftText, "LOSE", 16, 163, 23, 8},
    {IDC_POUNDS_PER_WEEK, K::RightText, "Static", 42, 153, 20, 8},
    {IDC_STATIC, K::LeftText, "lbs. per week.", 77, 153, 47, 8},
    {IDC_POUNDS_PER_MONTH, K::RightText, "Static", 42, 163, 20, 8},
    {IDC_STATIC, K::LeftText, "lbs. per month.", 77, 163, 50, 8},
    {IDC_POUNDS_PER_QUARTER, K::RightText, "Static", 42, 173, 20, 8},
    {IDC_STATIC, K::LeftText, "lbs. per quarter.", 77, 173, 53, 8},
    {IDC_STATIC, K::LeftText, "Your", 160, 10, 16, 8},
    {IDC_DAY_COUNT, K::RightText, "99", 176, 10, 10, 8},
    {IDC_STATIC, K::LeftText, "-day plan:", 186, 10, 34, 8},
    {IDC_STATIC, K::LeftText, "Daily consumption:", 258, 10, 63, 8},
    {IDC_REMOVE_FROM_PLAN, K::PushButton, "&Remove from Plan", 159, 118, 66, 14},
    {IDC_ADD_TO_PLAN, K::PushButton, "&Add to Plan", 258, 118, 66, 14},
    {IDC_STATIC, K::GroupBox, "", 158, 136, 166, 34},
    {IDC_STATIC, K::LeftText, "In other words, you will weigh", 170, 144, 98, 8},
    {IDC_PROJECTED_WEIGHT, K::LeftText, "Static", 170, 155, 20, 8},
    {IDC_STATIC, K::LeftText, "lbs. in", 195, 155, 21, 8},
    {IDC_PROJECTION_DAYS, K::LeftText, "Static", 224, 155, 20, 8},
    {IDC_STATIC, K::LeftText, "days.", 249, 155, 19, 8},
    {IDC_SPINDAY, K::SpinButton, "Spin3", 284, 149, 26, 15},
    {IDC_PRINT_PLAN, K::PushButton, "&Print Plan", 159, 174, 66, 14},
    {IDOK, K::DefPushButton, "&Done", 258, 175, 66, 14},
};

constexpr CDlgTemplate PLAN_TEMPLATE{"Weight Control Plan", 332, 198, PLAN_ITEMS};

// The name's bytes, kept with each list item so a name that is not UTF-8 still opens its file.
constexpr int RAW_NAME_ROLE = Qt::UserRole;

// Reverses NewDayItem. File access must use this value and not the item's text, which is made for
// display and may not lead back to the file name.
std::string RawName(const QListWidgetItem& item)
{
    return item.data(RAW_NAME_ROLE).toByteArray().toStdString();
}

QListWidgetItem* NewDayItem(const std::string& raw)
{
    // The item starts without an owner; both callers pass it straight to addItem, which makes the
    // list responsible for deleting it.
    auto* item = new QListWidgetItem(DayFileDisplayName(raw));
    item->setData(RAW_NAME_ROLE, QByteArray::fromStdString(raw));
    return item;
}

// A list box of the template: one column of names, no integral height, a selection of one.
QListWidget* NewList(QWidget* parent, const QRect& box)
{
    auto* list = new QListWidget(parent);
    list->setGeometry(box);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    list->setTextElideMode(Qt::ElideMiddle);
    return list;
}

// The graph button's picture: our own 32 by 32 drawing of a pie beside bars (resources/plan/graph.svg).
QIcon GraphPicture()
{
    // Registration has to come before the first use of a ":/plan" path, or the picture would not
    // be found.
    InitPlanResources();
    QIcon icon;
    // Draws 32 by 32 and 64 by 64 pixels. With pixel ratios 1 and 2 both measure 32 by 32 in
    // layout units, so the icon keeps its size and stays sharp on a high-density screen.
    for (int scale : {1, 2}) {
        QPixmap pixmap =
            QPixmap::fromImage(SvgPicture(QStringLiteral(":/plan/graph.svg"), QSize(32, 32) * scale));
        if (pixmap.isNull()) { // the button keeps its size without a picture
            pixmap = QPixmap(QSize(32, 32) * scale);
            pixmap.fill(Qt::transparent);
        }
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// A day-file message that names the file even where its text does not.
QString FileMessage(const CFileError& error, const std::string& raw)
{
    // The search uses the same display name that was given to Message, so a text that already
    // contains it is not headed by the name a second time.
    const std::string name = PlanDisplayName(raw);
    std::string text = error.Message(name);
    if (text.find(name) == std::string::npos)
        text = name + "\n" + text;
    return Text(text);
}

} // namespace

QString DayFileDisplayName(const std::string& raw)
{
    return Text(PlanDisplayName(raw));
}

CWeightControlPlanDlg::CWeightControlPlanDlg(QWidget* parent)
    : CCalcDialog(PLAN_TEMPLATE, "index.html#tools-weight-plan", parent)
{
    // Converts the template's dialog units to pixels for this dialog's font, so the lists and the
    // graph button line up with the items the base class placed.
    const CDialogUnits du(font());
    m_pPlanList = NewList(this, du.Rect(159, 22, 66, 88));
    m_pPlanList->setObjectName(QStringLiteral("PlanList"));
    auto* graph = new QPushButton(this);
    graph->setObjectName(QStringLiteral("GraphButton"));
    graph->setGeometry(du.Rect(229, 22, 23, 25));
    graph->setIcon(GraphPicture());
    graph->setIconSize(QSize(32, 32));
    // Without this the graph button could take over the default role while it has the focus, and
    // Enter would open the graph instead of pressing Done.
    graph->setAutoDefault(false);
    graph->setToolTip(QStringLiteral("Caloric analysis of the selected day"));
    m_pDayFiles = NewList(this, du.Rect(258, 22, 66, 88));
    m_pDayFiles->setObjectName(QStringLiteral("DayFiles"));
    // Tab order as the template lists its controls: the two spins of the inputs, the plan, its graph button,
    // the day files, then the buttons and the days' spin below them.
    const std::array<QWidget*, 10> tabOrder = {Spin(IDC_SPINWEIGHT),
                                               Spin(IDC_SPINACTIVITY),
                                               m_pPlanList,
                                               graph,
                                               m_pDayFiles,
                                               Button(IDC_REMOVE_FROM_PLAN),
                                               Button(IDC_ADD_TO_PLAN),
                                               Spin(IDC_SPINDAY),
                                               Button(IDC_PRINT_PLAN),
                                               Button(IDOK)};
    // Qt orders tabs in pairs, so ten widgets take nine calls, each linking a widget to the one
    // before it. The lists and the graph button are created after the template's controls and
    // would otherwise come last.
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    connect(Button(IDC_ADD_TO_PLAN), &QAbstractButton::clicked, this, [this] { OnAdd(); });
    connect(m_pDayFiles, &QListWidget::itemDoubleClicked, this, [this] { OnAdd(); });
    connect(Button(IDC_REMOVE_FROM_PLAN), &QAbstractButton::clicked, this, [this] { OnRemove(); });
    connect(graph, &QAbstractButton::clicked, this, [this] { OnGraph(); });
    connect(Button(IDC_PRINT_PLAN), &QAbstractButton::clicked, this, [this] { OnPrintPlan(); });
    // The spin moves the bounded value inside m_plan by itself. The callback therefore calls the
    // recalculation, not StepWeight or StepActivity, which would move the value a second time.
    BindSpin(IDC_SPINWEIGHT, m_plan.m_currentWeight, IDC_CURRENT_WEIGHT, [this] { OnMaintenanceInput(); });
    BindSpin(IDC_SPINACTIVITY, m_plan.m_activityLevel, IDC_ACTIVITY_LEVEL, [this] { OnMaintenanceInput(); });
    BindSpin(IDC_SPINDAY, m_plan.m_projectionDays, IDC_PROJECTION_DAYS, [this] {
        // The number of days affects just the projected weight; the pounds per week, month and
        // quarter have fixed spans. Without a projection the field stays blank.
        m_plan.DaysChanged();
        if (m_plan.HasProjection())
            ShowProjectedWeight();
    });
}

void CWeightControlPlanDlg::OnInitDialog()
{
    CCalcDialog::OnInitDialog();
    FillDayFiles();
    // Starts with no days. Assigning into the existing member keeps the bounded values at the
    // addresses that the constructor handed to BindSpin.
    m_plan = CWeightControlPlan();
    m_plan.LoadInputs(AppProfile().Snapshot());
    ShowNumber(IDC_CURRENT_WEIGHT, m_plan.m_currentWeight.Value());
    Spin(IDC_SPINWEIGHT)->SetDelay(100);
    ShowNumber(IDC_ACTIVITY_LEVEL, m_plan.m_activityLevel.Value());
    Spin(IDC_SPINACTIVITY)->SetDelay(150);
    ShowMaintenance();
    ShowNumber(IDC_PROJECTION_DAYS, m_plan.m_projectionDays.Value());
    Spin(IDC_SPINDAY)->SetDelay(100);
    // Replaces the template's placeholder texts, such as "Static" and "99", which would otherwise
    // show until a day is added.
    ClearProjection();
    Button(IDC_PRINT_PLAN)->setEnabled(false);
}

void CWeightControlPlanDlg::FillDayFiles()
{
    m_pDayFiles->clear();
    // A folder that cannot be read lists nothing, as an empty one does.
    std::vector<std::string> names =
        ListDayFiles(std::filesystem::path(".")).value_or(std::vector<std::string>());
    std::vector<std::pair<QString, std::string>> shown;
    shown.reserve(names.size());
    // Computing the display name while raw is being moved is fine: std::move is a mere cast, and
    // the string's contents are taken inside emplace_back, after both arguments are ready.
    for (std::string& raw : names)
        shown.emplace_back(DayFileDisplayName(raw), std::move(raw));
    // Sorted as the user reads them: by the shown name whatever its letter case, then by the bytes.
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        // The names arrive sorted by bytes, and the stable sort keeps that order among equals.
        // Names that differ in case alone, say "Monday" and "monday", compare equal here, so the
        // capital stays first.
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& [text, raw] : shown)
        m_pDayFiles->addItem(NewDayItem(raw));
}

void CWeightControlPlanDlg::OnAdd()
{
    // A list can have a current item that is not selected, for instance after the selection was
    // taken off it, so both are tested.
    const QListWidgetItem* selected = m_pDayFiles->currentItem();
    if (!selected || !selected->isSelected())
        return;
    const std::string raw = RawName(*selected);
    // AddDay overwrites this starting value when it returns Damaged; the other outcomes leave it
    // alone and do not read it.
    CFileError error(FileErrorKind::Format);
    // Added is the one outcome that goes on below. The others report and return before the list,
    // the projection or the buttons are touched.
    switch (m_plan.AddDay(raw, &error)) {
    case PlanAddResult::Added:
        break;
    case PlanAddResult::NotFound:
        VytMessageBox(this, FileMessage(CFileError(FileErrorKind::NotFound), raw) +
                                QStringLiteral("\nThe day is not added to the plan."));
        return;
    case PlanAddResult::Damaged:
        VytMessageBox(this, FileMessage(error, raw) + QStringLiteral("\nThe day is not added to the plan."));
        return;
    case PlanAddResult::Full:
        VytMessageBox(this, QStringLiteral("The plan holds as many days as it can."));
        return;
    }
    // Appended at the end, as AddEntry appends to the plan's entries. OnRemove relies on this when
    // it uses a row as an entry index; sorting the plan list would break it. The same day may be
    // added more than once.
    m_pPlanList->addItem(NewDayItem(raw));
    // AddDay has refreshed the totals and averages but not the projection, which ShowProjection
    // would otherwise show from the plan before this day.
    m_plan.UpdateProjection();
    ShowPlan();
    ShowProjection();
    // A count of 1 after adding means the plan was empty until now, the one moment when printing
    // has to be switched on.
    if (m_pPlanList->count() == 1)
        Button(IDC_PRINT_PLAN)->setEnabled(true);
}

void CWeightControlPlanDlg::OnRemove()
{
    const int row = m_pPlanList->currentRow();
    if (row < 0 || !m_pPlanList->currentItem()->isSelected())
        return;
    // The plan goes first: if it refuses the index, the row stays too and the two remain in step.
    if (!m_plan.RemoveDay(static_cast<std::size_t>(row)))
        return;
    // takeItem gives the item back to the caller, who has to delete it.
    delete m_pPlanList->takeItem(row);
    m_plan.UpdateProjection();
    ShowPlan();
    ShowProjection();
    if (m_pPlanList->count() == 0)
        Button(IDC_PRINT_PLAN)->setEnabled(false);
}

void CWeightControlPlanDlg::OnGraph()
{
    const QListWidgetItem* selected = m_pPlanList->currentItem();
    if (!selected || !selected->isSelected()) {
        VytMessageBox(this, QStringLiteral("Please select an item in your plan first."), MbIcon::None);
        return;
    }
    // A day gone or damaged since it was added is named, not graphed as a day of eating nothing.
    const std::string raw = RawName(*selected);
    try {
        // Reads the day merely to test it: an empty result means the file is gone, an exception
        // that it cannot be used. The plan itself keeps the totals taken on adding, so such a day
        // still counts in the averages.
        if (!ReadDayFileIfPresent(raw)) {
            VytMessageBox(this, FileMessage(CFileError(FileErrorKind::NotFound), raw));
            return;
        }
    } catch (const CFileError& error) {
        VytMessageBox(this, FileMessage(error, raw));
        return;
    }
    DialogServices().ShowCaloricAnalysisOfDay(raw, this);
}

void CWeightControlPlanDlg::OnOK()
{
    // The text tells the user what remains in force if the inputs cannot be stored.
    StoreAndClose(
        SECTION_WEIGHT_PLAN, m_plan.InputChanges(),
        QStringLiteral("The next plan starts from the weight, activity level and days stored before."));
}

void CWeightControlPlanDlg::ShowPlan()
{
    // The count is written even for an empty plan. The averages are skipped then, because m_plan
    // still holds those of the last day removed; ShowProjection blanks their fields.
    SetItemText(IDC_DAY_COUNT, Text(IntToText(m_plan.m_nDayCount)));
    if (!m_plan.HasProjection())
        return;
    SetItemText(IDC_AVERAGE_ENERGY, Text(LongToText(m_plan.m_planAverage.m_lAmount[nutEnergy])));
    SetItemText(IDC_AVERAGE_FAT, Text(IntToText(static_cast<std::int16_t>(m_plan.m_nAverageFatPercent))));
}

void CWeightControlPlanDlg::ShowProjection()
{
    if (!m_plan.HasProjection()) {
        ClearProjection();
        return;
    }
    // The pounds are kept without a sign, so this word alone tells the direction. An intake equal
    // to the maintenance need shows LOSE with zero pounds.
    SetItemText(IDC_GAIN_LOSE, m_plan.m_bGain ? QStringLiteral("GAIN") : QStringLiteral("LOSE"));
    SetItemText(IDC_POUNDS_PER_WEEK, Text(DoubleToText(m_plan.m_dPoundsPerWeek)));
    SetItemText(IDC_POUNDS_PER_MONTH, Text(DoubleToText(m_plan.m_dPoundsPerMonth)));
    SetItemText(IDC_POUNDS_PER_QUARTER, Text(DoubleToText(m_plan.m_dPoundsPerQuarter)));
    ShowProjectedWeight();
}

void CWeightControlPlanDlg::ShowProjectedWeight()
{
    SetItemText(IDC_PROJECTED_WEIGHT, Text(ProjectedWeightText(m_plan.m_dProjectedWeight)));
}

void CWeightControlPlanDlg::ClearProjection()
{
    // Also blanks the two averages that ShowPlan fills, so a plan that has lost its last day shows
    // none of its old numbers.
    SetItemText(IDC_DAY_COUNT, QStringLiteral("0"));
    for (int id : {IDC_AVERAGE_ENERGY, IDC_AVERAGE_FAT, IDC_POUNDS_PER_WEEK, IDC_POUNDS_PER_MONTH,
                   IDC_POUNDS_PER_QUARTER, IDC_PROJECTED_WEIGHT})
        SetItemText(id, QString());
}

void CWeightControlPlanDlg::ShowMaintenance()
{
    SetItemText(IDC_MAINTENANCE, Text(IntToText(m_plan.m_nMaintenance)));
}

void CWeightControlPlanDlg::OnMaintenanceInput()
{
    // The model is recalculated before anything is shown. ShowPlan is not needed, as neither
    // weight nor activity enters the plan's averages.
    m_plan.MaintenanceInputChanged();
    ShowMaintenance();
    ShowProjection();
}
