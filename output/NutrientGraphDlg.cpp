/*
 * Draws how one nutrient's amount divides over the day's meals and lets the user switch nutrient
 * or print the chart. The constructor makes the controls; OnInitDialog then fills the list and
 * sends the first title, legend and amounts. From there each change in the list goes through
 * OnSelChange, which clears the chart and has SendGraphData fill it again. The title, amounts,
 * units, print-out and stored setting all follow m_nNutrient.
 */
#include "output/NutrientGraphDlg.h"

#include "controls/ChartControl.h"
#include "controls/HelpTopic.h"
#include "controls/MessageBox.h"
#include "controls/PrintService.h"
#include "controls/SettingsNotKept.h"
#include "core/ProfileFile.h"
#include "core/SettingsKeys.h"
#include "core/StringTable.h"

#include <QComboBox>
#include <QPushButton>

namespace {

QString Text(unsigned id)
{
    // An id without a string gives empty text, not a failure.
    return QString::fromStdString(LoadString(id).value_or(std::string()));
}

using K = DlgItemKind;

// Template 118, in tab order.
const CDlgItem NUTRIENT_GRAPH_ITEMS[] = {
    {CNutrientGraphDlg::IDC_GRAPH, K::Graph, "IDC_GRAPH", 20, 11, 222, 111},
    {CNutrientGraphDlg::IDC_NUTRIENT, K::DropDownList, "", 20, 131, 103, 58},
    {CNutrientGraphDlg::IDC_PRINT, K::PushButton, "Print", 153, 130, 35, 14},
    {IDOK, K::DefPushButton, "OK", 207, 130, 35, 14},
};
const CDlgTemplate NUTRIENT_GRAPH_TEMPLATE{"Chartoria", 263, 152, NUTRIENT_GRAPH_ITEMS};

} // namespace

CNutrientGraphDlg::CNutrientGraphDlg(const CDayTotals& totals, QWidget* parent)
    : CTemplateDialog(NUTRIENT_GRAPH_TEMPLATE, parent), m_totals(totals)
{
    SetHelpTopic(this, "view-nutrient");
    // The pointers fetched here belong to the dialog's controls and are used by all later steps.
    m_graph = Graph(IDC_GRAPH);
    m_graph->SetNumPoints(MEAL_COUNT);
    m_cbNutrient = ComboBox(IDC_NUTRIENT);
    m_cbNutrient->setObjectName(QStringLiteral("IDC_NUTRIENT"));
    m_btnPrint = qobject_cast<QPushButton*>(Button(IDC_PRINT));
    m_btnOk = qobject_cast<QPushButton*>(Button(IDOK));
    connect(m_btnPrint, &QPushButton::clicked, this, &CNutrientGraphDlg::OnPrint);
}

QString CNutrientGraphDlg::GraphTitle(int nutrient)
{
    // The name ids run in nutrient order from IDS_NUTRIENT_NAME, so nutrient 3 has the id
    // IDS_NUTRIENT_NAME + 3.
    return Text(IDS_NUTRIENT_NAME + nutrient) + QStringLiteral(" Percentage from Each Meal");
}

void CNutrientGraphDlg::OnInitDialog()
{
    CTemplateDialog::OnInitDialog(); // centred over the owner
    // Items go in by nutrient number, so a list index can be used as the nutrient without a
    // lookup.
    for (int n = 0; n < NUTRIENT_COUNT; ++n)
        m_cbNutrient->addItem(Text(IDS_NUTRIENT_NAME + n));
    int stored = AppProfile().GetProfileInt(SECTION_NUTRIENT_GRAPH, KEY_NUTRIENT, DEFAULT_GRAPH_NUTRIENT);
    // The number indexes m_lAmount and offsets string ids, so -1 or NUTRIENT_COUNT must not get
    // through.
    if (stored < 0 || stored >= NUTRIENT_COUNT)
        stored = DEFAULT_GRAPH_NUTRIENT; // a hand-edited value
    m_nNutrient = static_cast<std::int16_t>(stored);
    m_nOpened = m_nNutrient;
    m_cbNutrient->setCurrentIndex(m_nNutrient);

    m_graph->SetGraphTitle(GraphTitle(m_nNutrient));
    m_graph->DataReset();
    for (int m = 0; m < MEAL_COUNT; ++m)
        m_graph->AddLegendText(Text(IDS_MEAL_NAME + m));
    SendGraphData();
    // Connected last: filling the list and selecting the stored entry change the index too, and
    // would otherwise run OnSelChange during the set-up.
    connect(m_cbNutrient, &QComboBox::currentIndexChanged, this, &CNutrientGraphDlg::OnSelChange);
}

void CNutrientGraphDlg::OnSelChange()
{
    // The old amounts go first, because SendGraphData adds one value per meal to what the chart
    // holds.
    m_graph->DataReset();
    // A list with no selection has index -1, which becomes nutrient 0.
    m_nNutrient = static_cast<std::int16_t>(std::max(0, m_cbNutrient->currentIndex()));
    m_graph->SetGraphTitle(GraphTitle(m_nNutrient));
    SendGraphData();
    m_graph->Redraw();
}

void CNutrientGraphDlg::SendGraphData()
{
    // Each meal's full 32-bit amount: a double holds every one exactly.
    for (int m = 0; m < MEAL_COUNT; ++m)
        m_graph->AddGraphData(static_cast<double>(m_totals.m_mealTotal[m].m_lAmount[m_nNutrient]));
    m_graph->SetUnits(QStringList(MEAL_COUNT, Text(IDS_NUTRIENT_SHORT_UNIT + m_nNutrient)));
    // A day with foods that have none of this nutrient is not a day without foods.
    m_graph->SetEmptyText(
        Text(m_totals.m_dayTotal == CNutrients() ? IDS_GRAPH_NO_FOODS : IDS_GRAPH_NONE_IN_FOODS));
}

void CNutrientGraphDlg::OnPrint()
{
    // Without a print service the click does nothing here.
    if (IPrintService* service = PrintService(this))
        service->PrintGraph(*m_graph, GraphTitle(m_nNutrient), this);
}

void CNutrientGraphDlg::OnOK()
{
    // The result is kept until the dialog has closed, so the message appears over the owner. A
    // failed write does not keep the dialog open.
    const bool bKept = AppProfile().WriteProfileInt(SECTION_NUTRIENT_GRAPH, KEY_NUTRIENT, m_nNutrient);
    CTemplateDialog::OnOK();
    if (!bKept) {
        TellSettingsNotKept(parentWidget(), QStringLiteral("Your choice of nutrient"),
                            QStringLiteral("Next time the graph opens with %1 again.")
                                .arg(Text(IDS_NUTRIENT_NAME + m_nOpened)));
    }
}
