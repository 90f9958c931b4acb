#include "app/SvgIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <map>
#include <memory>
#include <tuple>

namespace {

// One SVG file, parsed, and the pictures drawn of it so far.
struct CSvgPictures
{
    explicit CSvgPictures(const QString& path) : renderer(path) {}

    QSvgRenderer renderer;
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
    bool isNull() override { return !m_pictures->renderer.isValid(); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        if (!m_pictures->renderer.isValid())
            return QSize();
        QSize actual = m_pictures->renderer.defaultSize();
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
            picture = QPixmap(actual);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            m_pictures->renderer.render(&painter);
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
    if (!pictures->renderer.isValid())
        return QIcon();
    return QIcon(new CSvgIconEngine(std::move(pictures)));
}
