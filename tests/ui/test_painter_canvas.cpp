// The painter canvas draws in the device's pixels with the device's own default font for the spacing.
#include "controls/PainterCanvas.h"
#include "core/PrintFont.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A white page stands in for a printer: the canvas can learn its resolution only from the dots per
// meter set here.
QImage Page(int nDpi, int nWidth, int nHeight)
{
    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    // QImage keeps resolution as whole dots per meter, so the value is rounded: 300 per inch gives
    // 11811.02, stored as 11811, which Qt reads back as 300.
    const int nDotsPerMeter = static_cast<int>(nDpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(nDotsPerMeter);
    image.setDotsPerMeterY(nDotsPerMeter);
    return image;
}

// The bounding box of everything not white, or an empty rectangle.
QRect Ink(const QImage& image)
{
    // A default QRect is null, and uniting it with a pixel yields just that pixel. With no ink it
    // stays at left 0 and right -1.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST(PainterCanvas, MetricsAreTheDevicesWhateverTheApplicationFont)
{
    QImage low = Page(300, 850, 1100);
    QImage high = Page(600, 1700, 2200);
    QPainter lowPainter(&low);
    QPainter highPainter(&high);
    const CCanvasMetrics a = CPainterCanvas(lowPainter, nullptr).GetMetrics();
    const CCanvasMetrics b = CPainterCanvas(highPainter, nullptr).GetMetrics();
    EXPECT_EQ(a.nLogPixelsX, 300);
    EXPECT_EQ(a.nLogPixelsY, 300);
    EXPECT_EQ(a.nPageWidth, 850);
    EXPECT_EQ(a.nPageHeight, 1100);
    // A 12-point line is about a sixth of an inch: 50 pixels at 300 per inch, twice that at 600.
    EXPECT_GT(a.nDefaultLineHeight, 40);
    EXPECT_LT(a.nDefaultLineHeight, 70);
    // Twice the resolution should double the font's pixels; the few pixels of slack allow for each
    // size being rounded on its own.
    EXPECT_NEAR(b.nDefaultLineHeight, 2 * a.nDefaultLineHeight, 3);
    EXPECT_NEAR(b.nDefaultCharWidth, 2 * a.nDefaultCharWidth, 2);

    QFont big = QApplication::font();
    big.setPointSize(40);
    // A canvas that took its spacing from the application's font would now report much larger
    // lines than those in a.
    QApplication::setFont(big);
    EXPECT_EQ(CPainterCanvas(lowPainter, nullptr).GetMetrics(), a);
    QApplication::setFont(QFont());
    EXPECT_FALSE(CPainterCanvas(lowPainter, nullptr).NewPage()); // no paged device
}

TEST(PainterCanvas, FontHeightsWeightAndSlantFollowTheDescription)
{
    QImage image = Page(300, 100, 100);
    for (const std::int32_t height : {50, 200, -50}) {
        SCOPED_TRACE(height);
        CFontDesc desc = CPrintFont::DefaultDesc(height);
        // The image goes along so that the font is resolved for 300 dots per inch instead of the
        // screen's resolution.
        const QFont font = CPainterCanvas::ToQFont(desc, &image);
        if (height > 0)
            EXPECT_NEAR(QFontMetrics(font, &image).height(), height, 2); // the whole cell
        else
            EXPECT_EQ(font.pixelSize(), -height); // the characters
    }
    CFontDesc heavy = CPrintFont::DefaultDesc(60);
    heavy.lfWeight = 900;
    heavy.lfItalic = 1;
    const QFont font = CPainterCanvas::ToQFont(heavy, &image);
    EXPECT_EQ(font.weight(), QFont::Black);
    EXPECT_TRUE(font.italic());
    // "Times New Roman" comes out as an installed serif face.
    const QString family = CPainterCanvas::ResolvedFamily(CPrintFont::DefaultDesc(60), &image);
    EXPECT_TRUE(family.contains(QStringLiteral("Serif")) || family.contains(QStringLiteral("Times")))
        << family.toStdString();
}

TEST(PainterCanvas, TextStaysInItsBoxAndMeasuringDrawsNothing)
{
    QImage image = Page(300, 900, 400);
    {
        QPainter painter(&image);
        CPainterCanvas canvas(painter, nullptr);
        canvas.SelectFont(CPrintFont::DefaultDesc(50));
        const std::string words = "Beef, chuck, pot roasted, lean and fat (3 oz) [2 servings]";
        // The box runs from x = 100 to 400, so the words have 300 pixels and must wrap.
        CPageRect measure{100, 10, 400, 400};
        const int h = canvas.DrawText(words, measure, DT_CALCRECT | DT_WORDBREAK);
        const int line = canvas.GetTextExtent("x").cy;
        // At least three lines are expected, less two pixels for rounding.
        EXPECT_GE(h, 3 * line - 2);
        EXPECT_EQ(measure.bottom - measure.top, h);
        EXPECT_LE(measure.right, 400);
        painter.end();
    }
    // The same image is drawn on next, so it must still be blank here.
    EXPECT_TRUE(Ink(image).isEmpty());

    {
        QPainter painter(&image);
        CPainterCanvas canvas(painter, nullptr);
        canvas.SelectFont(CPrintFont::DefaultDesc(50));
        // Right-aligned against x = 600, and a long line clipped to a box 200 wide.
        CPageRect right{100, 20, 600, 120};
        canvas.DrawText("1234", right, DT_RIGHT);
        CPageRect narrow{100, 200, 300, 260};
        canvas.DrawText("A name far too long for its little box", narrow, DT_SINGLELINE);
        painter.end();
    }
    // The two texts are told apart by rows: the first box ends at 120, the second starts at 200,
    // and the cut at 150 lies between.
    const QRect top = Ink(image.copy(0, 0, 900, 150));
    EXPECT_LT(top.right(), 600);
    // Four digits of at most 40 pixels each start right of 440; left-aligned text would start near
    // 100.
    EXPECT_GT(top.left(), 600 - 4 * 40);
    EXPECT_GE(top.top(), 20);
    const QRect clipped = Ink(image.copy(0, 150, 900, 250));
    // This also fails when nothing was drawn, since empty ink has its left at 0.
    EXPECT_GE(clipped.left(), 100);
    EXPECT_LT(clipped.right(), 300);
}

} // namespace
