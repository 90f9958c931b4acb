#include "controls/InlinePaint.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// The engine splits a batch of n spans into (n + 32) / 64 segments and keeps a single one on its own thread.
constexpr int BAND_ROWS = 95;

// A rectangle in the painter's coordinates that holds its whole device and a margin: the engine cuts a clip
// to the device, so this clip takes nothing away from what the painter may touch. None where the painter's
// coordinates cannot hold it.
std::optional<QRect> AllOfTheDevice(const QPainter& painter)
{
    const QTransform transform = painter.deviceTransform();
    if (!transform.isInvertible())
        return std::nullopt;
    const QPaintDevice* device = painter.paintEngine()->paintDevice();
    const QRectF margined = QRectF(-2, -2, device->width() + 4, device->height() + 4);
    const QRectF mapped = transform.inverted().mapRect(margined);
    constexpr qreal LIMIT = 1e9;
    if (!(mapped.left() > -LIMIT && mapped.top() > -LIMIT && mapped.right() < LIMIT &&
          mapped.bottom() < LIMIT))
        return std::nullopt;
    return mapped.toAlignedRect().adjusted(-1, -1, 1, 1);
}

void DrawUnderDeviceClip(QPainter* painter, const std::function<void(QPainter*)>& draw)
{
    const std::optional<QRect> device = AllOfTheDevice(*painter);
    if (!device) {
        draw(painter);
        return;
    }
    painter->save();
    painter->setClipRect(*device, Qt::IntersectClip);
    draw(painter);
    painter->restore();
}

// The device's picture and the translation to it from the painter's coordinates, when the painter draws into
// a picture of 32-bit pixels at a whole-pixel translation with no clip, opacity or composition of its own.
struct SBandable
{
    const QImage* picture;
    QPoint offset;
};

std::optional<SBandable> Bandable(const QPainter& painter)
{
    const QPaintDevice* device = painter.paintEngine()->paintDevice();
    if (device->devType() != QInternal::Image || painter.device()->devicePixelRatio() != 1)
        return std::nullopt;
    const auto* picture = static_cast<const QImage*>(device);
    if (picture->format() != QImage::Format_RGB32 && picture->format() != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::trunc(transform.dx()) ||
        transform.dy() != std::trunc(transform.dy()) || std::abs(transform.dx()) > 1e6 ||
        std::abs(transform.dy()) > 1e6)
        return std::nullopt;
    if (painter.hasClipping() || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    return SBandable{picture, QPoint(int(transform.dx()), int(transform.dy()))};
}

// The device's rows the painter may touch: those of its system clip, or of the whole picture.
QRect Reach(const QPainter& painter, const QImage& picture)
{
    const QRegion system = painter.paintEngine()->systemClip();
    return system.isEmpty() ? picture.rect() : system.boundingRect() & picture.rect();
}

// The same state as `from` for everything an element's drawing may start from, at the translation given.
void TakeState(const QPainter& from, QPainter& to, QPoint translation)
{
    to.setRenderHints(from.renderHints());
    to.setFont(from.font());
    to.setPen(from.pen());
    to.setBrush(from.brush());
    to.setBrushOrigin(from.brushOrigin());
    to.setBackground(from.background());
    to.setBackgroundMode(from.backgroundMode());
    to.setLayoutDirection(from.layoutDirection());
    to.setTransform(QTransform::fromTranslate(translation.x(), translation.y()));
}

void DrawInBands(QPainter* painter, const SBandable& target, QRect reach,
                 const std::function<void(QPainter*)>& draw)
{
    const QImage& picture = *target.picture;
    const qsizetype rowBytes = qsizetype(reach.width()) * 4;
    QImage band(reach.width(), BAND_ROWS, picture.format());
    if (band.isNull()) {
        DrawUnderDeviceClip(painter, draw);
        return;
    }
    for (int top = reach.top(); top <= reach.bottom(); top += BAND_ROWS) {
        const int rows = std::min(BAND_ROWS, reach.bottom() + 1 - top);
        // constScanLine: the picture is the one being painted, which must not be detached.
        for (int y = 0; y < rows; ++y)
            std::memcpy(band.scanLine(y), picture.constScanLine(top + y) + qsizetype(reach.left()) * 4,
                        rowBytes);
        {
            QPainter bandPainter(&band);
            TakeState(*painter, bandPainter, target.offset - QPoint(reach.left(), top));
            DrawUnderDeviceClip(&bandPainter, draw);
        }
        painter->save();
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->drawImage(QPoint(reach.left(), top) - target.offset, band, QRect(0, 0, reach.width(), rows));
        painter->restore();
    }
}

} // namespace

void DrawWithoutPaintThreads(QPainter* painter, bool bInBands, const std::function<void(QPainter*)>& draw)
{
    const QPaintEngine* engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        painter->deviceTransform().type() > QTransform::TxScale) {
        draw(painter);
        return;
    }
    if (bInBands) {
        if (const std::optional<SBandable> target = Bandable(*painter)) {
            const QRect reach = Reach(*painter, *target->picture);
            if (reach.height() > BAND_ROWS) {
                DrawInBands(painter, *target, reach, draw);
                return;
            }
        }
    }
    DrawUnderDeviceClip(painter, draw);
}
