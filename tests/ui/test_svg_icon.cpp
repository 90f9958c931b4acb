// The program's SVG icons draw exactly what Qt's own SVG icon engine draws, in every mode, size and pixel
// ratio the program asks for.
#include "app/PrerenderedIcons.h"
#include "app/ShellRegistration.h"
#include "app/SvgIcon.h"
#include "controls/SvgPicture.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <set>
#include <string>

static void InitShellResourcesForTest()
{
    Q_INIT_RESOURCE(shell);
}

namespace {

QImage Picture(const QIcon& icon, QSize size, qreal ratio, QIcon::Mode mode)
{
    return icon.pixmap(size, ratio, mode).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(SvgIcon, DrawsAsQtsOwnEngineDoes)
{
    InitShellResourcesForTest();
    InitDesktopResources();
    const char* const files[] = {":/toolbar/new.svg",   ":/toolbar/open.svg",  ":/toolbar/save.svg",
                                 ":/toolbar/print.svg", ":/toolbar/about.svg", ":/toolbar/contexthelp.svg",
                                 PROGRAM_ICON_RESOURCE, DAY_ICON_RESOURCE};
    const struct
    {
        QSize size;
        qreal ratio;
    } sizes[] = {{{16, 15}, 1.0}, {{16, 15}, 2.0}, {{16, 16}, 1.5}, {{32, 32}, 1.0}, {{48, 40}, 1.0}};
    for (const char* file : files) {
        const QString path = QString::fromLatin1(file);
        const QIcon ours = SvgIcon(path);
        const QIcon qts(path);
        ASSERT_FALSE(ours.isNull()) << file;
        for (const auto& [size, ratio] : sizes) {
            EXPECT_EQ(ours.actualSize(size), qts.actualSize(size)) << file;
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
                const QImage expected = Picture(qts, size, ratio, mode);
                ASSERT_FALSE(expected.isNull()) << file;
                // Asked twice: the second answer comes from what the first drew.
                for (int round = 0; round < 2; ++round)
                    EXPECT_EQ(Picture(ours, size, ratio, mode), expected)
                        << file << " " << size.width() << "x" << size.height() << " at " << ratio << " mode "
                        << int(mode) << " round " << round;
            }
        }
    }
}

// The pictures drawn at build time are what the renderer draws of the program's own resource now, and the
// icon hands them out as they are.
TEST(SvgIcon, PicturesDrawnAtBuildTimeAreTheResourcesDrawnNow)
{
    InitShellResourcesForTest();
    InitDesktopResources();
    std::set<std::string> resources;
    for (const CPrerenderedIcon& icon : PrerenderedIcons()) {
        const QString path = QString::fromLatin1(icon.resource);
        resources.insert(icon.resource);
        QSvgRenderer renderer(path);
        ASSERT_TRUE(renderer.isValid()) << icon.resource;
        EXPECT_EQ(QSize(icon.own.width, icon.own.height), renderer.defaultSize()) << icon.resource;
        const QSize size(icon.size.width, icon.size.height);
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter painter(&expected);
        renderer.render(&painter);
        painter.end();
        const QImage drawn(reinterpret_cast<const uchar*>(icon.pixels), size.width(), size.height(),
                           size.width() * 4, QImage::Format_ARGB32_Premultiplied);
        EXPECT_TRUE(drawn == expected) << icon.resource << " " << size.width() << "x" << size.height();
        EXPECT_TRUE(Picture(SvgIcon(path), size, 1.0, QIcon::Normal) == expected)
            << icon.resource << " " << size.width() << "x" << size.height();
    }
    // What the program shows at start: the toolbar, the day window's icon, the program's icon.
    for (const char* file :
         {":/toolbar/new.svg", ":/toolbar/open.svg", ":/toolbar/save.svg", ":/toolbar/print.svg",
          ":/toolbar/about.svg", ":/toolbar/contexthelp.svg", DAY_ICON_RESOURCE, PROGRAM_ICON_RESOURCE})
        EXPECT_EQ(resources.count(file), 1u) << file;
}

// A picture of a file at a size is what SvgPicture draws of that file at that size, taken from the pictures
// drawn at build time where one fits: the same file at another size, or another file at the same size, is
// not taken for it.
TEST(SvgIcon, APictureIsTheFileDrawnAtTheSizeAsked)
{
    InitShellResourcesForTest();
    InitDesktopResources();
    const struct
    {
        const char* file;
        QSize pixels;
    } cases[] = {
        {PROGRAM_ICON_RESOURCE, {32, 32}},   {PROGRAM_ICON_RESOURCE, {16, 16}},
        {PROGRAM_ICON_RESOURCE, {128, 128}}, {PROGRAM_ICON_RESOURCE, {48, 48}},
        {PROGRAM_ICON_RESOURCE, {32, 16}},   {DAY_ICON_RESOURCE, {16, 16}},
        {DAY_ICON_RESOURCE, {32, 32}},       {":/toolbar/new.svg", {16, 15}},
        {":/toolbar/open.svg", {16, 15}},    {":/toolbar/open.svg", {32, 30}},
    };
    for (const auto& [file, pixels] : cases) {
        const QString path = QString::fromLatin1(file);
        const QImage expected = SvgPicture(path, pixels);
        ASSERT_FALSE(expected.isNull()) << file;
        EXPECT_TRUE(SvgIconPicture(path, pixels).convertToFormat(expected.format()) == expected)
            << file << " " << pixels.width() << "x" << pixels.height();
    }
    EXPECT_TRUE(SvgIconPicture(QStringLiteral(":/no/such/icon.svg"), QSize(32, 32)).isNull());
}

TEST(SvgIcon, AMissingOrBrokenFileGivesANullIcon)
{
    EXPECT_TRUE(SvgIcon(QStringLiteral(":/no/such/icon.svg")).isNull());
    EXPECT_TRUE(SvgIcon(QStringLiteral(GRAVIDEL_TEST_DATA "/example45.qdy")).isNull());
}

} // namespace
