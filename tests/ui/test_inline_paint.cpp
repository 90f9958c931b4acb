// Tool bars and scroll bars drawn by the application's style so that Qt's raster engine blends them on the
// painting thread: the pixels are those the wrapped style draws, on every kind of painter, and no segment
// of the drawing waits for the thread pool.
#include "controls/LazyIconStyle.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSemaphore>
#include <QStyleFactory>
#include <QStyleOption>
#include <QThreadPool>
#include <QToolBar>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Draw = std::function<void(const QStyle&, QPainter&)>;

// A painter as something may hand one to the style.
struct SPainterCase
{
    const char* name;
    QImage::Format format;
    // Drawn multiplies the image's size by this and then sets it on the image, so a drawing of 36
    // by 80 with a ratio of 2 gets 72 by 160 pixels and still covers the same logical area.
    qreal ratio = 1;    // the device's pixel ratio
    QPointF offset;     // where the element's origin lies on the device
    qreal scale = 1;    // a scaling of the painter's own
    bool bClip = false; // a clip of the painter's own, cutting through the element
    qreal opacity = 1;
    // Goes with a ratio of 1, because Drawn makes the pixmap before it sets the ratio, and sets it
    // on the image alone.
    bool bPixmap = false;      // a pixmap instead of an image
    bool bTranslucent = false; // a translucent background, different at every pixel
};

// The values follow the order of the fields, and those left out at the end keep their defaults, so
// a new field belongs at the end of the struct. The far translation has an x of -3e9, which does
// not fit in a 32-bit int, while its y of 2e9 does. The scale of 0 gives a transform that cannot
// be inverted.
const SPainterCase PAINTERS[] = {
    {"image at an offset", QImage::Format_RGB32, 1, QPointF(7, 13)},
    {"image at the origin", QImage::Format_RGB32, 1, QPointF(0, 0)},
    {"image at a negative offset", QImage::Format_RGB32, 1, QPointF(-5, -31)},
    {"premultiplied image, translucent", QImage::Format_ARGB32_Premultiplied, 1, QPointF(3, 9), 1, false, 1,
     false, true},
    {"pixmap", QImage::Format_RGB32, 1, QPointF(2, 4), 1, false, 1, true},
    {"pixel ratio 2", QImage::Format_RGB32, 2, QPointF(5, 6)},
    {"pixel ratio 2, premultiplied", QImage::Format_ARGB32_Premultiplied, 2, QPointF(1, 2), 1, false, 1,
     false, true},
    {"scaled painter", QImage::Format_RGB32, 1, QPointF(4, 4), 1.5},
    {"painter scaled to nothing", QImage::Format_RGB32, 1, QPointF(4, 4), 0},
    {"painter translated far away", QImage::Format_RGB32, 1, QPointF(-3e9, 2e9)},
    {"half a pixel off", QImage::Format_RGB32, 1, QPointF(3.5, 2)},
    {"clipped painter", QImage::Format_RGB32, 1, QPointF(6, 3), 1, true},
    {"translucent painter", QImage::Format_ARGB32_Premultiplied, 1, QPointF(6, 3), 1, false, 0.6, false,
     true},
    {"16-bit image", QImage::Format_RGB16, 1, QPointF(2, 8)},
};

QImage Background(QSize size, const SPainterCase& painterCase)
{
    // Filled as 32-bit premultiplied whatever the case asks for, so that one loop can write whole
    // QRgb values. The conversion at the end brings the pixels to the case's format.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // A translucent alpha runs from 40 to 239, never quite clear or opaque. At x = 10, y =
            // 5 it is 40 + 85 = 125. The modulos keep alpha and colours within a byte on images of
            // any size.
            const int alpha = painterCase.bTranslucent ? 40 + (x * 7 + y * 3) % 200 : 255;
            line[x] = qPremultiply(qRgba((x * 5) % 256, (y * 3) % 256, (x + y) % 256, alpha));
        }
    }
    return image.convertToFormat(painterCase.format);
}

// What the style draws with a painter of this kind on a device of this size (in device-independent pixels).
QImage Drawn(const QStyle& style, const SPainterCase& painterCase, QSize size, const Draw& draw)
{
    // The size is in logical units and is scaled up here, since QImage counts physical pixels.
    const QSize pixels = (QSizeF(size) * painterCase.ratio).toSize();
    QImage image = Background(pixels, painterCase);
    QPixmap pixmap;
    if (painterCase.bPixmap)
        pixmap = QPixmap::fromImage(image);
    image.setDevicePixelRatio(painterCase.ratio);
    {
        // The inner block ends the painter before the image or the pixmap is read for the result.
        QPainter painter;
        if (painterCase.bPixmap)
            painter.begin(&pixmap);
        else
            painter.begin(&image);
        // Translating before scaling keeps the offset itself unscaled: with an offset of (4, 4)
        // and a scale of 1.5, the point (10, 0) lands at (19, 4). With a pixel ratio of 2, an
        // offset of (5, 6) starts at physical pixel (10, 12).
        painter.translate(painterCase.offset);
        painter.scale(painterCase.scale, painterCase.scale);
        // Set after the transform, so the rectangle is in the element's own coordinates. For a
        // drawing of 1300 by 70 it is 650 wide and 23 + 40 = 63 high, which cuts a tool bar of
        // 1280 by 30 at its left, top and right.
        if (painterCase.bClip)
            painter.setClipRect(QRect(5, 2, size.width() / 2, size.height() / 3 + 40));
        painter.setOpacity(painterCase.opacity);
        draw(style, painter);
    }
    return painterCase.bPixmap ? pixmap.toImage() : image;
}

int DifferingPixels(const QImage& a, const QImage& b)
{
    // Returns -1 rather than a count, so a wrong size or format also fails a comparison with 0,
    // and the loop below never reads outside the second image.
    if (a.size() != b.size() || a.format() != b.format())
        return -1;
    if (a == b)
        return 0;
    // The slow count runs just for images already known to differ. It tells the reader of a
    // failure how large the difference is.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// The same factory style twice, as two separate instances: one draws directly as the reference,
// the other is handed to the style under test. Neither drawing can then change the state of the
// other's style object.
struct SStyles
{
    explicit SStyles(const char* name)
        : plain(QStyleFactory::create(QLatin1String(name))), app(QStyleFactory::create(QLatin1String(name)))
    {
    }
    std::unique_ptr<QStyle> plain;
    CLazyIconStyle app;
};

constexpr const char* STYLES[] = {"fusion", "windows"};

// Draws the element under both styles with every kind of painter and compares every pixel.
void ExpectTheSamePixels(SStyles& styles, QSize size, const Draw& draw, const std::string& what)
{
    // The callback runs twice for each painter, once per style, so it must draw the same thing
    // each time and keep no state between calls. A mismatch does not stop the loop, so one run
    // names all the painters that fail.
    for (const SPainterCase& painterCase : PAINTERS) {
        const QImage plain = Drawn(*styles.plain, painterCase, size, draw);
        const QImage app = Drawn(styles.app, painterCase, size, draw);
        EXPECT_EQ(DifferingPixels(app, plain), 0) << what << ", " << painterCase.name;
    }
}

// The state goes into the option as it stands and the sub-control into activeSubControls, which
// says what part a hover or press applies to. The test adds State_Horizontal itself, so the table
// serves both orientations.
struct SScrollBarState
{
    const char* name;
    QStyle::State state;
    QStyle::SubControls active;
};

const SScrollBarState SCROLL_BAR_STATES[] = {
    {"enabled", QStyle::State_Enabled, QStyle::SC_None},
    {"disabled", QStyle::State_None, QStyle::SC_None},
    {"handle hovered", QStyle::State_Enabled | QStyle::State_MouseOver, QStyle::SC_ScrollBarSlider},
    {"handle pressed", QStyle::State_Enabled | QStyle::State_Sunken, QStyle::SC_ScrollBarSlider},
    {"down button hovered", QStyle::State_Enabled | QStyle::State_MouseOver, QStyle::SC_ScrollBarAddLine},
    {"down button pressed", QStyle::State_Enabled | QStyle::State_Sunken, QStyle::SC_ScrollBarAddLine},
    {"up button pressed", QStyle::State_Enabled | QStyle::State_Sunken, QStyle::SC_ScrollBarSubLine},
    {"page pressed", QStyle::State_Enabled | QStyle::State_Sunken, QStyle::SC_ScrollBarAddPage},
};

} // namespace

TEST(InlinePaint, ScrollBarsHaveThePixelsOfTheWrappedStyle)
{
    QScrollBar widget;
    for (const char* styleName : STYLES) {
        SStyles styles(styleName);
        for (Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
            for (int length : {40, 95, 96, 97, 190, 191, 300, 522}) {
                for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
                    for (size_t s = 0; s < std::size(SCROLL_BAR_STATES); ++s) {
                        const SScrollBarState& state = SCROLL_BAR_STATES[s];
                        QStyleOptionSlider option;
                        // Must come first: initFrom also fills in state, direction and rect from
                        // the widget, and would overwrite the values set below.
                        option.initFrom(&widget);
                        option.direction = direction;
                        option.orientation = orientation;
                        option.state = state.state;
                        if (orientation == Qt::Horizontal)
                            option.state |= QStyle::State_Horizontal;
                        option.activeSubControls = state.active;
                        option.subControls = QStyle::SC_All;
                        option.minimum = 0;
                        option.maximum = 1000;
                        // The index varies the handle's length and place along with the state. The
                        // page step grows from 60 to 739. The position is 0, 143, 286 and so on up
                        // to 858, and the eighth state wraps to 1001 % 1001 = 0, so it stays
                        // within the maximum of 1000.
                        option.pageStep = 60 + 97 * int(s);
                        option.sliderPosition = option.sliderValue = int(s * 143 % 1001);
                        option.upsideDown = orientation == Qt::Horizontal && direction == Qt::RightToLeft;
                        // Asked of the plain style once, so that both styles draw into the very
                        // same rectangle.
                        const int thickness = styles.plain->pixelMetric(QStyle::PM_ScrollBarExtent);
                        option.rect = orientation == Qt::Vertical ? QRect(0, 0, thickness, length)
                                                                  : QRect(0, 0, length, thickness);
                        const std::string what =
                            std::string(styleName) +
                            (orientation == Qt::Vertical ? " vertical " : " horizontal ") +
                            std::to_string(length) +
                            (direction == Qt::RightToLeft ? " right to left " : " ") + state.name;
                        // The extra 20 by 40 leaves background around the element, so paint that
                        // strays outside its rectangle is compared too. With a larger scale the
                        // element may run past the image's edge, which tests drawing cut off by
                        // the device.
                        ExpectTheSamePixels(
                            styles, option.rect.size() + QSize(20, 40),
                            [&](const QStyle& style, QPainter& painter) {
                                style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &widget);
                            },
                            what);
                    }
                }
            }
        }
    }
}

TEST(InlinePaint, ToolBarsHaveThePixelsOfTheWrappedStyle)
{
    QMainWindow window;
    auto* inWindow = new QToolBar(&window);
    QToolBar alone;
    const QStyleOptionToolBar::ToolBarPosition lines[] = {
        QStyleOptionToolBar::Beginning, QStyleOptionToolBar::Middle, QStyleOptionToolBar::End,
        QStyleOptionToolBar::OnlyOne};
    for (const char* styleName : STYLES) {
        SStyles styles(styleName);
        // The null entry stands for a caller that passes no widget to the style. The option still
        // has to be filled from some widget, so the window takes its place in initFrom below.
        for (QToolBar* widget : {static_cast<QToolBar*>(inWindow), &alone, static_cast<QToolBar*>(nullptr)}) {
            for (Qt::ToolBarArea area :
                 {Qt::TopToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea, Qt::RightToolBarArea}) {
                const bool bHorizontal = area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
                for (int length : {60, 1280}) {
                    for (QStyleOptionToolBar::ToolBarPosition line : lines) {
                        for (bool bEnabled : {true, false}) {
                            QStyleOptionToolBar option;
                            option.initFrom(widget ? static_cast<QWidget*>(widget) : &window);
                            option.state = bEnabled ? QStyle::State_Enabled : QStyle::State_None;
                            if (bHorizontal)
                                option.state |= QStyle::State_Horizontal;
                            option.toolBarArea = area;
                            option.positionOfLine = line;
                            // An upright bar gets half the length: 60 and 1280 become 30 and 640,
                            // so the shorter one is a square of 30 by 30.
                            option.rect = bHorizontal ? QRect(0, 0, length, 30) : QRect(0, 0, 30, length / 2);
                            const std::string what = std::string(styleName) +
                                                     (widget == inWindow ? " in a window"
                                                      : widget           ? " alone"
                                                                         : " with no widget") +
                                                     " area " + std::to_string(int(area)) + " line " +
                                                     std::to_string(int(line)) + " length " +
                                                     std::to_string(length) + (bEnabled ? "" : " disabled");
                            ExpectTheSamePixels(
                                styles, option.rect.size() + QSize(20, 40),
                                [&](const QStyle& style, QPainter& painter) {
                                    style.drawControl(QStyle::CE_ToolBar, &option, &painter, widget);
                                },
                                what);
                        }
                    }
                }
            }
        }
    }
}

namespace {

// A main window with a tool bar across it and a long scroll bar beside a short one, as the program's
// window has them, built under the application's style of the moment.
struct CWindowWithBars
{
    CWindowWithBars()
    {
        window.resize(1280, 700);
        auto* toolBar = window.addToolBar(QStringLiteral("Tools"));
        toolBar->addAction(QStringLiteral("One"));
        auto* central = new QWidget;
        // Kept in a member because Pictures grabs this bar by itself. The window owns it through
        // the central widget, so the pointer must not be deleted or used after the window is gone.
        tall = new QScrollBar(Qt::Vertical, central);
        tall->setGeometry(1000, 10, 16, 600);
        tall->setRange(0, 500);
        auto* wide = new QScrollBar(Qt::Horizontal, central);
        wide->setGeometry(10, 500, 900, 16);
        wide->setRange(0, 50);
        wide->setValue(20);
        window.setCentralWidget(central);
        // Must be set before show(), which then lays out and polishes the widgets without putting
        // a window on the screen.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
    }

    // The window grabbed, and drawn into a picture at an offset over a background.
    std::vector<QImage> Pictures()
    {
        QImage rendered(1300, 760, QImage::Format_RGB32);
        rendered.fill(QColor(10, 120, 200));
        // At (9, 37) a window of 1280 by 700 ends at (1289, 737), inside the picture of 1300 by
        // 760, so a border of the fill colour remains on all sides.
        window.render(&rendered, QPoint(9, 37));
        // The order gives the index in the failure message: 0 is the grabbed window, 1 the one
        // drawn at an offset, 2 the tall scroll bar alone.
        return {window.grab().toImage(), rendered, tall->grab().toImage()};
    }

    QMainWindow window;
    QScrollBar* tall = nullptr;
};

} // namespace

TEST(InlinePaint, WindowsLookTheSameUnderTheApplicationsStyle)
{
    const QString previousStyle = QApplication::style()->name();
    std::vector<QImage> before;
    {
        // This window is gone before the style is replaced, because QApplication::setStyle applies
        // a new style to existing widgets too. Its pictures are plain images and outlive it.
        CWindowWithBars plain;
        before = plain.Pictures();
    }
    InstallLazyIconStyle();
    // Without this check a style that was not installed would go unnoticed: both windows would be
    // drawn by the same style and match.
    ASSERT_NE(dynamic_cast<CLazyIconStyle*>(QApplication::style()), nullptr);
    {
        CWindowWithBars app;
        const std::vector<QImage> after = app.Pictures();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(DifferingPixels(after[i], before[i]), 0) << "picture " << i;
    }
    // The style belongs to the whole application, so the earlier one is made again by name for the
    // tests that follow in this process.
    QApplication::setStyle(QStyleFactory::create(previousStyle));
}

namespace {

// Keeps the global thread pool's one worker busy until the drawing is done or a time has passed, then
// lets it go. Qt's raster engine waits for the segments it hands to the pool, so a drawing that hands one
// over cannot end before the worker is let go.
class CBusyPool
{
public:
    // Returns once the worker is held, with the time limit already running. The drawing to be
    // judged should therefore start straight after construction.
    explicit CBusyPool(std::chrono::milliseconds patience) : m_patience(patience)
    {
        QThreadPool* pool = QThreadPool::globalInstance();
        m_nMaxThreads = pool->maxThreadCount();
        // With a single thread allowed, one blocked task is enough to keep whatever is queued
        // after it from running.
        pool->setMaxThreadCount(1);
        QSemaphore started;
        pool->start([this, &started] {
            started.release();
            m_release.acquire();
        });
        // Waits until the task really occupies the worker. It also keeps the local semaphore alive
        // until the task, which holds a reference to it, has released it.
        started.acquire();
        m_watch = std::thread([this] {
            std::unique_lock lock(m_mutex);
            // The wait gives false only if the time ran out with the drawing unfinished. As it
            // tests the flag first, a drawing that ends before this thread gets here is not
            // missed. The worker is released in both cases, so a waiting drawing can finish
            // instead of hanging.
            if (!m_done.wait_for(lock, m_patience, [this] { return m_bDrawn; }))
                m_bLetGoFirst = true;
            m_release.release();
        });
    }

    ~CBusyPool()
    {
        // A test that leaves early has not called Drawn, and destroying a thread that is still
        // joinable would end the process. After Drawn the thread is no longer joinable, so the
        // work is not done twice.
        if (m_watch.joinable())
            Drawn();
    }
    CBusyPool(const CBusyPool&) = delete;
    CBusyPool& operator=(const CBusyPool&) = delete;

    // Whether the drawing ended with the worker still held.
    bool Drawn()
    {
        {
            std::lock_guard lock(m_mutex);
            m_bDrawn = true;
        }
        m_done.notify_all();
        // The join makes it safe to read m_bLetGoFirst below without the lock, and it means this
        // method can be called just once per object.
        m_watch.join();
        // The task uses m_release, a member of this object, so it must have ended before the
        // object goes away. The thread count is put back after that.
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(m_nMaxThreads);
        return !m_bLetGoFirst;
    }

private:
    std::chrono::milliseconds m_patience;
    int m_nMaxThreads = 1;
    // Starts empty, so the worker blocks on it until the watching thread releases it.
    QSemaphore m_release;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_bDrawn = false;
    bool m_bLetGoFirst = false;
    std::thread m_watch;
};

} // namespace

TEST(InlinePaint, NothingIsHandedToTheThreadPool)
{
    QMainWindow window;
    auto* toolBar = new QToolBar(&window);
    QScrollBar scrollBar;
    QStyleOptionToolBar toolBarOption;
    toolBarOption.initFrom(toolBar);
    toolBarOption.state |= QStyle::State_Horizontal;
    toolBarOption.toolBarArea = Qt::TopToolBarArea;
    toolBarOption.positionOfLine = QStyleOptionToolBar::OnlyOne;
    toolBarOption.rect = QRect(0, 0, 1280, 30);
    QStyleOptionSlider barOption;
    barOption.initFrom(&scrollBar);
    barOption.state = QStyle::State_Enabled;
    barOption.subControls = QStyle::SC_All;
    barOption.orientation = Qt::Vertical;
    barOption.maximum = 100;
    // With a range of 100 the handle takes 300 / (100 + 300), or three quarters, of the groove,
    // which makes it a long element to paint.
    barOption.pageStep = 300;
    barOption.rect = QRect(0, 0, 16, 600);
    const auto draw = [&](const QStyle& style) {
        QImage image(1300, 700, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        style.drawControl(QStyle::CE_ToolBar, &toolBarOption, &painter, toolBar);
        // Moves the scroll bar below the tool bar, which is 30 high. It then reaches from y = 40
        // to 640, inside the image's 700.
        painter.translate(20, 40);
        style.drawComplexControl(QStyle::CC_ScrollBar, &barOption, &painter, &scrollBar);
    };
    SStyles styles("fusion");
    {
        // Without the application's style the drawing waits for the worker: the check can tell.
        CBusyPool pool(std::chrono::milliseconds(300));
        // The segment handed over stays queued behind the held worker, so this call returns only
        // after the 300 milliseconds have run out. Drawn then reports false.
        draw(*styles.plain);
        EXPECT_FALSE(pool.Drawn());
    }
    // The long limit is not waited for when the test passes: the drawing ends by itself and Drawn
    // wakes the watching thread at once. It bounds how long a failing run takes, and leaves a slow
    // machine ample time to draw.
    CBusyPool pool(std::chrono::seconds(20));
    draw(styles.app);
    EXPECT_TRUE(pool.Drawn());
}
