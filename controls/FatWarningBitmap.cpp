#include "controls/FatWarningBitmap.h"

#include "controls/SvgPicture.h"

#include <QGuiApplication>
#include <cmath>

// The resource file lives in a static library: register it by hand, or the linker may drop it.
static void InitViewResources()
{
    static const bool bDone = [] {
        Q_INIT_RESOURCE(view);
        return true;
    }();
    (void)bDone;
}

namespace {

qreal BitmapRatio()
{
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

// Device pixels along each side of a bitmap drawn for ratio.
int BitmapSide(qreal ratio)
{
    return static_cast<int>(std::ceil(FAT_BITMAP_SIZE * ratio));
}

} // namespace

bool IsFatWarningBitmap(int id)
{
    return id == IDB_FATOK || id == IDB_FATWARNING || id == IDB_FATOK_MONO || id == IDB_FATWARNING_MONO;
}

QSize FatWarningBitmapSize()
{
    const qreal ratio = BitmapRatio();
    const int side = BitmapSide(ratio);
    return (QSizeF(side, side) / ratio).toSize();
}

QPixmap FatWarningBitmap(int id)
{
    if (!IsFatWarningBitmap(id))
        return QPixmap();
    InitViewResources();
    const qreal ratio = BitmapRatio();
    const int side = BitmapSide(ratio);
    QPixmap pixmap =
        QPixmap::fromImage(SvgPicture(QStringLiteral(":/view/bitmaps/%1.svg").arg(id), QSize(side, side)));
    if (pixmap.isNull())
        return pixmap;
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}
