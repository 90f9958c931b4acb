#pragma once

#include "controls/ChartPainter.h"

#include <QWidget>

// The program's graph control: a pie of shares or a bar chart of amounts, painted by PaintChart. Its data
// is filled as the dialogs hand it over: a title, a reset of the values, then points in order, each kind of
// assignment going to the next point from the first. Every change is shown at the next paint.
class CChartControl : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MAX_POINTS = 64;

    // Starts with kind, numPoints points of 0 (clamped to 0..MAX_POINTS) and no texts.
    explicit CChartControl(QWidget* parent = nullptr, ChartKind kind = ChartKind::Pie, int numPoints = 6);

    void SetGraphTitle(const QString& title);
    // Sets every value to 0; the next AddGraphData fills the first point again. Texts stay.
    void DataReset();
    // The number of points, clamped to 0..MAX_POINTS; values and texts beyond it are dropped, new points
    // are 0 without texts. Every assignment starts again from the first point.
    void SetNumPoints(int numPoints);
    // Each call fills the next point's legend text, label text or value; calls beyond the last point are
    // ignored. Values are doubles, so every 32-bit amount arrives exactly.
    void AddLegendText(const QString& text);
    void AddLabelText(const QString& text);
    void AddGraphData(double value);
    // Paints the data now.
    void Redraw();
    // Draws the graph on the upper half of a page with an open painter, for a page whose printable area is
    // page (device pixels), in black and white when bGrey. The print module prints it so.
    void PaintPage(QPainter& p, const QRect& page, bool bGrey) const;

    void SetChartKind(ChartKind kind);
    // Units written after each point's amount, in point order.
    void SetUnits(const QStringList& units);
    // Bars as percentages of these amounts, in point order (empty: bars of the plain amounts).
    void SetReferences(const std::vector<double>& references);
    void SetAxisCaption(const QString& caption);
    // The text of the empty picture (the program's "no foods" text until set).
    void SetEmptyText(const QString& text);
    // The values are shares of nothing (a day without calories): the empty picture whatever they are.
    void SetNothingRecorded(bool bNothing);
    // Black and white with hatching; starts on when the screen has one bit per pixel.
    void SetMonochrome(bool bMonochrome);

    const CChartData& GetData() const { return m_data; }
    bool IsMonochrome() const { return m_look.bMonochrome; }

    QSize sizeHint() const override;

signals:
    // The left mouse button was pressed on the graph.
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CChartData m_data;
    CChartLook m_look;
    int m_nNextValue = 0;
    int m_nNextLegend = 0;
    int m_nNextLabel = 0;
};
