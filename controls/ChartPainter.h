#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

// What a chart shows. Points are indexed 0..count-1; a text or unit missing for a point is empty.
enum class ChartKind
{
    Pie, // shares of the sum of the values, with a legend of names, amounts and percentages
    Bar, // one horizontal bar per point, its amount written on it, under a value axis
};

struct CChartData
{
    ChartKind kind = ChartKind::Pie;
    QString title;
    std::vector<double> values;
    QStringList legendTexts;
    QStringList labelTexts;
    // Written after a point's amount ("72 gm"); a pie shows the amount column only for points with a unit.
    QStringList units;
    // Bars only: when given, point i's bar is its value as a percentage of reference i (a reference not
    // above 0 gives an empty bar) on an axis of percentages with a dashed line at 100.
    std::vector<double> references;
    QString axisCaption;
    // Shown instead of a pie when no value is above 0, or when nothingRecorded is set (values that are
    // shares of nothing).
    QString emptyText;
    bool nothingRecorded = false;
};

// How to draw: black and white with hatching instead of colours, and the font family (its size is taken
// from the rectangle, so the drawing keeps its proportions at any size and resolution).
struct CChartLook
{
    bool bMonochrome = false;
    QFont font;
};

// Draws data into rect with p, within rect only. A pure function of its arguments: the screen, the printer
// and a PDF get the same picture. Never divides by zero; texts that do not fit are elided.
void PaintChart(QPainter& p, const QRectF& rect, const CChartData& data, const CChartLook& look);

// The colour of point i (a palette that stays apart for colour-blind readers) and its hatching style.
QColor ChartPointColor(int i);

// Which tick texts an axis shows, each drawn in boxes[k] (left to right), so that no two come closer than
// spacing: first tick kept (the one that must be read, -1 for none), then both ends, then the others from
// the left, each where it keeps clear of those already shown.
std::vector<bool> TicksShown(const std::vector<QRectF>& boxes, qreal spacing, int kept);
