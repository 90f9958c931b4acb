#include "app/SvgIcon.h"

#include "app/PrerenderedIcons.h"
#include "controls/SvgPicture.h"

#include <QApplication>
#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace {

bool IsOfSize(const CPrerenderedIcon& icon, const QSize& size)
{
    return icon.size.width == size.width() && icon.size.height == size.height();
}

// The picture drawn at build time, over the program's own constant pixels (no copy).
QImage PictureOf(const CPrerenderedIcon& icon)
{
    return QImage(reinterpret_cast<const uchar*>(icon.pixels), icon.size.width, icon.size.height,
                  icon.size.width * 4, QImage::Format_ARGB32_Premultiplied);
}

// One SVG file, its pictures drawn at build time, its own size once needed, and the pictures made of it so
// far. Sizes not drawn at build time are drawn through Qt's SVG image plugin (controls/SvgPicture.h).
struct CSvgPictures
{
    explicit CSvgPictures(const QString& file) : path(file)
    {
        for (const CPrerenderedIcon& icon : PrerenderedIcons())
            if (path == QLatin1String(icon.resource))
                prerendered.push_back(&icon);
    }

    // A file drawn at build time was valid then, and the same file is built into the program.
    bool IsValid() { return DefaultSize().isValid(); }

    // The file's own size; invalid when it cannot be read.
    QSize DefaultSize()
    {
        if (!prerendered.empty())
            return QSize(prerendered.front()->own.width, prerendered.front()->own.height);
        if (!defaultSize)
            defaultSize = SvgDefaultSize(path);
        return *defaultSize;
    }

    // The picture drawn at build time at that size in device pixels, or a null image.
    QImage Prerendered(const QSize& size) const
    {
        for (const CPrerenderedIcon* icon : prerendered)
            if (IsOfSize(*icon, size))
                return PictureOf(*icon);
        return QImage();
    }

    QString path;
    std::vector<const CPrerenderedIcon*> prerendered;
    std::optional<QSize> defaultSize;
    std::map<std::tuple<int, int, int>, QPixmap> pixmaps; // by width and height in device pixels, and mode
};

// The parsed files of the icons that exist now. Only weak references: the pictures go with the last icon
// of their file, so none outlives the application object.
std::shared_ptr<CSvgPictures> PicturesOf(const QString& path)
{
    static std::map<QString, std::weak_ptr<CSvgPictures>> s_files;
    std::weak_ptr<CSvgPictures>& slot = s_files[path];
    std::shared_ptr<CSvgPictures> pictures = slot.lock();
    if (!pictures) {
        pictures = std::make_shared<CSvgPictures>(path);
        slot = pictures;
    }
    return pictures;
}

class CSvgIconEngine : public QIconEngine
{
public:
    explicit CSvgIconEngine(std::shared_ptr<CSvgPictures> pictures) : m_pictures(std::move(pictures)) {}

    QIconEngine* clone() const override { return new CSvgIconEngine(m_pictures); }
    QString key() const override { return QStringLiteral("CSvgIconEngine"); }
    bool isNull() override { return !m_pictures->IsValid(); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        if (!m_pictures->IsValid())
            return QSize();
        QSize actual = m_pictures->DefaultSize();
        if (!actual.isNull())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const std::tuple<int, int, int> key(size.width(), size.height(), int(mode));
        if (auto it = m_pictures->pixmaps.find(key); it != m_pictures->pixmaps.end())
            return it->second;
        QPixmap picture;
        if (mode == QIcon::Normal) {
            const QSize actual = actualSize(size, mode, state);
            if (actual.isEmpty())
                return QPixmap();
            if (const QImage drawn = m_pictures->Prerendered(actual); !drawn.isNull()) {
                picture = QPixmap::fromImage(drawn);
            } else {
                picture = QPixmap::fromImage(SvgPicture(m_pictures->path, actual));
                if (picture.isNull())
                    return picture;
            }
        } else {
            picture = pixmap(size, QIcon::Normal, state);
            if (picture.isNull())
                return picture;
            // As Qt makes the other modes of any icon: the style derives them from the normal picture.
            if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
                QStyleOption option(0);
                option.palette = QGuiApplication::palette();
                const QPixmap generated = app->style()->generatedIconPixmap(mode, picture, &option);
                if (!generated.isNull())
                    picture = generated;
            }
        }
        m_pictures->pixmaps.emplace(key, picture);
        return picture;
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        return pixmap(size, mode, state); // size is in device pixels already
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        QSize size = rect.size();
        if (painter->device())
            size *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }

private:
    std::shared_ptr<CSvgPictures> m_pictures;
};

} // namespace

QIcon SvgIcon(const QString& path)
{
    std::shared_ptr<CSvgPictures> pictures = PicturesOf(path);
    if (!pictures->IsValid())
        return QIcon();
    return QIcon(new CSvgIconEngine(std::move(pictures)));
}

QImage SvgIconPicture(const QString& path, QSize pixels)
{
    for (const CPrerenderedIcon& icon : PrerenderedIcons())
        if (IsOfSize(icon, pixels) && path == QLatin1String(icon.resource))
            return PictureOf(icon);
    return SvgPicture(path, pixels);
}
