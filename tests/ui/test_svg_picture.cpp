// Every SVG picture of the program, drawn through the image plugin, is what Qt's SVG renderer draws on a
// transparent image of the same size, and the program's pictures that are made of them (the fat-warning
// bitmaps) keep their pixels.
#include "controls/FatWarningBitmap.h"
#include "controls/SvgPicture.h"

#include <QDirIterator>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

static void InitAllPictureResourcesForTest()
{
    Q_INIT_RESOURCE(shell);
    Q_INIT_RESOURCE(desktop);
    Q_INIT_RESOURCE(view);
    Q_INIT_RESOURCE(plan);
}

namespace {

// What the program drew before the plugin drew its pictures: the renderer on a transparent image.
QImage RendererPicture(const QString& path, QSize pixels)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return QImage();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

QStringList ProgramSvgFiles()
{
    InitAllPictureResourcesForTest();
    QStringList files;
    QDirIterator it(QStringLiteral(":/"), {QStringLiteral("*.svg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

TEST(SvgPicture, DrawsWhatTheRendererDrawsForEveryPictureAndSize)
{
    const QStringList files = ProgramSvgFiles();
    // The toolbar's 6, the program's and the day's icons, the 4 fat-warning bitmaps, the plan's graph button.
    ASSERT_GE(files.size(), 13) << files.join(QLatin1Char(' ')).toStdString();
    // Sizes the program asks for (toolbar and menu-bar icons, the bitmaps at 1x, 1.5x and 2x, the graph
    // button, the About box, the window icon), and odd and stretched ones.
    const QSize sizes[] = {{16, 15}, {16, 16},   {24, 24},   {30, 30}, {32, 32}, {45, 45}, {48, 48}, {60, 60},
                           {64, 64}, {128, 128}, {256, 256}, {48, 40}, {1, 1},   {7, 3},   {17, 33}};
    for (const QString& file : files) {
        QSvgRenderer renderer(file);
        ASSERT_TRUE(renderer.isValid()) << file.toStdString();
        EXPECT_EQ(SvgDefaultSize(file), renderer.defaultSize()) << file.toStdString();
        for (const QSize& size : sizes) {
            const QImage ours = SvgPicture(file, size);
            ASSERT_EQ(ours.size(), size) << file.toStdString();
            EXPECT_EQ(ours.format(), QImage::Format_ARGB32_Premultiplied);
            EXPECT_TRUE(ours == RendererPicture(file, size))
                << file.toStdString() << " at " << size.width() << "x" << size.height();
        }
    }
}

TEST(SvgPicture, AMissingOrBrokenFileOrAnEmptySizeGivesNothing)
{
    InitAllPictureResourcesForTest();
    const struct
    {
        QString path;
        QSize size;
    } cases[] = {
        {QStringLiteral(":/no/such/picture.svg"), {32, 32}},
        {QStringLiteral(GRAVIDEL_TEST_DATA "/example45.qdy"), {32, 32}},
        {QStringLiteral(":/toolbar/new.svg"), {0, 16}},
        {QStringLiteral(":/toolbar/new.svg"), {16, -1}},
    };
    for (const auto& [path, size] : cases)
        EXPECT_TRUE(SvgPicture(path, size).isNull()) << path.toStdString() << " " << size.width();
    EXPECT_FALSE(SvgDefaultSize(QStringLiteral(":/no/such/picture.svg")).isValid());
    EXPECT_FALSE(SvgDefaultSize(QStringLiteral(GRAVIDEL_TEST_DATA "/example45.qdy")).isValid());
}

TEST(SvgPicture, FatWarningBitmapsKeepTheirPixels)
{
    InitAllPictureResourcesForTest();
    for (int id : {IDB_FATOK, IDB_FATWARNING, IDB_FATOK_MONO, IDB_FATWARNING_MONO}) {
        const QPixmap bitmap = FatWarningBitmap(id);
        ASSERT_FALSE(bitmap.isNull()) << id;
        const QImage expected =
            RendererPicture(QStringLiteral(":/view/bitmaps/%1.svg").arg(id), bitmap.size());
        EXPECT_TRUE(bitmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) == expected) << id;
    }
}

} // namespace
