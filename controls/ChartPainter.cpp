#include "controls/ChartPainter.h"

#include "core/ChartScale.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int PALETTE_SIZE = 7;
constexpr QRgb PALETTE[PALETTE_SIZE] = {0x0072B2, 0xE69F00, 0x009E73, 0xCC79A7, 0x56B4E9, 0xD55E00, 0x999999};
constexpr int HATCH_STYLES = 6;
constexpr qreal MIN_TEXT_PX = 6;
constexpr double MAX_RELATIVE_TOP = 300;

QString At(const QStringList& list, int i)
{
    return i < list.size() ? list[i] : QString();
}

// A font of the look's family at a pixel size of the painter's device (whole pixels, at least 1).
QFont SizedFont(const CChartLook& look, qreal px, bool bBold)
{
    QFont f = look.font;
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
    f.setBold(bBold);
    return f;
}

// Colour for text drawn over a fill: black on light colours, white on dark ones.
QColor TextOn(const QColor& fill)
{
    const double luminance = 0.299 * fill.redF() + 0.587 * fill.greenF() + 0.114 * fill.blueF();
    return luminance > 0.55 ? Qt::black : Qt::white;
}

// Fills a shape as point i: its colour, or in black and white a white ground with that point's hatching,
// lines spaced by gap.
void FillPoint(QPainter& p, const QPainterPath& shape, int i, const CChartLook& look, qreal gap)
{
    if (!look.bMonochrome) {
        p.fillPath(shape, ChartPointColor(i));
        return;
    }
    p.fillPath(shape, Qt::white);
    p.save();
    p.setClipPath(shape, Qt::IntersectClip);
    p.setPen(QPen(Qt::black, std::max(gap * 0.16, 0.5)));
    const QRectF box = shape.boundingRect().adjusted(-gap, -gap, gap, gap);
    const qreal span = box.width() + box.height();
    const int style = i % HATCH_STYLES;
    const bool bRising = style == 0 || style == 4;
    const bool bFalling = style == 2 || style == 4;
    const bool bLevel = style == 1 || style == 5;
    const bool bUpright = style == 3 || style == 5;
    // Denser hatching for the second round of styles keeps points 6 and up apart from 0 to 5.
    const qreal step = i >= HATCH_STYLES ? gap * 0.6 : gap;
    for (qreal d = 0; d <= span; d += step) {
        if (bRising)
            p.drawLine(QPointF(box.left() + d, box.bottom()),
                       QPointF(box.left() + d - box.height(), box.top()));
        if (bFalling)
            p.drawLine(QPointF(box.left() + d - box.height(), box.bottom()),
                       QPointF(box.left() + d, box.top()));
        if (bLevel && d <= box.height())
            p.drawLine(QPointF(box.left(), box.top() + d), QPointF(box.right(), box.top() + d));
        if (bUpright && d <= box.width())
            p.drawLine(QPointF(box.left() + d, box.top()), QPointF(box.left() + d, box.bottom()));
    }
    p.restore();
}

// Draws text in box on one line, elided (at the right unless told otherwise) when it is too wide.
void DrawLine(QPainter& p, const QRectF& box, const QString& text, Qt::Alignment align,
              Qt::TextElideMode elide = Qt::ElideRight)
{
    const QFontMetricsF fm(p.font(), p.device());
    p.drawText(box, static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine),
               fm.elidedText(text, elide, box.width()));
}

// The title, centred, wrapped at spaces onto at most two lines (the rest elided); returns the height used.
qreal DrawTitle(QPainter& p, const QRectF& area, const QString& title, const CChartLook& look, qreal px)
{
    if (title.isEmpty())
        return 0;
    // A title a little too wide for one line is set a little smaller rather than broken.
    const qreal natural = QFontMetricsF(SizedFont(look, px, true), p.device()).horizontalAdvance(title);
    if (natural > area.width() && natural * 0.8 <= area.width())
        px = std::max(MIN_TEXT_PX, px * area.width() / natural * 0.98);
    p.setFont(SizedFont(look, px, true));
    const QFontMetricsF fm(p.font(), p.device());
    const QStringList words = title.split(u' ');
    QString first;
    int w = 0;
    for (; w < words.size(); ++w) {
        const QString candidate = first.isEmpty() ? words[w] : first + u' ' + words[w];
        if (!first.isEmpty() && fm.horizontalAdvance(candidate) > area.width())
            break;
        first = candidate;
    }
    QStringList lines{first};
    if (w < words.size())
        lines << words.mid(w).join(u' ');
    const qreal lineHeight = fm.height();
    p.setPen(look.bMonochrome ? Qt::black : QColor(0x20, 0x20, 0x20));
    // The second line keeps its end when it is cut: a long file name keeps the name, not the folders.
    for (int i = 0; i < lines.size(); ++i)
        DrawLine(p, QRectF(area.left(), area.top() + i * lineHeight, area.width(), lineHeight), lines[i],
                 Qt::AlignHCenter, i == 0 ? Qt::ElideRight : Qt::ElideMiddle);
    return lines.size() * lineHeight + px * 0.4;
}

QString AmountWithUnit(const CChartData& data, int i)
{
    const QString unit = At(data.units, i);
    const QString amount = QString::fromStdString(AmountText(data.values[i]));
    return unit.isEmpty() ? amount : amount + u' ' + unit;
}

void DrawEmptyPie(QPainter& p, const QRectF& circle, const QString& text, const CChartLook& look, qreal px)
{
    QPen pen(look.bMonochrome ? Qt::black : QColor(0x90, 0x90, 0x90), std::max(px * 0.1, 0.8));
    pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle);
    p.setPen(look.bMonochrome ? Qt::black : QColor(0x50, 0x50, 0x50));
    p.setFont(SizedFont(look, px, false));
    const QRectF inner = circle.adjusted(circle.width() * 0.15, 0, -circle.width() * 0.15, 0);
    const QFontMetricsF fm(p.font(), p.device());
    // Wrapped inside the circle; a very small circle gets the elided line.
    if (fm.boundingRect(inner, Qt::TextWordWrap | Qt::AlignCenter, text).height() <= inner.height())
        p.drawText(inner, Qt::TextWordWrap | Qt::AlignCenter, text);
    else
        DrawLine(p, inner, text, Qt::AlignHCenter);
}

void PaintPie(QPainter& p, const QRectF& area, const CChartData& data, const CChartLook& look, qreal px)
{
    const int n = static_cast<int>(data.values.size());
    const std::vector<int> shares = SharesOfSum(data.values);
    double sum = 0;
    for (double v : data.values)
        sum += std::isfinite(v) && v > 0 ? v : 0;
    const bool bEmpty = data.nothingRecorded || !(sum > 0);

    // The legend: a swatch, the name, the amount with its unit (when the points have units) and the share.
    bool bAmounts = false;
    for (int i = 0; i < n; ++i)
        bAmounts = bAmounts || !At(data.units, i).isEmpty();
    // Two ways to lay it out, legend beside the pie or under it; the one that shows every name whole with
    // the larger pie wins, else the one with the larger pie. Where the room is short the amounts give way
    // first, then the names are elided.
    struct CPlan
    {
        bool bSide;
        qreal textPx;
        bool bAmounts;
        qreal legendWidth;
        qreal legendHeight;
        qreal diameter;
        bool bWhole; // every name fits
    };
    auto plan = [&](bool bSide) {
        CPlan c{bSide, 0, bAmounts, 0, 0, 0, true};
        const qreal maxLegendHeight = bSide ? area.height() : area.height() * 0.5;
        const qreal tallest = std::max(MIN_TEXT_PX, std::min(px, maxLegendHeight / (std::max(n, 1) * 1.45)));
        const qreal room =
            bSide ? area.width() - std::min(area.height(), area.width() * 0.5) - 2 * px : area.width();
        // A legend a little too wide is set a little smaller, down to seven tenths of the size.
        for (qreal scale = 1.0;; scale = std::max(0.7, scale * 0.92)) {
            c.textPx = std::max(MIN_TEXT_PX, tallest * scale);
            c.bAmounts = bAmounts;
            const QFontMetricsF fm(SizedFont(look, c.textPx, false), p.device());
            const qreal gap = fm.averageCharWidth();
            qreal nameWidth = 0, amountWidth = 0;
            for (int i = 0; i < n; ++i) {
                // A pixel of slack: eliding measures a hair wider than the advance.
                nameWidth = std::max(nameWidth, fm.horizontalAdvance(At(data.legendTexts, i)) + 1);
                amountWidth = std::max(amountWidth, fm.horizontalAdvance(AmountWithUnit(data, i)));
            }
            const qreal fixed = fm.ascent() + 2 * gap + fm.horizontalAdvance(QStringLiteral("100%"));
            if (c.bAmounts && fixed + gap + amountWidth + std::min(nameWidth, gap * 8) > room)
                c.bAmounts = false;
            const qreal natural = fixed + (c.bAmounts ? gap + amountWidth : 0) + nameWidth;
            c.legendWidth = std::min(natural, room);
            c.bWhole = natural <= room;
            c.legendHeight = n * fm.height() * 1.2;
            c.diameter = bSide ? std::min(area.height(), area.width() - c.legendWidth - 2 * gap)
                               : std::min(area.width(), area.height() - c.legendHeight - gap);
            c.diameter = std::max(0.0, c.diameter);
            if (c.bWhole || scale <= 0.7 || c.textPx <= MIN_TEXT_PX)
                return c;
        }
    };
    const CPlan side = plan(true);
    const CPlan under = plan(false);
    const CPlan& chosen = side.bWhole != under.bWhole ? (side.bWhole ? side : under)
                                                      : (side.diameter >= under.diameter ? side : under);
    const bool bSide = chosen.bSide;
    bAmounts = chosen.bAmounts;
    const qreal textPx = chosen.textPx;
    const QFont textFont = SizedFont(look, textPx, false);
    const QFontMetricsF fm(textFont, p.device());
    const qreal rowHeight = fm.height() * 1.2;
    const qreal gap = fm.averageCharWidth();
    const qreal swatch = fm.ascent();
    qreal amountWidth = 0;
    const qreal shareWidth = fm.horizontalAdvance(QStringLiteral("100%"));
    for (int i = 0; i < n && bAmounts; ++i)
        amountWidth = std::max(amountWidth, fm.horizontalAdvance(AmountWithUnit(data, i)));
    const qreal fixedWidth = swatch + gap + (bAmounts ? gap + amountWidth : 0) + gap + shareWidth;
    const qreal legendWidth = chosen.legendWidth;
    const qreal legendHeight = chosen.legendHeight;
    const qreal diameter = chosen.diameter;
    QRectF pieBox, legendBox;
    if (bSide) {
        const qreal used = diameter + 2 * gap + legendWidth;
        const qreal left = area.left() + std::max(0.0, (area.width() - used) / 2);
        pieBox = QRectF(left, area.top() + (area.height() - diameter) / 2, diameter, diameter);
        legendBox = QRectF(left + diameter + 2 * gap, area.top() + (area.height() - legendHeight) / 2,
                           std::max(0.0, legendWidth), legendHeight);
    } else {
        const qreal used = diameter + gap + legendHeight;
        pieBox = QRectF(area.left() + (area.width() - diameter) / 2,
                        area.top() + std::max(0.0, (area.height() - used) / 2), diameter, diameter);
        legendBox = QRectF(area.left() + (area.width() - legendWidth) / 2, pieBox.bottom() + gap, legendWidth,
                           legendHeight);
    }

    if (bEmpty) {
        DrawEmptyPie(p, pieBox, data.emptyText, look, textPx * 1.1);
    } else {
        const QPointF centre = pieBox.center();
        const qreal radius = pieBox.width() / 2;
        const QColor edge = look.bMonochrome ? Qt::black : Qt::white;
        const qreal edgeWidth = std::max(radius * 0.012, 0.6);
        double start = 90; // degrees, from twelve o'clock, clockwise
        struct CSlice
        {
            int i;
            double mid;
            double span;
        };
        std::vector<CSlice> slices;
        for (int i = 0; i < n; ++i) {
            const double v = data.values[i];
            if (!(std::isfinite(v) && v > 0))
                continue;
            const double span = v / sum * 360.0;
            QPainterPath wedge;
            if (span >= 359.999) {
                wedge.addEllipse(pieBox);
            } else {
                wedge.moveTo(centre);
                wedge.arcTo(pieBox, start, -span);
                wedge.closeSubpath();
            }
            FillPoint(p, wedge, i, look, std::max(radius * 0.08, 2.0));
            p.setPen(QPen(edge, edgeWidth));
            p.setBrush(Qt::NoBrush);
            p.drawPath(wedge);
            slices.push_back({i, start - span / 2, span});
            start -= span;
        }
        if (look.bMonochrome) {
            p.setPen(QPen(Qt::black, edgeWidth * 1.5));
            p.drawEllipse(pieBox);
        }
        // Shares written in the slices wide enough to hold them; the legend gives every share.
        p.setFont(SizedFont(look, textPx, true));
        const QFontMetricsF bold(p.font(), p.device());
        for (const CSlice& s : slices) {
            const QString text = QString::fromStdString(PercentText(shares[s.i]));
            const QSizeF size(bold.horizontalAdvance(text) + 2, bold.height());
            const bool bWhole = s.span >= 359.999;
            const qreal at = bWhole ? 0 : radius * 0.62;
            const double angle = s.mid * std::numbers::pi / 180.0;
            const QPointF point(centre.x() + at * std::cos(angle), centre.y() - at * std::sin(angle));
            const double spanRad = s.span * std::numbers::pi / 180.0;
            const bool bFits = bWhole || (at * spanRad >= std::max(size.width(), size.height()) * 1.3 &&
                                          radius * 0.36 >= std::min(size.width(), size.height()));
            if (!bFits || size.width() > radius * 1.6)
                continue;
            const QRectF box(point.x() - size.width() / 2, point.y() - size.height() / 2, size.width(),
                             size.height());
            if (look.bMonochrome) {
                p.fillRect(box.adjusted(-1, 0, 1, 0), Qt::white);
                p.setPen(Qt::black);
            } else {
                p.setPen(TextOn(ChartPointColor(s.i)));
            }
            p.drawText(box, Qt::AlignCenter, text);
        }
    }

    // The legend rows.
    p.setFont(textFont);
    const qreal nameSpace = std::max(0.0, legendBox.width() - fixedWidth);
    for (int i = 0; i < n; ++i) {
        const qreal top = legendBox.top() + i * rowHeight;
        qreal x = legendBox.left();
        QPainterPath box;
        box.addRect(QRectF(x, top + (rowHeight - swatch) / 2, swatch, swatch));
        FillPoint(p, box, i, look, std::max(swatch / 3.5, 1.5));
        p.setPen(QPen(look.bMonochrome ? Qt::black : QColor(0x60, 0x60, 0x60), std::max(swatch * 0.06, 0.5)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(box);
        x += swatch + gap;
        p.setPen(look.bMonochrome ? Qt::black : QColor(0x20, 0x20, 0x20));
        DrawLine(p, QRectF(x, top, nameSpace, rowHeight), At(data.legendTexts, i), Qt::AlignLeft);
        x += nameSpace;
        if (bAmounts) {
            x += gap;
            DrawLine(p, QRectF(x, top, amountWidth, rowHeight), AmountWithUnit(data, i), Qt::AlignRight);
            x += amountWidth;
        }
        x += gap;
        const QString share = bEmpty ? QStringLiteral("-") : QString::fromStdString(PercentText(shares[i]));
        DrawLine(p, QRectF(x, top, shareWidth, rowHeight), share, Qt::AlignRight);
    }
}

void PaintBars(QPainter& p, const QRectF& area, const CChartData& data, const CChartLook& look, qreal px)
{
    const int n = static_cast<int>(data.values.size());
    if (n == 0)
        return;
    const bool bRelative = !data.references.empty();
    std::vector<double> lengths(n, 0.0);
    double largest = 0;
    for (int i = 0; i < n; ++i) {
        double v = std::isfinite(data.values[i]) && data.values[i] > 0 ? data.values[i] : 0;
        if (bRelative) {
            const double reference = i < static_cast<int>(data.references.size()) ? data.references[i] : 0;
            v = reference > 0 ? v / reference * 100.0 : 0;
        }
        lengths[i] = v;
        largest = std::max(largest, v);
    }
    // Against recommended amounts the axis ends at the least round top from 100% up to 300%: one nutrient
    // at fifty times its amount must not flatten the others. Longer bars run to the end, broken.
    const CAxisSteps axis =
        ScaleAxis(bRelative ? std::clamp(largest, 100.0, MAX_RELATIVE_TOP) : largest, bRelative ? 4 : 5);
    const double top = static_cast<double>(axis.Top());
    auto tickText = [&](int k) {
        return QString::fromStdString(WholeNumberText(axis.step * k)) + (bRelative ? "%" : "");
    };

    // Bottom up: the caption, the tick texts; the rows share what is left.
    const QFont smallFont = SizedFont(look, std::max(MIN_TEXT_PX, px * 0.85), false);
    const QFontMetricsF small(smallFont, p.device());
    qreal bottom = area.bottom();
    QRectF captionBox;
    if (!data.axisCaption.isEmpty()) {
        captionBox = QRectF(area.left(), bottom - small.height(), area.width(), small.height());
        bottom = captionBox.top();
    }
    const QRectF tickBox(area.left(), bottom - small.height(), area.width(), small.height());
    const qreal rowsBottom = tickBox.top() - small.height() * 0.2;
    const qreal rowHeight = std::max(0.0, (rowsBottom - area.top()) / n);

    // Tall rows put each name over its bar; short ones put it at the bar's left, so the bar stays tall
    // enough to carry its amount.
    const bool bStacked = rowHeight >= QFontMetricsF(SizedFont(look, px, false), p.device()).height() * 2.4;
    const qreal textPx = std::max(MIN_TEXT_PX, std::min(px, rowHeight / (bStacked ? 2.5 : 1.5)));
    const QFont textFont = SizedFont(look, textPx, false);
    const QFontMetricsF fm(textFont, p.device());
    const qreal pad = fm.averageCharWidth() * 0.5;
    auto labelOf = [&](int i) {
        return At(data.labelTexts, i).isEmpty() ? At(data.legendTexts, i) : At(data.labelTexts, i);
    };
    qreal labelWidth = 0;
    if (!bStacked) {
        for (int i = 0; i < n; ++i)
            labelWidth = std::max(labelWidth, fm.horizontalAdvance(labelOf(i)));
        labelWidth = std::min(labelWidth + 2 * pad, area.width() * 0.5);
    }
    const qreal labelHeight = bStacked ? fm.height() : 0;
    const qreal barHeight =
        std::max(0.0, bStacked ? std::min(rowHeight - labelHeight - rowHeight * 0.08, fm.height() * 1.6)
                               : std::min(rowHeight * 0.86, fm.height() * 1.6));
    // The widest tick text keeps clear of the edges.
    const qreal tickHalf = small.horizontalAdvance(tickText(axis.count)) / 2;
    const qreal plotLeft = area.left() + std::max(labelWidth, std::min(tickHalf, area.width() * 0.1));
    const qreal plotWidth = std::max(0.0, area.right() - tickHalf - plotLeft);
    auto xOf = [&](double v) { return plotLeft + (top > 0 ? v / top : 0) * plotWidth; };

    // Grid lines, and the tick texts that keep apart: against recommended amounts the 100% tick (the
    // dashed line) first, then the ends, then the others from the left.
    p.setFont(smallFont);
    std::vector<QRectF> tickBoxes;
    int targetTick = -1;
    for (int k = 0; k <= axis.count; ++k) {
        const qreal x = xOf(static_cast<double>(axis.step * k));
        const qreal w = small.horizontalAdvance(tickText(k));
        tickBoxes.emplace_back(x - w / 2 - 1, tickBox.top(), w + 2, tickBox.height());
        if (bRelative && axis.step * k == 100)
            targetTick = k;
    }
    const std::vector<bool> shownTicks = TicksShown(tickBoxes, small.averageCharWidth() * 0.5, targetTick);
    for (int k = 0; k <= axis.count; ++k) {
        const qreal x = xOf(static_cast<double>(axis.step * k));
        QPen grid(look.bMonochrome ? QColor(Qt::black) : QColor(0xC8, 0xC8, 0xC8), 0);
        if (k > 0)
            grid.setStyle(Qt::DotLine);
        p.setPen(grid);
        p.drawLine(QPointF(x, area.top()), QPointF(x, rowsBottom));
        if (!shownTicks[k])
            continue;
        p.setPen(look.bMonochrome ? Qt::black : QColor(0x40, 0x40, 0x40));
        p.drawText(tickBoxes[k], Qt::AlignCenter, tickText(k));
    }
    if (!captionBox.isEmpty()) {
        p.setPen(look.bMonochrome ? Qt::black : QColor(0x40, 0x40, 0x40));
        DrawLine(p, captionBox, data.axisCaption, Qt::AlignHCenter);
    }

    const QColor ink = look.bMonochrome ? QColor(Qt::black) : QColor(0x20, 0x20, 0x20);
    struct CRow
    {
        QRectF bar;
        qreal rowTop;
        bool bBroken;
    };
    std::vector<CRow> rows;
    for (int i = 0; i < n; ++i) {
        const qreal rowTop = area.top() + i * rowHeight;
        const qreal barTop =
            bStacked ? rowTop + labelHeight + rowHeight * 0.04 : rowTop + (rowHeight - barHeight) / 2;
        rows.push_back(
            {QRectF(plotLeft, barTop, std::max(0.0, xOf(std::min(lengths[i], top)) - plotLeft), barHeight),
             rowTop, lengths[i] > top});
    }
    // The bars, then the texts, then the line at 100% over the bars but not through a text.
    for (int i = 0; i < n; ++i) {
        const QRectF& bar = rows[i].bar;
        if (bar.width() <= 0)
            continue;
        QPainterPath shape;
        shape.addRect(bar);
        FillPoint(p, shape, i, look, std::max(barHeight / 3.5, 1.5));
        p.setPen(QPen(look.bMonochrome ? Qt::black : ChartPointColor(i).darker(130), 0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
        if (rows[i].bBroken && bar.width() > barHeight * 2) {
            // Two slanted cuts a little before the end say the bar goes on beyond the axis.
            const qreal cut = bar.right() - barHeight * 0.9;
            const qreal slant = barHeight * 0.3;
            p.setPen(QPen(look.bMonochrome ? QColor(Qt::black) : QColor(Qt::white),
                          std::max(barHeight * 0.12, 1.0)));
            for (qreal dx : {0.0, barHeight * 0.3})
                p.drawLine(QPointF(cut + dx + slant, bar.top() - 1),
                           QPointF(cut + dx - slant, bar.bottom() + 1));
        }
    }
    // The texts, each kept in textBoxes (its width, one line high) so that the line at 100% goes round them.
    std::vector<QRectF> textBoxes;
    auto keepText = [&](qreal left, qreal width, const QRectF& band) {
        textBoxes.emplace_back(left, band.center().y() - fm.height() / 2, width, fm.height());
    };
    p.setFont(textFont);
    for (int i = 0; i < n; ++i) {
        const QRectF& bar = rows[i].bar;
        const qreal rowTop = rows[i].rowTop;
        const QString amount = AmountWithUnit(data, i);
        const qreal amountWidth = fm.horizontalAdvance(amount);
        // The amount goes in the bar's end, else just after it; when the bar is too thin for a line of text
        // it goes at the right of the name line.
        const qreal room = rows[i].bBroken ? bar.width() - barHeight * 1.4 : bar.width();
        const bool bTall = barHeight >= fm.height() * 0.95;
        const bool bInside = bTall && amountWidth + 2 * pad <= room;
        const bool bAfter = !bInside && bTall && bar.right() + pad + amountWidth <= plotLeft + plotWidth;
        p.setPen(ink);
        if (bStacked) {
            const qreal nameRoom =
                std::max(0.0, bInside || bAfter ? plotWidth : plotWidth - amountWidth - pad);
            DrawLine(p, QRectF(plotLeft, rowTop, nameRoom, labelHeight), labelOf(i), Qt::AlignLeft);
            textBoxes.emplace_back(plotLeft, rowTop,
                                   std::min(fm.horizontalAdvance(labelOf(i)), nameRoom) + pad, labelHeight);
        } else {
            DrawLine(p, QRectF(area.left(), rowTop, std::max(0.0, labelWidth - pad), rowHeight), labelOf(i),
                     Qt::AlignLeft);
        }
        if (bInside) {
            const QRectF box(bar.left() + room - pad - amountWidth, bar.top(), amountWidth, bar.height());
            if (look.bMonochrome) {
                p.fillRect(box.adjusted(-pad / 2, 1, pad / 2, -1), Qt::white);
                p.setPen(Qt::black);
            } else {
                p.setPen(TextOn(ChartPointColor(i)));
            }
            p.drawText(box, Qt::AlignCenter, amount);
            keepText(box.left() - pad / 2, box.width() + pad, box);
        } else if (bAfter) {
            // On white, so the grid does not run through it.
            const QRectF box(bar.right() + pad, bar.top(), amountWidth, bar.height());
            p.fillRect(box.adjusted(-pad / 2, 0, pad / 2, 0), Qt::white);
            p.drawText(box, Qt::AlignCenter, amount);
            keepText(box.left() - pad / 2, box.width() + pad, box);
        } else {
            const QRectF line = bStacked ? QRectF(plotLeft, rowTop, plotWidth, labelHeight)
                                         : QRectF(plotLeft, bar.top(), plotWidth, barHeight);
            DrawLine(p, line, amount, Qt::AlignRight);
            const qreal w = std::min(amountWidth, plotWidth);
            keepText(line.right() - w - pad / 2, w + pad, line);
        }
    }
    if (bRelative && top > 0) {
        QPainterPath clear;
        clear.addRect(area);
        for (const QRectF& box : textBoxes) {
            QPainterPath text;
            text.addRect(box);
            clear = clear.subtracted(text);
        }
        p.save();
        p.setClipPath(clear, Qt::IntersectClip);
        QPen line(look.bMonochrome ? QColor(Qt::black) : QColor(0x30, 0x30, 0x30), std::max(px * 0.12, 1.0));
        line.setStyle(Qt::DashLine);
        p.setPen(line);
        p.drawLine(QPointF(xOf(100), area.top()), QPointF(xOf(100), rowsBottom));
        p.restore();
    }
}

} // namespace

std::vector<bool> TicksShown(const std::vector<QRectF>& boxes, qreal spacing, int kept)
{
    const int n = static_cast<int>(boxes.size());
    std::vector<bool> shown(n, false);
    auto clear = [&](int k) {
        for (int j = 0; j < n; ++j) {
            if (shown[j] && boxes[k].left() < boxes[j].right() + spacing &&
                boxes[j].left() < boxes[k].right() + spacing)
                return false;
        }
        return true;
    };
    std::vector<int> order;
    if (kept >= 0 && kept < n)
        order.push_back(kept);
    order.push_back(0);
    order.push_back(n - 1);
    for (int k = 1; k < n - 1; ++k)
        order.push_back(k);
    for (const int k : order) {
        if (k >= 0 && k < n && !shown[k] && clear(k))
            shown[k] = true;
    }
    return shown;
}

QColor ChartPointColor(int i)
{
    return QColor(PALETTE[((i % PALETTE_SIZE) + PALETTE_SIZE) % PALETTE_SIZE]);
}

void PaintChart(QPainter& p, const QRectF& rect, const CChartData& data, const CChartLook& look)
{
    if (!(rect.width() > 2 && rect.height() > 2))
        return;
    p.save();
    p.setClipRect(rect, Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.fillRect(rect, Qt::white);
    // Every measure follows the rectangle: the text size is a share of its smaller side.
    const qreal side = std::min(rect.width(), rect.height());
    const qreal margin = std::max(2.0, side * 0.04);
    const QRectF inner = rect.adjusted(margin, margin, -margin, -margin);
    const qreal px = std::clamp(side / 17.0, MIN_TEXT_PX, 400.0);
    const qreal titleHeight = DrawTitle(p, inner, data.title, look, std::max(MIN_TEXT_PX, px * 1.15));
    const QRectF body(inner.left(), inner.top() + titleHeight, inner.width(),
                      std::max(0.0, inner.height() - titleHeight));
    if (data.kind == ChartKind::Pie)
        PaintPie(p, body, data, look, px);
    else
        PaintBars(p, body, data, look, px);
    p.restore();
}
