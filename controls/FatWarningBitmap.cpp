#include "controls/FatWarningBitmap.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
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

QPixmap FatWarningBitmap(int id)
{
    if (id != IDB_FATOK && id != IDB_FATWARNING && id != IDB_FATOK_MONO && id != IDB_FATWARNING_MONO)
        return QPixmap();
    InitViewResources();
    QSvgRenderer renderer(QStringLiteral(":/view/bitmaps/%1.svg").arg(id));
    if (!renderer.isValid())
        return QPixmap();
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const int side = static_cast<int>(std::ceil(FAT_BITMAP_SIZE * ratio));
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        renderer.render(&painter);
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}
