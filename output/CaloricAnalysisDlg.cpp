#include "output/CaloricAnalysisDlg.h"

#include "controls/ChartControl.h"
#include "controls/HelpTopic.h"
#include "core/Day.h"
#include "core/FileError.h"
#include "core/NumberText.h"
#include "core/StringTable.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>

std::string g_strGraphDayName;

namespace {

constexpr int BORDER = 1; // the thin border, pixels
constexpr int NUTRIENT_POINTS = 6;
constexpr int CALORIE_POINTS = 3;

QString Text(unsigned id)
{
    return QString::fromStdString(LoadString(id).value_or(std::string()));
}

using K = DlgItemKind;

// Template 120: no caption, the two graphs side by side.
const CDlgItem CALORIC_ANALYSIS_ITEMS[] = {
    {CCaloricAnalysisDlg::IDC_GRAPHDAYINFO, K::Graph, "IDC_GRAPHDAYINFO", 0, 0, 111, 117},
    {CCaloricAnalysisDlg::IDC_GRAPHFATPERCENT, K::Graph, "IDC_GRAPHFATPERCENT", 120, 0, 111, 117},
};
const CDlgTemplate CALORIC_ANALYSIS_TEMPLATE{"", 231, 117, CALORIC_ANALYSIS_ITEMS};

} // namespace

CCaloricAnalysisDlg::CCaloricAnalysisDlg(const std::optional<CNutrients>& viewTotal, QWidget* parent)
    : CTemplateDialog(CALORIC_ANALYSIS_TEMPLATE, parent), m_viewTotal(viewTotal)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    SetHelpTopic(this, "view-caloric");
    // The thin border goes round the template's area.
    setFixedSize(size() + QSize(2 * BORDER, 2 * BORDER));
    m_graphDayInfo = Graph(IDC_GRAPHDAYINFO);
    m_graphFatPercent = Graph(IDC_GRAPHFATPERCENT);
    for (CChartControl* graph : {m_graphDayInfo, m_graphFatPercent}) {
        graph->move(graph->pos() + QPoint(BORDER, BORDER));
        connect(graph, &CChartControl::Click, this, &QDialog::reject);
    }
    // The two graphs as the dialog's resource presets them: six bars under their names, and a pie of three
    // shares with its legend, which shows its values as they arrive.
    m_graphDayInfo->SetChartKind(ChartKind::Bar);
    m_graphFatPercent->SetNumPoints(CALORIE_POINTS);
    for (int n = nutProtein; n <= nutFat; ++n)
        m_graphFatPercent->AddLegendText(Text(IDS_NUTRIENT_NAME + n));
}

CNutrients CCaloricAnalysisDlg::DayTotalOf(const std::string& path)
{
    try {
        return CDay::LoadDayTotal(path);
    } catch (const CFileError&) {
        return CNutrients(); // a damaged day shows as a day of nothing, as a missing one does
    }
}

void CCaloricAnalysisDlg::OnInitDialog()
{
    if (m_viewTotal) {
        m_totals = *m_viewTotal;
        g_strGraphDayName = "current day";
    } else {
        m_totals = DayTotalOf(g_strGraphDayName);
    }

    m_graphDayInfo->SetGraphTitle(QStringLiteral("Nutrients from ") +
                                  QString::fromStdString(g_strGraphDayName));
    m_graphDayInfo->SetNumPoints(NUTRIENT_POINTS);
    for (int n = nutProtein; n <= nutIron; ++n)
        m_graphDayInfo->AddLabelText(Text(IDS_NUTRIENT_NAME + n));
    for (int n = nutProtein; n <= nutIron; ++n)
        m_graphDayInfo->AddGraphData(static_cast<double>(m_totals.m_lAmount[n]));
    // The amounts are in different units: each bar is its share of the mother's recommended amount.
    const CNutrients recommended = LoadRecommended();
    std::vector<double> references;
    QStringList units;
    for (int n = nutProtein; n <= nutIron; ++n) {
        references.push_back(static_cast<double>(recommended.m_lAmount[n]));
        units << Text(IDS_NUTRIENT_SHORT_UNIT + n);
    }
    m_graphDayInfo->SetReferences(references);
    m_graphDayInfo->SetUnits(units);
    m_graphDayInfo->SetAxisCaption(Text(IDS_GRAPH_OF_RECOMMENDED));
    m_graphDayInfo->Redraw();

    m_graphFatPercent->SetGraphTitle(QString::fromStdString(LongToText(m_totals.m_lAmount[nutEnergy])) +
                                     QStringLiteral(" calories"));
    m_graphFatPercent->AddGraphData(m_totals.ProteinPercent());
    m_graphFatPercent->AddGraphData(m_totals.CarbohydratePercent());
    m_graphFatPercent->AddGraphData(m_totals.FatPercent());
    // A day without protein, carbohydrate or fat has no calories to share, whatever the three percentages
    // say (they give carbohydrate 100 then).
    m_graphFatPercent->SetNothingRecorded(m_totals.m_lAmount[nutProtein] <= 0 &&
                                          m_totals.m_lAmount[nutCarbohydrate] <= 0 &&
                                          m_totals.m_lAmount[nutFat] <= 0);
}

void CCaloricAnalysisDlg::showEvent(QShowEvent* event)
{
    // Not centred: at the top left of the owner's inside, below its menu bar.
    if (QWidget* owner = parentWidget()) {
        QPoint origin(0, 0);
        if (const QMenuBar* menu = owner->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
            menu != nullptr && menu->isVisible())
            origin.setY(menu->geometry().bottom() + 1);
        move(owner->mapToGlobal(origin));
    }
    QDialog::showEvent(event);
}

void CCaloricAnalysisDlg::keyPressEvent(QKeyEvent* event)
{
    // Any key closes it; a modifier alone is not yet a key.
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        QDialog::keyPressEvent(event);
        return;
    default:
        event->accept();
        reject();
    }
}

void CCaloricAnalysisDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CCaloricAnalysisDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(Qt::black, 0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
