/*
 * Holds a chart's data and look and passes both to PaintChart(), for the screen as well as for a
 * printed page. Values, legends and labels are each filled in order through a counter of their
 * own, up to the number of points. SetNumPoints() sets that limit and rewinds all three counters,
 * so it belongs before the Add calls.
 */
#include "controls/ChartControl.h"

#include "core/StringTable.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace {

// Pads with empty strings up to i: setting index 2 in a list of one adds two entries first.
void SetAt(QStringList& list, int i, const QString& text)
{
    while (list.size() <= i)
        list << QString();
    list[i] = text;
}

} // namespace

CChartControl::CChartControl(QWidget* parent, ChartKind kind, int numPoints) : QWidget(parent)
{
    m_data.kind = kind;
    m_data.emptyText = QString::fromStdString(LoadString(IDS_GRAPH_NO_FOODS).value_or(std::string()));
    m_look.font = font();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the chart is taken to be in colour.
    m_look.bMonochrome = screen != nullptr && screen->depth() == 1;
    SetNumPoints(numPoints);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CChartControl::SetGraphTitle(const QString& title)
{
    m_data.title = title;
    update();
}

// Legends, labels and their counters stay, so new values can be added under the same captions.
void CChartControl::DataReset()
{
    std::fill(m_data.values.begin(), m_data.values.end(), 0.0);
    m_nNextValue = 0;
    update();
}

void CChartControl::SetNumPoints(int numPoints)
{
    // A negative count becomes 0, and the Add calls then ignore whatever they are given.
    const int n = std::clamp(numPoints, 0, MAX_POINTS);
    // Existing values are kept and new points start at 0; the text lists are only shortened here
    // and grow as texts are added.
    m_data.values.resize(static_cast<std::size_t>(n), 0.0);
    if (m_data.legendTexts.size() > n)
        m_data.legendTexts.resize(n);
    if (m_data.labelTexts.size() > n)
        m_data.labelTexts.resize(n);
    m_nNextValue = m_nNextLegend = m_nNextLabel = 0;
    update();
}

void CChartControl::AddLegendText(const QString& text)
{
    if (m_nNextLegend >= static_cast<int>(m_data.values.size()))
        return;
    SetAt(m_data.legendTexts, m_nNextLegend++, text);
    update();
}

void CChartControl::AddLabelText(const QString& text)
{
    if (m_nNextLabel >= static_cast<int>(m_data.values.size()))
        return;
    SetAt(m_data.labelTexts, m_nNextLabel++, text);
    update();
}

// Values beyond the number of points are dropped without notice.
void CChartControl::AddGraphData(double value)
{
    if (m_nNextValue >= static_cast<int>(m_data.values.size()))
        return;
    m_data.values[static_cast<std::size_t>(m_nNextValue++)] = value;
    update();
}

void CChartControl::Redraw()
{
    // Paints at once, whereas update() waits for the event loop and merges requests.
    repaint();
}

// The height follows from the width alone: a page 2000 wide gives a graph 1000 high. The look is
// copied, so a grey print leaves the screen's colours as they are.
void CChartControl::PaintPage(QPainter& p, const QRect& page, bool bGrey) const
{
    // The painter's origin is the printable area's corner; the graph keeps the dialog's proportions.
    const QRectF area(0, 0, page.width(), page.width() / 2.0);
    CChartLook look = m_look;
    look.bMonochrome = m_look.bMonochrome || bGrey;
    PaintChart(p, area, m_data, look);
}

void CChartControl::SetChartKind(ChartKind kind)
{
    m_data.kind = kind;
    update();
}

void CChartControl::SetUnits(const QStringList& units)
{
    m_data.units = units;
    update();
}

void CChartControl::SetReferences(const std::vector<double>& references)
{
    m_data.references = references;
    update();
}

void CChartControl::SetAxisCaption(const QString& caption)
{
    m_data.axisCaption = caption;
    update();
}

void CChartControl::SetEmptyText(const QString& text)
{
    m_data.emptyText = text;
    update();
}

void CChartControl::SetNothingRecorded(bool bNothing)
{
    m_data.nothingRecorded = bNothing;
    update();
}

void CChartControl::SetMonochrome(bool bMonochrome)
{
    m_look.bMonochrome = bMonochrome;
    update();
}

QSize CChartControl::sizeHint() const
{
    return QSize(320, 200);
}

void CChartControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Taken anew at each painting so a changed widget font shows; PaintPage() uses the font stored
    // last.
    m_look.font = font();
    PaintChart(p, QRectF(rect()), m_data, m_look);
}

void CChartControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Sent on the press, not the release; other buttons go to the base class.
        emit Click();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}
