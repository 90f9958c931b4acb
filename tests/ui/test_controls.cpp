// The 3-D panel and frame, the bitmap button, the fat-warning bitmaps and the screen tests, checked on real
// pixels.
#include "controls/BitmapButton.h"
#include "controls/ColorRef.h"
#include "controls/FatWarningBitmap.h"
#include "controls/TextWrapper.h"
#include "controls/ThreeDFrame.h"
#include "controls/ThreeDPaint.h"
#include "controls/ThreeDPanel.h"
#include "core/Food.h"
#include "view/ScreenQueries.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextLayout>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <typeinfo>
#include <vector>

// A panel and a frame one class further from the grid controls' own, whose accessibility interfaces Qt makes
// itself, as it made the controls' before they had a factory of their own.
class CPanelQtDescribes : public CThreeDPanel
{
    Q_OBJECT
public:
    using CThreeDPanel::CThreeDPanel;
};

class CFrameQtDescribes : public CThreeDFrame
{
    Q_OBJECT
public:
    using CThreeDFrame::CThreeDFrame;
};

namespace {

QImage Grab(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QColor Pixel(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// Pixels of row y whose colour is exactly color.
int CountInRow(const QImage& image, int y, const QColor& color)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += image.pixelColor(x, y) == color;
    return n;
}

// Bounding columns of the near-black pixels (black text glyphs, not a red or blue face); {-1, -1} if none.
std::pair<int, int> DarkColumns(const QImage& image, const QRect& area)
{
    int first = -1;
    int last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (const QColor p = image.pixelColor(x, y); std::max({p.red(), p.green(), p.blue()}) < 100) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

CThreeDPanel* FloodPanel(QWidget* parent, int width, int bevel)
{
    auto* panel = new CThreeDPanel(parent);
    panel->resize(width, 20);
    panel->SetBevelWidth(bevel);
    panel->SetFloodShowPct(false);
    panel->SetFloodType(FloodType::LeftToRight);
    panel->SetFloodColor(COLORREF_GREEN);
    return panel;
}

TEST(ColorRefTest, ByteOrderIsBlueGreenRed)
{
    struct Case
    {
        std::uint32_t value;
        QColor expected;
    } cases[] = {
        {0x000000FF, QColor(255, 0, 0)},   {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF0000, QColor(0, 0, 255)},   {0x0000FFFF, QColor(255, 255, 0)},
        {0x00FFFF00, QColor(0, 255, 255)}, {0x00123456, QColor(0x56, 0x34, 0x12)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorFromColorRef(ColorRef(c.value)), c.expected) << std::hex << c.value;
        EXPECT_EQ(ColorRefFromColor(c.expected).value, c.value) << std::hex << c.value;
    }
    // Not a plain RGB value: the caller chooses what to paint.
    EXPECT_FALSE(ColorFromColorRef(ColorRef(0xFFFFFFFF)).isValid());
    EXPECT_FALSE(ColorFromColorRef(ColorRef(0x01000000)).isValid());
}

TEST(ColorRefTest, SettersTakeBothForms)
{
    CThreeDPanel panel;
    panel.SetForeColor(Qt::blue); // a Qt colour name is a colour, never a 0x00bbggrr number
    EXPECT_EQ(panel.GetForeColor(), QColor(0, 0, 255));
    panel.SetForeColor(COLORREF_RED);
    EXPECT_EQ(panel.GetForeColor(), QColor(255, 0, 0));
    panel.SetForeColor(ColorRef(0xFFFFFFFF));
    EXPECT_EQ(panel.GetForeColor(), QColor(0, 0, 0)); // back to the default
    panel.SetBackColor(ColorRef(0x00C0C0C0));
    EXPECT_EQ(panel.GetBackColor(), QColor(0xC0, 0xC0, 0xC0));
}

TEST(ThreeDPanelTest, FloodFillsItsShareOfTheInnerWidth)
{
    struct Case
    {
        int percent;
        int bevel;
        int expectedPixels;
    } cases[] = {
        {0, 0, 0},     {50, 0, 100}, {100, 0, 200}, {1, 0, 2},     {33, 0, 66},
        {150, 0, 200}, {-20, 0, 0},  {50, 2, 98},   {100, 2, 196},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CThreeDPanel> panel(FloodPanel(nullptr, 200, c.bevel));
        panel->SetFloodPercent(c.percent);
        EXPECT_EQ(panel->GetFloodPercent(), std::clamp(c.percent, 0, 100));
        const QImage image = Grab(*panel);
        const QColor green(0, 255, 0);
        EXPECT_EQ(CountInRow(image, 10, green), c.expectedPixels) << c.percent << "% bevel " << c.bevel;
        if (c.expectedPixels > 0) {
            // The bar starts at the inner left edge and runs without a gap.
            EXPECT_EQ(Pixel(image, c.bevel, 10), green);
            EXPECT_EQ(Pixel(image, c.bevel + c.expectedPixels - 1, 10), green);
        }
        if (c.bevel + c.expectedPixels < 200 - c.bevel) {
            EXPECT_NE(Pixel(image, c.bevel + c.expectedPixels, 10), green) << c.percent;
        }
    }
}

TEST(ThreeDPanelTest, NoFloodTypeDrawsNoBar)
{
    std::unique_ptr<CThreeDPanel> panel(FloodPanel(nullptr, 200, 0));
    panel->SetFloodPercent(100);
    panel->SetFloodType(FloodType::None);
    EXPECT_EQ(CountInRow(Grab(*panel), 10, QColor(0, 255, 0)), 0);
}

TEST(ThreeDPanelTest, PercentTextSurvivesEveryRepaintOfTheBar)
{
    std::unique_ptr<CThreeDPanel> panel(FloodPanel(nullptr, 200, 0));
    panel->SetFloodColor(COLORREF_YELLOW);
    panel->SetFloodPercent(100);
    const QRect centre(60, 0, 80, 20);
    EXPECT_EQ(DarkColumns(Grab(*panel), centre).first, -1) << "no text yet";

    panel->SetPercentText(QStringLiteral("85%"), COLORREF_BLACK);
    const auto [first, last] = DarkColumns(Grab(*panel), centre);
    ASSERT_GE(first, 0) << "the text is drawn over the full bar";
    EXPECT_LT(first, 100); // centred: on both sides of the middle
    EXPECT_GT(last, 100);

    // The bar changes colour and length; the panel repaints and the text is still there.
    for (int percent : {0, 45, 100}) {
        panel->SetFloodColor(COLORREF_RED);
        panel->SetFloodPercent(percent);
        EXPECT_GE(DarkColumns(Grab(*panel), centre).first, 0) << percent;
    }
    panel->SetPercentText(QString());
    EXPECT_EQ(DarkColumns(Grab(*panel), centre).first, -1);
}

TEST(ThreeDPanelTest, ShowPctWritesThePercentOnlyWhenAsked)
{
    std::unique_ptr<CThreeDPanel> panel(FloodPanel(nullptr, 200, 0));
    panel->SetFloodPercent(40);
    const QRect all(0, 0, 200, 20);
    EXPECT_EQ(DarkColumns(Grab(*panel), all).first, -1);
    panel->SetFloodShowPct(true);
    EXPECT_GE(DarkColumns(Grab(*panel), all).first, 0);
}

TEST(ThreeDPanelTest, CaptionAlignment)
{
    struct Case
    {
        PanelAlignment alignment;
        bool bLeft;
    } cases[] = {{PanelAlignment::LeftMiddle, true}, {PanelAlignment::RightMiddle, false}};
    for (const Case& c : cases) {
        CThreeDPanel panel(nullptr, QStringLiteral("1972"));
        panel.resize(200, 20);
        panel.SetAlignment(c.alignment);
        EXPECT_EQ(static_cast<int>(panel.GetAlignment()), c.bLeft ? 0 : 4);
        const auto [first, last] = DarkColumns(Grab(panel), QRect(2, 2, 196, 16));
        ASSERT_GE(first, 0);
        if (c.bLeft) {
            EXPECT_LT(first, 10);
            EXPECT_LT(last, 100);
        } else {
            EXPECT_GT(first, 100);
            EXPECT_GT(last, 188);
        }
    }
}

TEST(ThreeDPanelTest, BevelAndOutline)
{
    CThreeDPanel panel;
    panel.resize(50, 20);
    panel.SetBevelWidth(2);
    QImage image = Grab(panel);
    const QColor white(255, 255, 255), shadow(0x80, 0x80, 0x80), face(0xC0, 0xC0, 0xC0);
    EXPECT_EQ(Pixel(image, 10, 0), white);
    EXPECT_EQ(Pixel(image, 10, 1), white);
    EXPECT_EQ(Pixel(image, 10, 19), shadow);
    EXPECT_EQ(Pixel(image, 49, 10), shadow);
    EXPECT_EQ(Pixel(image, 10, 2), face);

    panel.SetBevelWidth(0);
    panel.SetOutline(true);
    image = Grab(panel);
    EXPECT_EQ(Pixel(image, 10, 0), QColor(0, 0, 0));
    EXPECT_EQ(Pixel(image, 49, 10), QColor(0, 0, 0));
    EXPECT_EQ(Pixel(image, 10, 1), face);
}

// A panel drawn as panels were drawn before the outline and the bevel went over the texts: texts clipped to
// the inner area. The percent text's colour is not to be read back from a panel; it is given.
class COldPanelPicture : public QWidget
{
public:
    COldPanelPicture(const CThreeDPanel& panel, const QColor& percentColor)
        : m_panel(panel), m_percentColor(percentColor)
    {
        setFont(panel.font());
        resize(panel.size());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const CThreeDPanel& p = m_panel;
        QPainter painter(this);
        QRect inner = rect();
        painter.fillRect(inner, p.GetBackColor());
        if (p.GetOutline() && inner.width() > 0 && inner.height() > 0) {
            threed::DrawOutline(painter, inner.adjusted(0, 0, -1, -1), Qt::black);
            inner.adjust(1, 1, -1, -1);
        }
        threed::DrawBevel(painter, inner, p.GetBevelWidth(), p.GetBevelOuter());
        if (inner.width() <= 0 || inner.height() <= 0)
            return;
        painter.setClipRect(inner);
        if (p.GetFloodType() == FloodType::LeftToRight && p.GetFloodPercent() > 0)
            painter.fillRect(
                QRect(inner.left(), inner.top(), inner.width() * p.GetFloodPercent() / 100, inner.height()),
                p.GetFloodColor());
        painter.setFont(font());
        QRect text = inner;
        const int fontHeight = painter.fontMetrics().height();
        if (fontHeight > text.height())
            text.setTop(text.bottom() + 1 - fontHeight);
        const int align = (p.GetAlignment() == PanelAlignment::RightMiddle ? Qt::AlignRight : Qt::AlignLeft) |
                          Qt::AlignVCenter | Qt::TextSingleLine;
        threed::DrawText3D(painter, text.adjusted(3, 0, -3, 0), align, p.GetCaption(), p.GetForeColor(),
                           p.GetFont3D());
        QString percent = p.GetPercentText();
        if (percent.isEmpty() && p.GetFloodShowPct() && p.GetFloodType() != FloodType::None)
            percent = QString::number(p.GetFloodPercent()) + QLatin1Char('%');
        if (!percent.isEmpty()) {
            painter.setPen(m_percentColor.isValid() ? m_percentColor : p.GetForeColor());
            threed::DrawTextLine(painter, text, Qt::AlignCenter | Qt::TextSingleLine, percent);
        }
    }

private:
    const CThreeDPanel& m_panel;
    QColor m_percentColor;
};

// Letters that reach into the bevel or past the panel (a row lower than the font, a caption too long, a
// raised or inset caption) are cut where the clip cut them; also drawn at an offset (as a child is) and at
// twice the pixels per point.
TEST(ThreeDPanelTest, TextsEndAtTheBevelAsAClipEndedThem)
{
    QFont tall = QApplication::font();
    tall.setPointSize(15);
    QFont bold = QApplication::font();
    bold.setBold(true);
    const struct
    {
        QSize size;
        int bevel;
        bool bOutline;
        BevelStyle outer;
        Font3D font3D;
        PanelAlignment align;
        const char* caption;
        const char* percent;
        int flood;
    } cases[] = {
        {{60, 16}, 1, false, BevelStyle::Raised, Font3D::None, PanelAlignment::LeftMiddle, "Weight", "", 0},
        {{60, 12}, 1, true, BevelStyle::Inset, Font3D::Raised, PanelAlignment::LeftMiddle, "Energy", "", 0},
        {{40, 14},
         2,
         false,
         BevelStyle::Raised,
         Font3D::Inset,
         PanelAlignment::RightMiddle,
         "12345678",
         "",
         0},
        {{90, 15}, 1, false, BevelStyle::Inset, Font3D::None, PanelAlignment::RightMiddle, "0", "", 0},
        {{70, 13},
         1,
         true,
         BevelStyle::Raised,
         Font3D::Raised,
         PanelAlignment::LeftMiddle,
         "Carbohydrate",
         "",
         45},
        {{80, 15}, 0, false, BevelStyle::Raised, Font3D::None, PanelAlignment::LeftMiddle, "", "", 100},
        {{30, 11}, 1, false, BevelStyle::Raised, Font3D::None, PanelAlignment::LeftMiddle, "", "133%", 80},
        {{100, 18},
         3,
         true,
         BevelStyle::Inset,
         Font3D::Inset,
         PanelAlignment::LeftMiddle,
         " leading blank",
         "7%",
         30},
        {{8, 8}, 2, true, BevelStyle::Raised, Font3D::Raised, PanelAlignment::LeftMiddle, "Wy", "9", 50},
        {{3, 3}, 1, true, BevelStyle::Raised, Font3D::None, PanelAlignment::LeftMiddle, "x", "", 0},
        {{2, 20}, 1, false, BevelStyle::Raised, Font3D::None, PanelAlignment::LeftMiddle, "x", "", 0},
        {{1, 1}, 0, true, BevelStyle::Raised, Font3D::None, PanelAlignment::LeftMiddle, "x", "", 0},
    };
    const QColor percentColor(0, 0, 0xFF);
    for (const QFont& font : {QApplication::font(), tall, bold}) {
        for (const auto& c : cases) {
            CThreeDPanel panel(nullptr, QString::fromLatin1(c.caption));
            panel.setFont(font);
            panel.resize(c.size);
            panel.SetBevelWidth(c.bevel);
            panel.SetOutline(c.bOutline);
            panel.SetBevelOuter(c.outer);
            panel.SetFont3D(c.font3D);
            panel.SetAlignment(c.align);
            panel.SetForeColor(QColor(0x80, 0, 0));
            if (c.flood > 0) {
                panel.SetFloodType(FloodType::LeftToRight);
                panel.SetFloodPercent(c.flood);
                panel.SetFloodColor(QColor(0, 0x80, 0, 0x90));
            }
            if (*c.percent)
                panel.SetPercentText(QString::fromLatin1(c.percent), percentColor);
            COldPanelPicture old(panel, *c.percent ? percentColor : QColor());
            const std::string what = std::string(c.caption) + "/" + c.percent + " " +
                                     std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()) +
                                     " in " + font.toString().toStdString();
            EXPECT_EQ(Grab(panel), Grab(old)) << what;
            for (const qreal ratio : {1.0, 2.0}) {
                QImage expected(QSize(110, 30) * ratio, QImage::Format_RGB32);
                expected.setDevicePixelRatio(ratio);
                expected.fill(Qt::white);
                QImage actual = expected;
                old.render(&expected, QPoint(3, 5));
                panel.render(&actual, QPoint(3, 5));
                EXPECT_EQ(actual, expected) << what << " at an offset, ratio " << ratio;
            }
        }
    }
}

// The frame's etched lines and the panel's outline are filled rows and columns; they must land on exactly the
// pixels the painter's own one-pixel outline covers, also under a translated painter (as a child widget is
// painted) and on a device with twice as many pixels per point.
TEST(ThreeDPaintTest, OutlineCoversTheSamePixelsAsDrawRect)
{
    const QRect rects[] = {{3, 4, 40, 25}, {0, 0, 63, 47}, {5, 5, 1, 1}, {5, 5, 1, 9},  {5, 5, 9, 1},
                           {7, 2, 0, 10},  {7, 2, 10, 0},  {7, 2, 0, 0}, {60, 40, 3, 7}};
    for (const qreal ratio : {1.0, 2.0}) {
        for (const QPoint origin : {QPoint(0, 0), QPoint(-3, 2)}) {
            for (const QRect& rect : rects) {
                QImage expected(QSize(64, 48) * ratio, QImage::Format_RGB32);
                expected.setDevicePixelRatio(ratio);
                expected.fill(QColor(0xC0, 0xC0, 0xC0));
                QImage actual = expected;
                {
                    QPainter painter(&expected);
                    painter.translate(origin);
                    painter.setPen(QColor(0x80, 0x80, 0x80));
                    painter.drawRect(rect);
                }
                {
                    QPainter painter(&actual);
                    painter.translate(origin);
                    threed::DrawOutline(painter, rect, QColor(0x80, 0x80, 0x80));
                }
                EXPECT_EQ(actual, expected) << "rect " << rect.x() << "," << rect.y() << " " << rect.width()
                                            << "x" << rect.height() << " ratio " << ratio;
            }
        }
    }
}

TEST(ThreeDPanelTest, LaterSiblingsLieOverEarlierOnes)
{
    QWidget parent;
    parent.resize(200, 100);
    auto* back = new CThreeDPanel(&parent);
    back->setGeometry(0, 0, 200, 100);
    back->SetBevelWidth(0);
    back->SetBackColor(COLORREF_LIGHTGREY);
    auto* frame = new CThreeDFrame(&parent, QStringLiteral("Day Total"));
    frame->setGeometry(20, 10, 160, 80);
    frame->SetBackColor(ColorRef(0x00FFFF00));
    auto* cell = new CThreeDPanel(&parent, QString());
    cell->setGeometry(40, 40, 40, 20);
    cell->SetBevelWidth(0);
    cell->SetBackColor(COLORREF_RED);
    const QImage image = Grab(parent);
    EXPECT_EQ(Pixel(image, 5, 5), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(Pixel(image, 120, 60), QColor(0, 255, 255));
    EXPECT_EQ(Pixel(image, 60, 50), QColor(255, 0, 0));
}

// The panels' and frames' texts are drawn from kept layouts; they must give drawText's pixels for every text
// a grid shows, in each alignment, in boxes wider, just as wide and narrower than the text (clipped), shorter
// and taller than a line, in several fonts, translated as a child widget is painted, on a device with twice
// as many pixels per point, with the direction set or left to the text, and again once the line is kept.
TEST(ThreeDPaintTest, KeptLinesDrawTheSamePixelsAsDrawText)
{
    QStringList texts = {QStringLiteral("0"),
                         QStringLiteral("0%"),
                         QStringLiteral("100%"),
                         QStringLiteral("-"),
                         QStringLiteral("1234.5"),
                         QStringLiteral("grams"),
                         QStringLiteral("kcalories"),
                         QStringLiteral("retinol eq."),
                         QStringLiteral("Day Total"),
                         QStringLiteral("% RDA"),
                         QStringLiteral("Food Item"),
                         QStringLiteral("x & y"),
                         QStringLiteral("Vitamin B\u2081\u2082"),
                         QStringLiteral("tab\there"),
                         QStringLiteral(" padded "),
                         QString::fromUtf8("\xc2\xb5g \xc3\x97 2")};
    for (int r = 0; r < 40; ++r)
        texts << QString::number(r * 37.25, 'f', r % 3);
    QFont small = QApplication::font();
    small.setPointSize(8);
    QFont bold = QApplication::font();
    bold.setPointSize(12);
    bold.setBold(true);
    QFont underlined = QApplication::font();
    underlined.setUnderline(true);
    const int alignments[] = {Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                              Qt::AlignCenter | Qt::TextSingleLine, Qt::AlignLeft | Qt::AlignTop};
    const QRect boxes[] = {{4, 3, 150, 17}, {4, 3, 150, 12}, {4, 3, 150, 30}, {2, 5, 21, 16}, {0, 0, 7, 14}};
    int nCompared = 0;
    for (const qreal ratio : {1.0, 2.0}) {
        for (const QFont& font : {QApplication::font(), small, bold, underlined}) {
            for (const QString& text : texts) {
                for (const int flags : alignments) {
                    for (const QRect& box : boxes) {
                        // The second pass finds the line kept; it paints with the direction set as a widget's
                        // painter has it, the first with the direction left to the text.
                        for (int pass = 0; pass < 2; ++pass) {
                            QImage expected(QSize(160, 40) * ratio, QImage::Format_RGB32);
                            expected.setDevicePixelRatio(ratio);
                            expected.fill(Qt::white);
                            QImage actual = expected;
                            const auto draw = [&](QImage& image, bool bKept) {
                                QPainter painter(&image);
                                painter.translate(3, 1);
                                if (pass == 1)
                                    painter.setLayoutDirection(Qt::LeftToRight);
                                painter.setFont(font);
                                painter.setPen(QColor(0x80, 0, 0xFF));
                                if (bKept)
                                    threed::DrawTextLine(painter, box, flags, text);
                                else
                                    painter.drawText(box, flags, text);
                                // What is drawn next is not clipped by the line's clipping.
                                painter.fillRect(QRect(150, 35, 4, 4), Qt::black);
                            };
                            draw(expected, false);
                            draw(actual, true);
                            ++nCompared;
                            ASSERT_EQ(actual, expected)
                                << text.toStdString() << " flags " << flags << " box " << box.width() << "x"
                                << box.height() << " font " << font.toString().toStdString() << " ratio "
                                << ratio << " pass " << pass;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(nCompared, 2 * 4 * texts.size() * 4 * 5 * 2);
}

// A frame's caption box is as wide as the font metrics measure its caption, also where the width comes from
// the line kept for drawing it: every heading, texts that kern, join or space their letters, texts left to
// the metrics (blanks at an end, other scripts), in several fonts, measured before and after they are kept.
TEST(ThreeDPaintTest, KeptLinesMeasureAsTheFontMetrics)
{
    const QStringList texts = {QStringLiteral("Information"),
                               QStringLiteral("Food Item"),
                               QStringLiteral("Meal Total"),
                               QStringLiteral("Day Total"),
                               QStringLiteral("% RDA"),
                               QStringLiteral("Unit"),
                               QStringLiteral("AVAWAY To Ty"),
                               QStringLiteral("office fjord"),
                               QStringLiteral("L'T\u00c5 F.P."),
                               QStringLiteral("0"),
                               QStringLiteral(" padded "),
                               QStringLiteral("tab\there"),
                               QString::fromUtf8("\xce\xb1\xce\xb2 \xd7\xa9\xd7\x9c")};
    QFont serif(QStringLiteral("DejaVu Serif"), 11);
    QFont liberation(QStringLiteral("Liberation Sans"), 13);
    liberation.setItalic(true);
    QFont spaced = QApplication::font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    QFont capitals = QApplication::font();
    capitals.setCapitalization(QFont::SmallCaps);
    QFont fractional = QApplication::font();
    fractional.setPointSizeF(9.3);
    int nCompared = 0;
    for (const QFont& font : {QApplication::font(), serif, liberation, spaced, capitals, fractional}) {
        for (const QString& text : texts) {
            for (int pass = 0; pass < 2; ++pass) {
                ++nCompared;
                EXPECT_EQ(threed::TextLineWidth(text, font, 96), QFontMetrics(font).horizontalAdvance(text))
                    << text.toStdString() << " font " << font.toString().toStdString() << " pass " << pass;
            }
        }
    }
    EXPECT_EQ(nCompared, 6 * texts.size() * 2);
    // In a frame: the box the caption breaks the line for, narrowed to the frame.
    for (const int width : {200, 60, 16, 0}) {
        CThreeDFrame frame(nullptr, QStringLiteral("Meal Total"));
        frame.resize(width, 80);
        frame.SetAlignment(PanelAlignment::RightMiddle);
        const int textWidth =
            std::min(frame.fontMetrics().horizontalAdvance(frame.GetCaption()), std::max(0, width - 16));
        EXPECT_EQ(frame.CaptionRect(),
                  QRect(width - 8 - textWidth, 0, textWidth, frame.fontMetrics().height()))
            << width;
    }
}

// Assistive tools are told of a panel or a frame what Qt tells of a plain widget it describes itself: the
// same kind of interface, and the same answers, as captions change and the control is hidden; other widgets
// keep the interfaces Qt makes for them.
TEST(ThreeDControlTest, AccessibleAsQtDescribesThem)
{
    QWidget window;
    window.resize(320, 200);
    window.show();
    QAccessibleInterface* windowInterface = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(windowInterface, nullptr);
    const auto same = [&](QWidget* ours, QWidget* qts, const char* what) {
        SCOPED_TRACE(what);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(ours);
        QAccessibleInterface* b = QAccessible::queryAccessibleInterface(qts);
        ASSERT_TRUE(a != nullptr && b != nullptr);
        EXPECT_EQ(typeid(*a), typeid(QAccessibleWidget));
        EXPECT_EQ(typeid(*b), typeid(QAccessibleWidget));
        EXPECT_TRUE(a->isValid());
        EXPECT_EQ(a->object(), ours);
        EXPECT_EQ(a->role(), b->role());
        EXPECT_TRUE(a->state() == b->state());
        for (const QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                                          QAccessible::Help, QAccessible::Accelerator}) {
            EXPECT_EQ(a->text(t), b->text(t)) << t;
        }
        EXPECT_EQ(a->rect(), b->rect());
        EXPECT_EQ(a->childCount(), b->childCount());
        EXPECT_EQ(a->parent(), windowInterface);
        EXPECT_EQ(b->parent(), windowInterface);
        EXPECT_EQ(a->relations().size(), b->relations().size());
        EXPECT_EQ(a->foregroundColor(), b->foregroundColor());
        EXPECT_EQ(a->backgroundColor(), b->backgroundColor());
        for (const QAccessible::InterfaceType type :
             {QAccessible::ActionInterface, QAccessible::TextInterface, QAccessible::ValueInterface,
              QAccessible::TableInterface}) {
            EXPECT_EQ(a->interface_cast(type) != nullptr, b->interface_cast(type) != nullptr) << type;
        }
        auto* actionsA =
            static_cast<QAccessibleActionInterface*>(a->interface_cast(QAccessible::ActionInterface));
        auto* actionsB =
            static_cast<QAccessibleActionInterface*>(b->interface_cast(QAccessible::ActionInterface));
        if (actionsA != nullptr && actionsB != nullptr) {
            EXPECT_EQ(actionsA->actionNames(), actionsB->actionNames());
        }
    };
    for (const QString& caption : {QStringLiteral("Food Item"), QString(), QStringLiteral("0")}) {
        SCOPED_TRACE(caption.toStdString());
        auto* panel = new CThreeDPanel(&window, caption);
        auto* panelQt = new CPanelQtDescribes(&window, caption);
        auto* frame = new CThreeDFrame(&window, caption);
        auto* frameQt = new CFrameQtDescribes(&window, caption);
        for (QWidget* control : std::initializer_list<QWidget*>{panel, panelQt, frame, frameQt}) {
            control->setGeometry(12, 30, 140, 22);
            control->show();
        }
        same(panel, panelQt, "panel");
        same(frame, frameQt, "frame");
        panel->SetCaption(QStringLiteral("Day Total"));
        panelQt->SetCaption(QStringLiteral("Day Total"));
        frame->SetCaption(QStringLiteral("Unit"));
        frameQt->SetCaption(QStringLiteral("Unit"));
        same(panel, panelQt, "panel renamed");
        same(frame, frameQt, "frame renamed");
        for (QWidget* control : std::initializer_list<QWidget*>{panel, panelQt, frame, frameQt}) {
            control->hide();
        }
        same(panel, panelQt, "panel hidden");
        same(frame, frameQt, "frame hidden");
        delete panel;
        delete panelQt;
        delete frame;
        delete frameQt;
    }
    // Widgets that are not grid controls keep Qt's own interfaces.
    auto* button = new QPushButton(QStringLiteral("&Delete"), &window);
    QAccessibleInterface* buttonInterface = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(buttonInterface, nullptr);
    EXPECT_NE(typeid(*buttonInterface), typeid(QAccessibleWidget));
    EXPECT_EQ(buttonInterface->role(), QAccessible::Button);
}

TEST(ThreeDFrameTest, CaptionSitsOnTheTopEdge)
{
    struct Case
    {
        PanelAlignment alignment;
        bool bLeft;
    } cases[] = {{PanelAlignment::LeftMiddle, true}, {PanelAlignment::RightMiddle, false}};
    for (const Case& c : cases) {
        CThreeDFrame frame(nullptr, QStringLiteral("Information"));
        frame.resize(200, 120);
        frame.SetAlignment(c.alignment);
        frame.SetForeColor(COLORREF_RED);
        const QImage image = Grab(frame);
        const QRect caption = frame.CaptionRect();
        ASSERT_TRUE(caption.isValid());
        EXPECT_EQ(caption.top(), 0);
        EXPECT_EQ(caption.height(), frame.fontMetrics().height());
        EXPECT_EQ(c.bLeft, caption.center().x() < 100);

        // Red glyphs inside the caption box only.
        int redInside = 0, redOutside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                if (p.red() > 160 && p.green() < 100 && p.blue() < 100)
                    ++(caption.contains(x, y) ? redInside : redOutside);
            }
        EXPECT_GT(redInside, 0);
        EXPECT_EQ(redOutside, 0);

        // The etched line runs along the caption's middle but breaks behind the caption.
        const int lineY = frame.fontMetrics().height() / 2;
        const int outsideX = c.bLeft ? 190 : 4;
        EXPECT_EQ(Pixel(image, outsideX, lineY), QColor(0x80, 0x80, 0x80));
        EXPECT_EQ(Pixel(image, outsideX, lineY + 1), QColor(255, 255, 255));
        EXPECT_EQ(Pixel(image, 100, 119), QColor(255, 255, 255));
        EXPECT_EQ(Pixel(image, caption.left() - 1, lineY), QColor(0xC0, 0xC0, 0xC0));
    }
}

TEST(FatWarningBitmapTest, FourDrawingsOnAGreyFace)
{
    const QColor green(0, 255, 0), red(255, 0, 0), white(255, 255, 255), black(0, 0, 0);
    const QColor face(0xC0, 0xC0, 0xC0);
    struct Case
    {
        int id;
        QColor disc;
        bool bBar;
    } cases[] = {{134, green, false}, {135, red, true}, {137, white, false}, {138, white, true}};
    for (const Case& c : cases) {
        const QPixmap pixmap = FatWarningBitmap(c.id);
        ASSERT_FALSE(pixmap.isNull()) << c.id;
        EXPECT_EQ((QSizeF(pixmap.size()) / pixmap.devicePixelRatio()).toSize(), QSize(30, 30));
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
        // Off the diagonal, inside the disc.
        EXPECT_EQ(Pixel(image, 19, 10), c.disc) << c.id;
        EXPECT_EQ(Pixel(image, 10, 19), c.disc) << c.id;
        // The centre carries the bar or the disc.
        EXPECT_EQ(Pixel(image, 14, 14), c.bBar ? black : c.disc) << c.id;
        // Raised face: light top-left edge, dark bottom-right edge, grey in the corners.
        EXPECT_EQ(Pixel(image, 10, 0), white) << c.id;
        EXPECT_EQ(Pixel(image, 0, 10), white) << c.id;
        EXPECT_EQ(Pixel(image, 29, 10), black) << c.id;
        EXPECT_EQ(Pixel(image, 10, 29), black) << c.id;
        EXPECT_EQ(Pixel(image, 10, 28), QColor(0x80, 0x80, 0x80)) << c.id;
        EXPECT_EQ(Pixel(image, 3, 3), face) << c.id;
        EXPECT_EQ(Pixel(image, 25, 25), face) << c.id;
    }
    EXPECT_TRUE(FatWarningBitmap(136).isNull());
    EXPECT_TRUE(FatWarningBitmap(0).isNull());
}

TEST(BitmapButtonTest, SizedToItsBitmapAndClickable)
{
    QWidget window;
    window.resize(100, 100);
    auto* button = new CBitmapButton(&window);
    EXPECT_FALSE(button->LoadBitmap(999));
    ASSERT_TRUE(button->LoadBitmap(IDB_FATWARNING));
    button->SizeToContent();
    EXPECT_EQ(button->size(), QSize(30, 30));
    window.show();

    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    const QPointF at(15, 15);
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    EXPECT_TRUE(button->isDown());
    QApplication::sendEvent(button, &release);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->focusPolicy(), Qt::ClickFocus);

    // The picture is the whole face: same pixels as the bitmap itself.
    const QImage drawn = Grab(*button);
    const QImage bitmap = FatWarningBitmap(IDB_FATWARNING).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Pixel(drawn, 19, 10), Pixel(bitmap, 19, 10));
    EXPECT_EQ(Pixel(drawn, 14, 14), QColor(0, 0, 0));
}

// A loaded bitmap is drawn only when the button first paints or is asked for it; until then the button is
// already sized as the bitmap. Whichever of LoadBitmap and SetPixmap came last is the picture.
TEST(BitmapButtonTest, ALoadedBitmapLooksAsTheBitmapGivenDirectly)
{
    QWidget window;
    window.resize(200, 60);
    window.show();
    int x = 0;
    for (const int id : {IDB_FATOK, IDB_FATWARNING, IDB_FATOK_MONO, IDB_FATWARNING_MONO}) {
        const QPixmap bitmap = FatWarningBitmap(id);
        auto* loaded = new CBitmapButton(&window);
        loaded->hide();
        ASSERT_TRUE(loaded->LoadBitmap(id));
        loaded->SizeToContent();
        auto* given = new CBitmapButton(&window);
        given->SetPixmap(bitmap);
        given->SizeToContent();
        EXPECT_EQ(loaded->size(), given->size()) << id;
        loaded->move(x, 0);
        given->move(x, 30);
        x += 40;
        loaded->show();
        EXPECT_EQ(Grab(*loaded), Grab(*given)) << id;
        EXPECT_EQ(loaded->GetPixmap().toImage(), bitmap.toImage()) << id;
    }

    CBitmapButton button;
    button.LoadBitmap(IDB_FATOK);
    button.SetPixmap(FatWarningBitmap(IDB_FATWARNING));
    EXPECT_EQ(button.GetPixmap().toImage(), FatWarningBitmap(IDB_FATWARNING).toImage());
    button.LoadBitmap(IDB_FATOK_MONO);
    EXPECT_EQ(button.GetPixmap().toImage(), FatWarningBitmap(IDB_FATOK_MONO).toImage());
    EXPECT_FALSE(button.LoadBitmap(136));
    EXPECT_EQ(button.GetPixmap().toImage(), FatWarningBitmap(IDB_FATOK_MONO).toImage());
}

TEST(BitmapButtonTest, FocusRectangleWhenFocused)
{
    QWidget window;
    window.resize(100, 100);
    auto* button = new CBitmapButton(&window);
    button->LoadBitmap(IDB_FATOK);
    button->SizeToContent();
    window.show();
    QApplication::setActiveWindow(&window);
    const QImage before = Grab(*button);
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    const QImage after = Grab(*button);
    // The dotted rectangle sits 4 pixels inside the edge, on the grey face.
    EXPECT_EQ(Pixel(before, 10, 4), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_GT(CountInRow(after, 4, QColor(0, 0, 0)), 3);
    EXPECT_LT(CountInRow(after, 4, QColor(0, 0, 0)), 21); // dotted, not solid
}

TEST(TextWrapperTest, BreaksAtBlanksIntoLinesThatFit)
{
    const QFont font = QApplication::font();
    const CTextWrapper wrapper(font);
    const QFontMetrics fm(font);
    const QString texts[] = {
        "- Beef, ground, lean, broiled medium, with gravy, onions and mushrooms on a toasted roll (1 "
        "sandwich)",
        "- Eggs, cooked, fried (1 egg)",
        "- 40% bran flakes, Kellogg's (1 oz)",
        "- Two  blanks  between   words and a trailing blank ",
    };
    for (const QString& text : texts)
        for (int width : {60, 100, 150, 233, 400, 2000}) {
            const CTextWrapper::Result r = wrapper.Wrap(text, width);
            ASSERT_TRUE(r.bPreWrapped) << text.toStdString();
            // Only blanks turn into breaks.
            EXPECT_EQ(QString(r.strDrawn).replace('\n', ' '), text);
            const QStringList lines = r.strDrawn.split('\n');
            EXPECT_EQ(r.nHeight, wrapper.LinesHeight(static_cast<int>(lines.size())));
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QString line = lines[i];
                // Every line fits (kerning may shift it by a pixel), unless it is one word too wide for any
                // line.
                if (line.trimmed().contains(' ')) {
                    EXPECT_LE(fm.horizontalAdvance(line.trimmed()), width + 1)
                        << line.toStdString() << " @" << width;
                }
                // Greedy: the next line's first word would not have fitted on this one.
                if (i + 1 < lines.size()) {
                    const QString joined = line + ' ' + lines[i + 1].section(' ', 0, 0);
                    EXPECT_GT(fm.horizontalAdvance(joined), width - 2)
                        << joined.toStdString() << " @" << width;
                }
            }
        }
    // A short text is one line of the font's height.
    EXPECT_EQ(wrapper.Wrap("- Milk (1 cup)", 400).nHeight,
              fm.boundingRect(QRect(0, 0, 400, 400), 0, "x").height());
    EXPECT_EQ(wrapper.Wrap("- Milk (1 cup)", 400).strDrawn, "- Milk (1 cup)");
    // One word wider than the line stays whole on its line.
    EXPECT_EQ(wrapper.Wrap("Supercalifragilistic", 20).strDrawn, "Supercalifragilistic");
}

// Random texts of letters and runs of blanks at random widths: the breaks only ever replace blanks, no line
// is left without a letter, and the height counts the lines.
TEST(TextWrapperTest, RandomTextsKeepTheirInvariants)
{
    const CTextWrapper wrapper(QApplication::font());
    std::mt19937 random(20261222);
    const QString alphabet =
        QStringLiteral("  abcdefghijklmnopqrstuvwxyzABCDEFGHIJ(),.%;'-0123456789\u00e9\u00fc");
    for (int n = 0; n < 500; ++n) {
        QString text;
        const int length = static_cast<int>(random() % 120);
        for (int i = 0; i < length; ++i)
            text += alphabet[static_cast<qsizetype>(random() % alphabet.size())];
        const int width = static_cast<int>(random() % 300) - 10;
        const CTextWrapper::Result r = wrapper.Wrap(text, width);
        ASSERT_TRUE(r.bPreWrapped);
        EXPECT_EQ(QString(r.strDrawn).replace('\n', ' '), text);
        const QStringList lines = r.strDrawn.split('\n');
        EXPECT_EQ(r.nHeight, wrapper.LinesHeight(static_cast<int>(lines.size())));
        if (lines.size() > 1) {
            for (const QString& line : lines)
                EXPECT_FALSE(line.trimmed().isEmpty()) << text.toStdString() << " @" << width;
        }
    }
    // Leading blanks never make an empty first line.
    EXPECT_EQ(wrapper.Wrap("   Supercalifragilistic word", 30).strDrawn, "   Supercalifragilistic\nword");
}

TEST(TextWrapperTest, HeightsMatchQtsOwnLayout)
{
    const QFont font = QApplication::font();
    const CTextWrapper wrapper(font);
    const QFontMetrics fm(font);
    for (int lines = 1; lines <= 4; ++lines) {
        const QString text = QStringList(lines, QStringLiteral("Milk")).join('\n');
        EXPECT_EQ(wrapper.LinesHeight(lines),
                  fm.boundingRect(QRect(0, 0, 500, 500), Qt::AlignLeft, text).height());
    }
    // Texts beyond Latin-1 or with control characters are left to Qt's word wrap, with Qt's height.
    for (const QString& text :
         {QStringLiteral("- \u041F\u0438\u0440\u043E\u0433 with many more words to wrap"),
          QStringLiteral("- Soup\twith a tab and more words to wrap")}) {
        const CTextWrapper::Result r = wrapper.Wrap(text, 80);
        EXPECT_FALSE(r.bPreWrapped);
        EXPECT_EQ(r.strDrawn, text);
        EXPECT_EQ(r.nHeight,
                  fm.boundingRect(QRect(0, 0, 80, 1 << 20), CTextWrapper::DrawFlags(r), text).height());
        EXPECT_GT(r.nHeight, fm.height());
    }
}

// The pixels of a wrapped text as a list draws a row, clipped to the row and indented in it: by drawText,
// and from a kept layout.
struct DrawnRow
{
    QImage expected;
    QImage actual;
    bool bComposed = false;
};

DrawnRow DrawRowBothWays(const CTextWrapper::Result& r, const QFont& font, int width,
                         const QTransform& transform = QTransform())
{
    const QRect row(3, 2, width + 4, r.nHeight);
    const QRect textRect = row.adjusted(2, 0, 0, 0);
    const QRectF reach = transform.mapRect(QRectF(0, 0, width + 12, r.nHeight + 6));
    DrawnRow drawn;
    drawn.expected =
        QImage(int(std::ceil(reach.right())), int(std::ceil(reach.bottom())), QImage::Format_RGB32);
    drawn.expected.fill(Qt::white);
    drawn.actual = drawn.expected;
    {
        QPainter painter(&drawn.expected);
        painter.setTransform(transform);
        painter.setClipRect(row);
        painter.setFont(font);
        painter.setPen(Qt::blue);
        painter.drawText(textRect, CTextWrapper::DrawFlags(r), r.strDrawn);
    }
    {
        QPainter painter(&drawn.actual);
        painter.setTransform(transform);
        painter.setClipRect(row);
        painter.setPen(Qt::blue);
        const CWrappedTextLayout layout(r.strDrawn, font);
        drawn.bComposed = layout.IsComposed();
        layout.Draw(painter, textRect);
    }
    return drawn;
}

std::vector<QFont> ListFonts()
{
    std::vector<QFont> fonts;
    for (const int points : {8, 9, 12}) {
        QFont font = QApplication::font();
        font.setPointSize(points);
        fonts.push_back(font);
    }
    QFont italic = QApplication::font();
    italic.setItalic(true);
    italic.setBold(true);
    fonts.push_back(italic);
    return fonts;
}

// Kept layouts are drawn instead of drawText at every paint, so they must give its very pixels: every
// built-in food name, wrapped at widths where some words cannot fit (drawText then clips), in fonts whose
// glyphs reach past their advances. Latin-1 names in these fonts are composed from their words, each shaped
// once; the pixels show that composing them gives drawText's glyphs at drawText's positions.
TEST(WrappedTextLayoutTest, DrawsTheSamePixelsAsDrawText)
{
    int nCompared = 0;
    int nComposed = 0;
    for (const QFont& font : ListFonts()) {
        const CTextWrapper wrapper(font);
        for (const int width : {40, 150, 360}) {
            for (int food = 0; food < BUILTIN_FOOD_COUNT; ++food) {
                const QString text =
                    QStringLiteral("- ") +
                    QString::fromStdString(CFood::GetFoodName(static_cast<std::uint16_t>(food)))
                        .section(QLatin1Char(';'), 1);
                const CTextWrapper::Result r = wrapper.Wrap(text, width);
                if (!r.bPreWrapped)
                    continue;
                const DrawnRow drawn = DrawRowBothWays(r, font, width);
                ASSERT_EQ(drawn.actual, drawn.expected) << r.strDrawn.toStdString() << " at width " << width
                                                        << " in " << font.toString().toStdString();
                ++nCompared;
                nComposed += drawn.bComposed;
            }
        }
    }
    EXPECT_GT(nCompared, 9000);
    // Else the composing would go untested: every built-in name is plain Latin-1.
    EXPECT_EQ(nComposed, nCompared);
}

// Personal names may hold anything the user typed: blanks in runs, at either end, letters that kern or join
// within a word, Latin-1 signs that are no letters, controls, and letters beyond Latin-1. Each is drawn as
// drawText draws it, composed or laid out by Qt, and so is a list row on a painter that moves or scales, in a
// font that spaces its letters, or in one that kerns letters with a blank.
TEST(WrappedTextLayoutTest, DrawsPersonalNamesAsDrawTextInAnyFontAndPainter)
{
    const QString names[] = {
        QStringLiteral("- My  own   soup with two and three blanks"),
        QStringLiteral("-  Leading and trailing blanks   "),
        QStringLiteral("- AVATAR Tea, Wafers; Yogurt \"LTA\" office ffi fl"),
        QStringLiteral("- Caf\u00E9 cr\u00E8me br\u00FBl\u00E9e, \u00E6\u00F8\u00E5 \u00DF \u00FF \u00BD "
                       "\u00A9\u00AE\u00B0"),
        QStringLiteral("- Non\u00A0breaking\u00A0blanks stay\u00A0together"),
        QStringLiteral("- Soft\u00ADhyphen\u00ADated words in a name"),
        QStringLiteral("- Control \u0085 sign and \u007F delete"),
        QStringLiteral("- Supercalifragilisticexpialidociouslylongwordwithoutblanks and more"),
        QStringLiteral("- !!! ??? ... ,,, ;;; ((( ))) --- ___"),
        QStringLiteral("-"),
        QStringLiteral("- \u041F\u0438\u0440\u043E\u0433 is not Latin-1"),
    };
    QFont spaced = QApplication::font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    std::vector<QFont> fonts = ListFonts();
    fonts.push_back(spaced);
    const QTransform painters[] = {QTransform(), QTransform::fromTranslate(7, 3),
                                   QTransform::fromScale(2, 2)};
    int nComposed = 0;
    int nLaidOut = 0;
    for (const QFont& font : fonts) {
        const CTextWrapper wrapper(font);
        for (const QString& name : names) {
            for (const int width : {40, 150, 360}) {
                const CTextWrapper::Result r = wrapper.Wrap(name, width);
                if (!r.bPreWrapped)
                    continue;
                for (const QTransform& transform : painters) {
                    const DrawnRow drawn = DrawRowBothWays(r, font, width, transform);
                    ASSERT_EQ(drawn.actual, drawn.expected)
                        << r.strDrawn.toStdString() << " at width " << width << " in "
                        << font.toString().toStdString() << " moved by " << transform.dx() << " scaled by "
                        << transform.m11();
                    (drawn.bComposed ? nComposed : nLaidOut) += 1;
                }
            }
        }
    }
    // Both ways were drawn: composed names, and the soft hyphen, controls and spaced font through Qt.
    EXPECT_GT(nComposed, 0);
    EXPECT_GT(nLaidOut, 0);
}

// Some fonts kern a few capitals with a blank beside them ("A ", " T"): a row with one of them beside a blank
// is left to Qt, and rows without them are still composed.
TEST(WrappedTextLayoutTest, LeavesToQtTheRowsWhoseLettersKernWithABlank)
{
    struct Case
    {
        QString name;
        bool bComposed;
    } cases[] = {
        {QStringLiteral("- Rice, boiled with salt (no butter)"), true},
        {QStringLiteral("- Vitamin A and more words"), false},
        {QStringLiteral("- Tea with TYPE Y milk"), false},
        {QStringLiteral("- Rice, sAVTy and sWAVy inside words"), true},
        {QStringLiteral("- Rice again, boiled after them"), true},
        // Kerning capitals met first in rows shaped whole for their new words, after a double blank and
        // beside a ligature; then rows of the same signs away from blanks.
        {QStringLiteral("- Toffee  cake, waffles"), false},
        {QStringLiteral("- Yams, office lunch muffins"), false},
        {QStringLiteral("- Muffins and cake, waffles  boiled"), true},
    };
    for (const QString& family : {QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif")}) {
        const QFont font(family, 11);
        const CTextWrapper wrapper(font);
        for (const Case& c : cases) {
            for (const int width : {60, 360}) {
                const CTextWrapper::Result r = wrapper.Wrap(c.name, width);
                ASSERT_TRUE(r.bPreWrapped);
                const DrawnRow drawn = DrawRowBothWays(r, font, width);
                ASSERT_EQ(drawn.actual, drawn.expected)
                    << r.strDrawn.toStdString() << " in " << font.toString().toStdString();
                EXPECT_EQ(drawn.bComposed, c.bComposed)
                    << r.strDrawn.toStdString() << " in " << font.toString().toStdString();
            }
        }
    }
}

// A row with new words is shaped whole and its words are kept from that one layout. Drawn the first time
// (cold) and again from the kept words (warm), it gives drawText's pixels, and each kept word has the glyphs,
// positions and width Qt gives the word shaped alone.
TEST(WrappedTextLayoutTest, KeepsTheWordsOfARowShapedWholeAsTheyAreShapedAlone)
{
    const QString names[] = {
        QStringLiteral("- Cheese, cheddar, grated (mild or strong)"),
        QStringLiteral("- My  own   soup,   office ffi fl  "),
        QStringLiteral("-  Caf\u00E9 cr\u00E8me br\u00FBl\u00E9e, \u00E6\u00F8\u00E5 \u00DF \u00BD \u00A9"),
        QStringLiteral("- Non\u00A0breaking\u00A0blanks stay\u00A0together and Rice boiled"),
        QStringLiteral("- Wafers, Tea and Yogurt \"LTA\" Vitamin A"),
    };
    std::vector<QFont> fonts = ListFonts();
    fonts.emplace_back(QStringLiteral("Liberation Sans"), 11);
    int nHarvested = 0;
    for (const QFont& font : fonts) {
        const CTextWrapper wrapper(font);
        for (const QString& name : names) {
            for (const int width : {60, 150, 360}) {
                const CTextWrapper::Result r = wrapper.Wrap(name, width);
                ASSERT_TRUE(r.bPreWrapped);
                const std::string where = r.strDrawn.toStdString() + " in " + font.toString().toStdString();
                CWrappedTextLayout::ForgetKeptWords();
                const DrawnRow cold = DrawRowBothWays(r, font, width);
                ASSERT_EQ(cold.actual, cold.expected) << "cold " << where;
                const std::size_t nKept = CWrappedTextLayout::KeptWordCount(font);
                const DrawnRow warm = DrawRowBothWays(r, font, width);
                ASSERT_EQ(warm.actual, warm.expected) << "warm " << where;
                EXPECT_EQ(warm.bComposed, cold.bComposed) << where;
                // Composed only from words kept by the cold drawing.
                EXPECT_EQ(CWrappedTextLayout::KeptWordCount(font), nKept) << where;
                for (const QString& word :
                     r.strDrawn.split(QRegularExpression(QStringLiteral("[ \n]")), Qt::SkipEmptyParts)) {
                    const std::size_t nBefore = CWrappedTextLayout::KeptWordCount(font);
                    const CWrappedTextLayout kept(word, font);
                    if (CWrappedTextLayout::KeptWordCount(font) != nBefore)
                        continue; // not kept: its row was left to Qt
                    ASSERT_TRUE(kept.IsComposed()) << word.toStdString() << " of " << where;
                    QTextLayout alone(word, font);
                    alone.beginLayout();
                    QTextLine line = alone.createLine();
                    line.setLineWidth(1 << 20);
                    line.setLeadingIncluded(true);
                    alone.endLayout();
                    const QList<QGlyphRun> runs = alone.glyphRuns();
                    ASSERT_EQ(runs.size(), 1);
                    EXPECT_EQ(kept.Glyphs().glyphIndexes(), runs[0].glyphIndexes()) << word.toStdString();
                    EXPECT_EQ(kept.Glyphs().positions(), runs[0].positions()) << word.toStdString();
                    EXPECT_EQ(kept.Extent().width(), line.naturalTextWidth()) << word.toStdString();
                    ++nHarvested;
                }
            }
        }
    }
    // Most words are kept from their rows; the non-breaking blanks' lines and Liberation's kerning
    // capitals beside a blank were met too.
    EXPECT_GT(nHarvested, 300);
}

TEST(ScreenQueriesTest, OverridesDecideBothTests)
{
    struct Case
    {
        int depth;
        int height;
        bool bMono;
        bool bLow;
    } cases[] = {
        {1, 479, true, true}, {4, 480, false, false}, {24, 200, false, true}, {32, 1080, false, false}};
    for (const Case& c : cases) {
        SetScreenDepthOverride(c.depth);
        SetScreenHeightOverride(c.height);
        EXPECT_EQ(IsMonochromeDisplay(), c.bMono) << c.depth;
        EXPECT_EQ(IsLowResolutionScreen(), c.bLow) << c.height;
    }
    SetScreenDepthOverride(std::nullopt);
    SetScreenHeightOverride(std::nullopt);
    // The offscreen screen is a colour screen of at least 480 lines.
    EXPECT_FALSE(IsMonochromeDisplay());
    EXPECT_EQ(IsLowResolutionScreen(), QGuiApplication::primaryScreen()->size().height() < 480);
}

} // namespace

#include "test_controls.moc"
