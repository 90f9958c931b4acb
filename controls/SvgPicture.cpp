/*
 * Draws SVG files through QImageReader at an exact pixel size, or asks only for their own size.
 */
#include "controls/SvgPicture.h"

#include <QFile>
#include <QImageReader>
#include <QtGlobal>

QImage SvgPicture(const QString& path, QSize pixels)
{
    if (pixels.isEmpty())
        return QImage();
    QImageReader reader(path, "svg");
    reader.setScaledSize(pixels);
    QImage image = reader.read();
    // An image of another size counts as a failure too, so a non-null result is exactly pixels
    // large.
    if (image.isNull() || image.size() != pixels) {
        static bool s_bTold = false;
        // A path outside the resources, or one that does not exist, fails silently and leaves the
        // single warning unspent.
        if (!s_bTold && path.startsWith(QLatin1String(":/")) && QFile::exists(path)) {
            s_bTold = true;
            qWarning("Cannot draw the built-in picture %s: is Qt's SVG image plugin installed?",
                     qPrintable(path));
        }
        return QImage();
    }
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

QSize SvgDefaultSize(const QString& path)
{
    QImageReader reader(path, "svg");
    return reader.canRead() ? reader.size() : QSize();
}
