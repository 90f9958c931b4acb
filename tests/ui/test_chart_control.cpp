// The graph control: how points are filled, and what the drawing does with awkward data, checked on pixels.
#include "controls/ChartControl.h"
#include "controls/ChartPainter.h"
#include "print_module.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QStringList MEALS{"BREAKFAST",         "SNACK - Morning", "LUNCH",
                        "SNACK - Afternoon", "DINNER",          "SNACK - Evening"};

CChartData PieOf(std::vector<double> values)
{
    CChartData data;
    data.title = "Energy Percentage from Each Meal";
    data.values = std::move(values);
    data.legendTexts = MEALS.mid(0, static_cast<int>(data.values.size()));
    data.units = QStringList(static_cast<int>(data.values.size()), "kcal");
    data.emptyText = "No foods recorded";
    return data;
}

CChartData BarsOf(std::vector<double> values, std::vector<double> references)
{
    CChartData data;
    data.kind = ChartKind::Bar;
    data.title = "Nutrients from current day";
    data.values = std::move(values);
    data.labelTexts = QStringList{"Protein", "Carbohydrate", "Total Fat", "Vitamin A", "Calcium", "Iron"};
    data.units = QStringList{"gm", "gm", "gm", "r.e.", "mg", "mg"};
    data.references = std::move(references);
    data.axisCaption = "% of recommended daily amount";
    return data;
}

// The chart drawn at rect inside a transparent image that leaves a border of 16 pixels round it.
QImage Draw(const CChartData& data, QSize size, bool bMonochrome = false)
{
    QImage image(size + QSize(32, 32), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    CChartLook look;
    look.bMonochrome = bMonochrome;
    look.font = QApplication::font();
    PaintChart(p, QRectF(QPointF(16, 16), QSizeF(size)), data, look);
    p.end();
    return image;
}

int CountColor(const QImage& image, const QColor& color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == color;
    return n;
}

// Left and right columns of the pixels of exactly color, {-1, -1} when there are none.
std::pair<int, int> ColumnsOf(const QImage& image, const QColor& color)
{
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST(ChartControl, PointsFillInOrderFromTheFirst)
{
    CChartControl chart(nullptr, ChartKind::Pie, 6);
    for (const QString& meal : MEALS)
        chart.AddLegendText(meal);
    chart.AddLegendText("seventh"); // beyond the last point
    for (double v : {1.0, 2.0, 3.0, 40000.0, 5.0, 2147483647.0, 99.0})
        chart.AddGraphData(v);
    EXPECT_EQ(chart.GetData().values, (std::vector<double>{1, 2, 3, 40000, 5, 2147483647}));
    EXPECT_EQ(chart.GetData().legendTexts, MEALS);

    // A reset empties the values only; the next value goes to the first point again.
    chart.DataReset();
    chart.AddGraphData(7.0);
    EXPECT_EQ(chart.GetData().values, (std::vector<double>{7, 0, 0, 0, 0, 0}));
    EXPECT_EQ(chart.GetData().legendTexts, MEALS);

    // Fewer points drop what lies beyond; labels start at the first point.
    chart.SetNumPoints(3);
    chart.AddLabelText("Protein");
    EXPECT_EQ(chart.GetData().values, (std::vector<double>{7, 0, 0}));
    EXPECT_EQ(chart.GetData().legendTexts, MEALS.mid(0, 3));
    EXPECT_EQ(chart.GetData().labelTexts, QStringList{"Protein"});
    chart.SetNumPoints(-5);
    EXPECT_TRUE(chart.GetData().values.empty());
    chart.AddGraphData(1.0);
    chart.SetNumPoints(1000);
    EXPECT_EQ(chart.GetData().values.size(), std::size_t{CChartControl::MAX_POINTS});
}

TEST(ChartControl, DrawingStaysInsideItsRectangle)
{
    const QString longName = QString(200, u'W');
    CChartData longNames = PieOf({1, 2, 3, 4, 5, 6});
    longNames.legendTexts = QStringList(6, longName);
    longNames.title = longName + " " + longName + " " + longName;
    CChartData longBars = BarsOf({1, 2, 3, 4, 5, 6}, {});
    longBars.labelTexts = QStringList(6, longName);
    struct Case
    {
        const char* name;
        CChartData data;
        QSize size;
    };
    const Case cases[] = {
        {"tiny pie", PieOf({1, 2, 3, 4, 5, 6}), {3, 3}},
        {"small pie", PieOf({1, 2, 3, 4, 5, 6}), {40, 20}},
        {"long names", longNames, {120, 60}},
        {"long names, tall", longNames, {60, 300}},
        {"huge amounts", PieOf({2147483647, 2147483647, 40000, 0, 1, 2147483647}), {300, 150}},
        {"all zero", PieOf({0, 0, 0, 0, 0, 0}), {300, 150}},
        {"one meal", PieOf({0, 0, 0, 0, 250, 0}), {200, 200}},
        {"no points", PieOf({}), {200, 100}},
        {"bars", BarsOf({72, 260, 68, 41000, 1150, 14}, {60, 300, 73, 800, 1200, 30}), {166, 190}},
        {"bars, zero references", BarsOf({72, 260, 68, 41000, 1150, 14}, {0, 0, 0, 0, 0, 0}), {166, 190}},
        {"bars, huge", BarsOf({2147483647, 0, 1, 2147483647, 5, 6}, {}), {166, 190}},
        {"bars, long labels", longBars, {50, 400}},
        {"bars, flat", BarsOf({1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 1}), {400, 12}},
    };
    for (const Case& c : cases) {
        for (bool bMonochrome : {false, true}) {
            const QImage image = Draw(c.data, c.size, bMonochrome);
            const QRect inside(QPoint(16, 16), c.size);
            int outside = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    outside += !inside.contains(x, y) && image.pixelColor(x, y).alpha() != 0;
            EXPECT_EQ(outside, 0) << c.name << (bMonochrome ? ", monochrome" : "");
        }
    }
}

TEST(ChartControl, LongNamesGiveWayToTheAmounts)
{
    // Three pictures: long names of one letter, of another letter, and the first names with other units of
    // the same width. No pixel may change both with the names and with the amounts: a name running into an
    // amount would.
    struct Case
    {
        const char* name;
        CChartData data;
        QSize size;
    };
    const Case cases[] = {
        {"pie", PieOf({520, 90, 760, 150, 880, 40}), {333, 166}},
        {"small pie", PieOf({520, 90, 760, 150, 880, 40}), {200, 100}},
        {"pie, tall", PieOf({520, 90, 760, 150, 880, 40}), {160, 320}},
        {"bars", BarsOf({72, 260, 68, 41000, 1150, 14}, {60, 300, 73, 800, 1200, 30}), {166, 190}},
        {"bars, tall", BarsOf({72, 260, 68, 41000, 1150, 14}, {60, 300, 73, 800, 1200, 30}), {300, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChartData a = c.data, b = c.data, d = c.data;
        const int n = static_cast<int>(c.data.values.size());
        a.legendTexts = a.labelTexts = QStringList(n, QString(60, u'W'));
        b.legendTexts = b.labelTexts = QStringList(n, QString(60, u'H'));
        d.legendTexts = d.labelTexts = a.legendTexts;
        a.units = b.units = QStringList(n, "u1");
        d.units = QStringList(n, "u2");
        const QImage pa = Draw(a, c.size), pb = Draw(b, c.size), pd = Draw(d, c.size);
        int names = 0, amounts = 0, both = 0;
        for (int y = 0; y < pa.height(); ++y)
            for (int x = 0; x < pa.width(); ++x) {
                const bool bName = pa.pixel(x, y) != pb.pixel(x, y);
                const bool bAmount = pa.pixel(x, y) != pd.pixel(x, y);
                names += bName;
                amounts += bAmount;
                both += bName && bAmount;
            }
        ASSERT_GT(names, 0);
        ASSERT_GT(amounts, 0) << "the amounts are shown";
        EXPECT_EQ(both, 0);
    }
}

TEST(ChartControl, APieShowsOnlyTheMealsThatHaveFood)
{
    // Nothing recorded: no slice of any colour, however the values are shares of nothing.
    const QImage empty = Draw(PieOf({0, 0, 0, 0, 0, 0}), {300, 150});
    CChartData sharesOfNothing = PieOf({0, 100, 0});
    sharesOfNothing.nothingRecorded = true;
    const QImage nothing = Draw(sharesOfNothing, {300, 150});
    // Only meal 4 has food: its colour fills the whole pie, no other meal's colour shows beyond a swatch.
    const QImage single = Draw(PieOf({0, 0, 0, 0, 250, 0}), {300, 150});
    const QImage all = Draw(PieOf({5, 5, 5, 5, 5, 5}), {300, 150});
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(CountColor(empty, ChartPointColor(i)), 200);
        EXPECT_LT(CountColor(nothing, ChartPointColor(i)), 200);
        EXPECT_GT(CountColor(all, ChartPointColor(i)), 1000);
        if (i == 4)
            EXPECT_GT(CountColor(single, ChartPointColor(i)),
                      6 * CountColor(all, ChartPointColor(i)) * 3 / 4);
        else
            EXPECT_LT(CountColor(single, ChartPointColor(i)), 200);
    }
}

TEST(ChartControl, BarsAreTheirShareOfTheRecommendedAmount)
{
    // 50% and 100% of the recommended amounts: the first bar is half as long as the second; without
    // references the bars are plain amounts (150 against 100). Bars start together.
    struct Case
    {
        std::vector<double> values, references;
        double ratio;
    };
    const Case cases[] = {
        {{30, 300}, {60, 300}, 0.5},
        {{150, 100}, {}, 1.5},
        {{100, 100}, {0, 100}, 0.0},    // no recommended amount: an empty bar
        {{9000, 300}, {100, 300}, 3.0}, // 9000% runs to the end of an axis of 300%
    };
    for (const Case& c : cases) {
        CChartData data = BarsOf(c.values, c.references);
        data.labelTexts = QStringList{"A", "B"};
        data.units = QStringList{};
        const QImage image = Draw(data, {400, 200});
        const auto first = ColumnsOf(image, ChartPointColor(0));
        const auto second = ColumnsOf(image, ChartPointColor(1));
        ASSERT_GE(second.first, 0);
        const double length0 = first.first < 0 ? 0 : first.second - first.first + 1;
        const double length1 = second.second - second.first + 1;
        EXPECT_NEAR(length0 / length1, c.ratio, 0.03) << c.values[0];
        if (first.first >= 0) {
            EXPECT_NEAR(first.first, second.first, 1);
        }
    }
}

TEST(ChartControl, TheTargetsTickIsKeptBeforeTheOthers)
{
    // Ticks 0..3 of an axis to 150%: "0%" [-7, 7], "50%" [20, 40], "100%" [47, 73], "150%" [74, 100], kept
    // 2 apart. 100% and 150% cannot both be shown.
    const std::vector<QRectF> crowded{QRectF(-7, 0, 14, 10), QRectF(20, 0, 20, 10), QRectF(47, 0, 26, 10),
                                      QRectF(74, 0, 26, 10)};
    std::vector<QRectF> roomy;
    for (int k = 0; k < 4; ++k)
        roomy.push_back(crowded[k].translated(k * 40, 0));
    std::vector<QRectF> tight;
    for (int k = 0; k < 4; ++k)
        tight.push_back(QRectF(k * 5, 0, 30, 10));
    struct Case
    {
        const char* name;
        const std::vector<QRectF>& boxes;
        int kept;
        std::vector<bool> shown;
    };
    const std::vector<QRectF> none, one{QRectF(0, 0, 10, 10)};
    const Case cases[] = {
        {"the target first", crowded, 2, {true, true, true, false}},
        {"no target: the ends, then from the left", crowded, -1, {true, true, false, true}},
        {"a target beyond the ticks counts as none", crowded, 4, {true, true, false, true}},
        {"room for all", roomy, 2, {true, true, true, true}},
        {"room for one: the target", tight, 1, {false, true, false, false}},
        {"room for one, no target: the first", tight, -1, {true, false, false, false}},
        {"one tick", one, 0, {true}},
        {"no ticks", none, -1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TicksShown(c.boxes, 2, c.kept), c.shown) << c.name;
}

TEST(ChartControl, ACrowdedAxisStillNamesTheTarget)
{
    // The caloric pop-up's graph, its largest bar 133%: an axis to 150% with no room for every tick text.
    // The text under the line at 100% is found where a bar of known percentage puts 100%.
    CChartData data = BarsOf({60, 187, 80, 922, 469, 20}, {47, 246, 65, 800, 800, 15});
    data.axisCaption.clear(); // the tick texts are the lowest line
    for (const QSize size : {QSize(200, 190), QSize(170, 160)}) {
        SCOPED_TRACE(size.width());
        const QImage image = Draw(data, size);
        // Calcium is 469/800 = 58.625% long.
        const auto calcium = ColumnsOf(image, ChartPointColor(4));
        const double perCent = (calcium.second - calcium.first + 1) / 58.625;
        const int target = static_cast<int>(std::lround(calcium.first + 100 * perCent));
        int barsBottom = 0;
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(calcium.first + 1, y) == ChartPointColor(5))
                barsBottom = y;
        // Columns of dark text below the bars, gathered into words.
        std::vector<std::pair<int, int>> words;
        for (int x = 0; x < image.width(); ++x) {
            bool bDark = false;
            for (int y = barsBottom + 2; y < image.height() && !bDark; ++y)
                bDark = image.pixelColor(x, y).alpha() > 0 && image.pixelColor(x, y).value() < 0x90;
            if (!bDark)
                continue;
            if (!words.empty() && x - words.back().second <= 3)
                words.back().second = x;
            else
                words.push_back({x, x});
        }
        ASSERT_GE(words.size(), 2u);
        const bool bNamed = std::any_of(words.begin(), words.end(), [&](const std::pair<int, int>& w) {
            // A word, not the end of a line through the rows.
            return w.second - w.first >= 6 && std::abs((w.first + w.second) / 2 - target) <= 3;
        });
        std::string seen;
        for (const auto& w : words)
            seen += std::to_string(w.first) + ".." + std::to_string(w.second) + " ";
        EXPECT_TRUE(bNamed) << "100% at x " << target << ", texts at " << seen;
    }
}

TEST(ChartControl, TheLineAtTheTargetGoesRoundTheAmounts)
{
    // Every amount's text ends near 100% of its recommended amount, so the dashed line there would cross
    // each of them. The line's own pixels (its exact grey) are found by column; inside the middle of each
    // bar, where its amount is written, that column has none of them.
    const CChartData data = BarsOf({60, 187, 80, 922, 469, 20}, {47, 246, 65, 800, 800, 15});
    const QColor lineGrey(0x30, 0x30, 0x30);
    for (const QSize size : {QSize(500, 420), QSize(800, 640)}) {
        SCOPED_TRACE(size.width());
        const QImage image = Draw(data, size);
        int lineX = -1, most = 0;
        for (int x = 0; x < image.width(); ++x) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                n += image.pixelColor(x, y) == lineGrey;
            if (n > most) {
                most = n;
                lineX = x;
            }
        }
        ASSERT_GT(most, 10) << "the line is drawn";
        // Protein 128%, Total Fat 123%, Vitamin A 115% and Iron 133%: their texts are written at the bar's
        // end, across the line.
        for (int i : {0, 2, 3, 5}) {
            const auto columns = ColumnsOf(image, ChartPointColor(i));
            int top = image.height(), bottom = -1;
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixelColor(columns.first, y) == ChartPointColor(i)) {
                    top = std::min(top, y);
                    bottom = y;
                }
            }
            ASSERT_GT(bottom, top) << i;
            ASSERT_GT(columns.second, lineX) << i << " crosses the line";
            const int middle = (top + bottom) / 2, half = (bottom - top) * 3 / 10;
            int crossing = 0;
            for (int y = middle - half; y <= middle + half; ++y)
                for (int x = lineX - 1; x <= lineX + 1; ++x)
                    crossing += image.pixelColor(x, y) == lineGrey;
            EXPECT_EQ(crossing, 0) << "bar " << i << " rows " << middle - half << ".." << middle + half
                                   << ", line at x " << lineX;
        }
    }
}

TEST(ChartControl, MonochromeDrawsOnlyGreys)
{
    // Pixels that are not grey, and dark pixels.
    auto count = [](const QImage& image) {
        std::pair<int, int> n{0, 0};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n.first += c.red() != c.green() || c.green() != c.blue();
                n.second += c.alpha() == 255 && c.red() < 200;
            }
        return n;
    };
    for (const CChartData& data : {PieOf({520, 90, 760, 150, 880, 40}),
                                   BarsOf({72, 260, 68, 41000, 1150, 14}, {60, 300, 73, 800, 1200, 30})}) {
        CChartData zero = data;
        std::fill(zero.values.begin(), zero.values.end(), 0.0);
        const auto drawn = count(Draw(data, {320, 200}, true));
        const auto texts = count(Draw(zero, {320, 200}, true));
        EXPECT_EQ(drawn.first, 0);
        // Hatching tells the points apart: many more dark pixels than the texts and outlines of no data.
        EXPECT_GT(drawn.second, texts.second * 3 / 2) << data.title.toStdString();
    }
}

TEST(ChartControl, ALeftClickIsReported)
{
    CChartControl chart;
    chart.resize(200, 100);
    int clicks = 0;
    QObject::connect(&chart, &CChartControl::Click, [&] { ++clicks; });
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(50, 50), QPointF(50, 50), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &right);
    EXPECT_EQ(clicks, 0);
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(50, 50), QPointF(50, 50), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &left);
    EXPECT_EQ(clicks, 1);
}

TEST(ChartControl, PrintsToAPdfAndSaysWhenThePrinterCannotOpen)
{
    QTemporaryDir dir;
    CChartControl chart;
    chart.SetGraphTitle("Calcium Percentage from Each Meal");
    for (double v : {300.0, 0.0, 250.0, 0.0, 400.0, 100.0})
        chart.AddGraphData(v);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("graph.pdf"));
    EXPECT_TRUE(PrintModule().PrintChart(chart, printer));
    QFile pdf(dir.filePath("graph.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_GT(pdf.size(), 2000);

    QPrinter nowhere(QPrinter::HighResolution);
    nowhere.setOutputFormat(QPrinter::PdfFormat);
    nowhere.setOutputFileName(dir.filePath("no such folder/graph.pdf"));
    EXPECT_FALSE(PrintModule().PrintChart(chart, nowhere));
}

} // namespace
