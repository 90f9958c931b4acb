/*
 * Checks the About box from its layout arithmetic down to single pixels. Boxes built from
 * hand-made CSystemFacts pin exact texts, sizes and colours, while ShowAboutBox runs against the
 * live machine, where just the ending of each text can be known beforehand. A modal box blocks its
 * caller, so the tests that run one queue a timer first and let it read, click or close the box
 * from inside the modal loop. Expected positions are computed through CDialogUnits from the box's
 * own font, so they follow whatever font the machine supplies.
 */
#include "app/AboutDlg.h"
#include "app/HelpWindow.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(DialogUnits, MapEachCornerRounded)
{
    const CDialogUnits du(6, 13); // the classic 8-point dialog font
    // Horizontal units are quarters of the base width and vertical ones eighths of the base
    // height; the edges are rounded, not the extents. Top 30 * 13 / 8 = 48.75 gives 49 and bottom
    // 31 * 13 / 8 = 50.375 gives 50, a height of 1, where rounding the height 1.625 by itself
    // would give 2. QRect's second point is the last pixel inside, hence 49 and 355 rather than 50
    // and 356.
    EXPECT_EQ(du.Rect(53, 30, 184, 1), QRect(QPoint(80, 49), QPoint(355, 49)));
    EXPECT_EQ(du.Rect(6, 6, 38, 40), QRect(QPoint(9, 10), QPoint(65, 74)));
    EXPECT_EQ(du.Size(261, 99), QSize(392, 161));
    EXPECT_EQ(du.Rect(0, 0, 4, 8).size(), QSize(6, 13));
    const CDialogUnits degenerate(0, -3);
    EXPECT_EQ(degenerate.BaseWidth(), 1);
    EXPECT_EQ(degenerate.BaseHeight(), 1);
}

struct FactsCase
{
    const char* name;
    CSystemFacts facts;
    const char* memory;
    const char* coprocessor;
    const char* disk;
};

TEST(AboutBox, FillsInTheMachineFacts)
{
    // An absent value reads "Unavailable" but a known 0 still reads "0 KB Free", so the two must
    // stay distinct. Both large values exceed 4294967295 and would show other digits if cut to 32
    // bits.
    const FactsCase cases[] = {
        {"all known", {2348, true, 123456}, "2348 KB Free", "Present", "123456 KB Free"},
        {"nothing known", {std::nullopt, false, std::nullopt}, "Unavailable", "Not present", "Unavailable"},
        {"disk cannot be asked", {1, true, std::nullopt}, "1 KB Free", "Present", "Unavailable"},
        {"beyond 32 bits",
         {8589934592ULL, true, 5000000000ULL},
         "8589934592 KB Free",
         "Present",
         "5000000000 KB Free"},
        {"zero", {0, false, 0}, "0 KB Free", "Not present", "0 KB Free"},
    };
    for (const FactsCase& c : cases) {
        CAboutBox box(c.facts);
        EXPECT_EQ(box.MemoryValue(), c.memory) << c.name;
        EXPECT_EQ(box.CoprocessorValue(), c.coprocessor) << c.name;
        EXPECT_EQ(box.DiskValue(), c.disk) << c.name;
    }
}

TEST(AboutBox, TitleTextsAndOkButton)
{
    CAboutBox box(CSystemFacts{2348, true, 99});
    EXPECT_EQ(box.windowTitle(), "About Quorvanta Gravidel");
    QStringList texts;
    for (QLabel* label : box.findChildren<QLabel*>())
        texts.append(label->text());
    for (const char* text : {"Quorvanta Gravidel for Windows", "Available Memory:", "Math Co-processor:",
                             "Disk Space:", "2348 KB Free", "Present", "99 KB Free"})
        EXPECT_TRUE(texts.contains(text)) << text;
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_EQ(box.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // F1 in the box explains it: it names its own topic.
    EXPECT_EQ(HelpTopicForWidget(box.findChild<QPushButton*>()), "index.html#help-about");

    const CDialogUnits du(box.font());
    EXPECT_EQ(box.size(), du.Size(261, 99));
    QList<QPushButton*> buttons = box.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), "OK");
    EXPECT_TRUE(buttons[0]->isDefault());
    EXPECT_EQ(buttons[0]->geometry(), du.Rect(215, 6, 40, 14));

    // The click waits in the event queue until exec() runs its loop, because exec() returns only
    // after the box has closed.
    QTimer::singleShot(0, buttons[0], &QPushButton::click);
    EXPECT_EQ(box.exec(), QDialog::Accepted);
}

TEST(AboutBox, ShowAboutBoxAsksThisMachine)
{
    // Closed as soon as it is up; what matters is that the live facts come through.
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        if (auto* box = qobject_cast<CAboutBox*>(QApplication::activeModalWidget())) {
            seen = true;
            EXPECT_TRUE(box->MemoryValue().endsWith(" KB Free"));
            EXPECT_TRUE(box->DiskValue().endsWith(" KB Free")); // the current folder exists
        }
    });
    // Whatever happened above, the modal loop ends.
    QTimer::singleShot(50, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    ShowAboutBox(nullptr);
    // Stays false if the timer found no About box, in which case the checks inside it did not run
    // either.
    EXPECT_TRUE(seen);
}

// The disk line of the About box shown over the current folder.
QString DiskLineShown()
{
    QString disk;
    QTimer::singleShot(0, [&disk] {
        if (auto* box = qobject_cast<CAboutBox*>(QApplication::activeModalWidget())) {
            disk = box->DiskValue();
            box->reject();
        }
    });
    ShowAboutBox(nullptr);
    return disk;
}

TEST(AboutBox, DiskSpaceOfAnyCurrentFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray base = QFile::encodeName(dir.path());
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    // A folder name that is no valid text, and a folder removed while the program works in it.
    for (const char* name : {"day\xff\xfe", "gone"}) {
        SCOPED_TRACE(name);
        // Joined as bytes, since 0xff 0xfe is not valid UTF-8 and could be altered on the way
        // through a QString.
        const QByteArray path = base + '/' + name;
        ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
        ASSERT_EQ(::chdir(path.constData()), 0);
        // Only "gone" reaches rmdir; the other name short-circuits to true. It runs after chdir,
        // so the process is then standing in a folder that no longer has a name.
        const bool bRemoved = QByteArray(name) != "gone" || ::rmdir(path.constData()) == 0;
        const QString disk = DiskLineShown();
        // Going back comes before the checks, so a failed one does not leave later tests working
        // in the temporary folder.
        ASSERT_EQ(::chdir(previous), 0);
        EXPECT_TRUE(bRemoved);
        EXPECT_TRUE(disk.endsWith(" KB Free")) << disk.toStdString();
    }
}

// The framed icon, pixel by pixel, in the About box where it sits on the white dialog background.
TEST(IconFrame, DrawsTheFrameShadowAndDoubledIcon)
{
    ASSERT_EQ(CIconFrame::IconSize(), QSize(32, 32));
    CAboutBox box(CSystemFacts{});
    CIconFrame* frame = box.IconFrame();
    EXPECT_EQ(frame->size(), QSize(72, 72));
    EXPECT_EQ(frame->pos(), CDialogUnits(box.font()).Rect(6, 6, 38, 40).topLeft());
    EXPECT_FALSE(frame->isEnabled());

    // Grabbing through the box instead of the frame brings in the dialog's white behind it. RGB32
    // pixels are opaque, so they compare equal to qRgb values.
    QImage image = box.grab(frame->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(72, 72));
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), grey = qRgb(64, 64, 64);
    auto at = [&](int x, int y) { return image.pixel(x, y); };
    // The frame is 68 pixels wide: 64 of icon, a 1-pixel gap and a 1-pixel line on both sides. The
    // 4-pixel shadow makes it 72.
    for (int i = 0; i < 68; ++i) {
        EXPECT_EQ(at(i, 0), black) << i;
        EXPECT_EQ(at(i, 67), black) << i;
        EXPECT_EQ(at(0, i), black) << i;
        EXPECT_EQ(at(67, i), black) << i;
        // At rows 0 and 67 this column belongs to the black frame line, so those two steps look at
        // row 1 instead.
        EXPECT_EQ(at(1, i == 0 || i == 67 ? 1 : i), white) << i; // the gap between frame and icon
        EXPECT_EQ(at(66, i == 0 || i == 67 ? 1 : i), white) << i;
    }
    for (int i = 4; i < 72; ++i)
        for (int d = 0; d < 4; ++d) {
            EXPECT_EQ(at(68 + d, i), grey) << "right shadow " << i;
            EXPECT_EQ(at(i, 68 + d), grey) << "bottom shadow " << i;
        }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(at(68 + i, 3), white) << "the shadow starts 4 pixels down";
        EXPECT_EQ(at(3, 68 + i), white) << "the shadow starts 4 pixels in";
    }
    // Inside: the 32 by 32 icon shown 64 by 64 at (2, 2), each of its pixels a 2 by 2 block.
    int coloured = 0;
    for (int y = 2; y < 66; y += 2)
        for (int x = 2; x < 66; x += 2) {
            QRgb p = at(x, y);
            EXPECT_EQ(at(x + 1, y), p);
            EXPECT_EQ(at(x, y + 1), p);
            EXPECT_EQ(at(x + 1, y + 1), p);
            coloured += p != white;
        }
    // There are 32 * 32 = 1024 blocks, each counted once by its top left pixel.
    EXPECT_GT(coloured, 200); // the program icon is there, not a blank square

    frame->SetIconPath(":/no/such/icon.svg");
    QImage blank = box.grab(frame->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    // Without an icon the frame and shadow go too, leaving all 72 by 72 pixels white. ASSERT stops
    // at the first wrong pixel instead of reporting thousands.
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 72; ++x)
            ASSERT_EQ(blank.pixel(x, y), white) << x << "," << y;
}

} // namespace
