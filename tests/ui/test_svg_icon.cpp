// The program's SVG icons draw exactly what Qt's own SVG icon engine draws, in every mode, size and pixel
// ratio the program asks for.
#include "app/ShellRegistration.h"
#include "app/SvgIcon.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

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

TEST(SvgIcon, AMissingOrBrokenFileGivesANullIcon)
{
    EXPECT_TRUE(SvgIcon(QStringLiteral(":/no/such/icon.svg")).isNull());
    EXPECT_TRUE(SvgIcon(QStringLiteral(GRAVIDEL_TEST_DATA "/example45.qdy")).isNull());
}

} // namespace
