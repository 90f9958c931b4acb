/*
 * Draws the program's framed icon and fills a fixed-size modal box with facts about the machine.
 * The facts come in once as a CSystemFacts, are turned into text by free functions, and end up in
 * labels that the box's accessors read back. The box is laid out in dialog units converted through
 * one CDialogUnits, so its font has to be set before anything is placed. The icon frame keeps only
 * a path and renders the picture afresh at each paint, so changing the icon takes no more than a
 * repaint.
 */
#include "app/AboutDlg.h"

#include "app/ShellRegistration.h"
#include "app/SvgIcon.h"
#include "controls/DialogColours.h"
#include "controls/HelpTopic.h"
#include "core/StringTable.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace {

// The stock brushes the frame is drawn with.
const QColor FRAME_BLACK(0, 0, 0);
const QColor FRAME_INSIDE(255, 255, 255);
const QColor SHADOW_DARK_GREY(64, 64, 64);

// A string that cannot be loaded becomes empty text, so its label stays blank.
QString Text(unsigned id)
{
    return QString::fromStdString(LoadString(id).value_or(std::string()));
}

// The strings hold "%lu" where the number goes.
QString WithNumber(QString format, std::uint64_t number)
{
    // Only the first "%lu" is replaced; a string without one comes back unchanged, and the number
    // is then not shown.
    qsizetype at = format.indexOf(QLatin1String("%lu"));
    if (at >= 0)
        format.replace(at, 3, QString::number(number));
    return format;
}

// units is in dialog units, not pixels; du converts it. The parent owns the label, so callers may
// drop the pointer.
QLabel* MakeText(QWidget* parent, const CDialogUnits& du, const QString& text, QRect units)
{
    auto* label = new QLabel(text, parent);
    QRect r = du.Rect(units.x(), units.y(), units.width(), units.height());
    // Never cut a line of text short where the font is taller than the template allowed for.
    r.setHeight(std::max(r.height(), label->fontMetrics().height()));
    label->setGeometry(r);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// size is in logical pixels. A null pixmap is the one sign of failure, whether the path is empty,
// missing or unreadable.
QPixmap RenderIcon(const QString& path, QSize size, qreal ratio)
{
    if (path.isEmpty() || !QFile::exists(path))
        return {};
    // Rendered at the screen's real resolution: 32 by 32 at a ratio of 1.5 gives 48 by 48 pixels.
    QSize pixels = size * ratio;
    QPixmap pixmap;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        pixmap = QPixmap::fromImage(SvgIconPicture(path, pixels));
        if (pixmap.isNull())
            return {};
    } else {
        QImageReader reader(path);
        // The reader applies the scaled size while decoding, so it must be set before read().
        reader.setScaledSize(pixels);
        QImage image = reader.read();
        if (image.isNull())
            return {};
        pixmap = QPixmap::fromImage(image);
    }
    // With the ratio recorded, the 48 pixels of the example count as 32 logical ones again when
    // drawn.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

CIconFrame::CIconFrame(QWidget* parent) : QWidget(parent)
{
    InitDesktopResources();
    m_strIconPath = QString::fromLatin1(PROGRAM_ICON_RESOURCE);
    setEnabled(false);
    setFocusPolicy(Qt::NoFocus);
    // Only the parent's background shows where the frame does not draw; nothing is erased first.
    setAutoFillBackground(false);
}

QSize CIconFrame::IconSize()
{
    // A style that reports no usable size falls back to 32.
    int size = QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
    return QSize(size > 0 ? size : 32, size > 0 ? size : 32);
}

void CIconFrame::SizeToContent()
{
    QSize icon = IconSize();
    // Of the 8 extra pixels, 4 are the black and white lines on both sides of the icon and 4 are
    // the shadow.
    resize(2 * icon.width() + 8, 2 * icon.height() + 8);
}

void CIconFrame::SetIconPath(const QString& path)
{
    m_strIconPath = path;
    update();
}

void CIconFrame::paintEvent(QPaintEvent*)
{
    const QSize icon = IconSize();
    const qreal ratio = devicePixelRatioF();
    QPixmap picture = RenderIcon(m_strIconPath, icon, ratio);
    if (picture.isNull())
        return;

    // The icon goes first onto what lies under the control, so its transparent pixels keep that background.
    QPixmap offscreen(icon * ratio);
    // From here a painter on this pixmap works in logical pixels, so the icon's rectangle needs no
    // scaling.
    offscreen.setDevicePixelRatio(ratio);
    offscreen.fill(palette().color(QPalette::Window));
    {
        QPainter painter(&offscreen);
        painter.drawPixmap(QRect(QPoint(0, 0), icon), picture);
    }

    const int w = width(), h = height();
    QPainter painter(this);
    // For a 72 by 72 control the black covers 0 to 67, the white 1 to 66 and the icon 2 to 65,
    // each leaving a one-pixel line of the one before; the shadow takes 68 to 71.
    painter.fillRect(QRect(0, 0, w - 4, h - 4), FRAME_BLACK);
    painter.fillRect(QRect(1, 1, w - 6, h - 6), FRAME_INSIDE);
    // Both shadow strips start 4 pixels in, which leaves the top right and bottom left corners to
    // the parent's background and makes the shadow look offset.
    painter.fillRect(QRect(QPoint(w - 4, 4), QPoint(w - 1, h - 1)), SHADOW_DARK_GREY);
    painter.fillRect(QRect(QPoint(4, h - 4), QPoint(w - 1, h - 1)), SHADOW_DARK_GREY);
    // Stretched pixel for pixel: the icon at twice its size, as it always looked.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(QRect(2, 2, w - 8, h - 8), offscreen);
}

QString MemoryText(const std::optional<std::uint64_t>& kb)
{
    return kb ? WithNumber(Text(IDS_MEMORY_FREE), *kb) : Text(IDS_DISK_UNAVAILABLE);
}

QString CoprocessorText(bool present)
{
    return Text(present ? IDS_COPROCESSOR_PRESENT : IDS_COPROCESSOR_ABSENT);
}

QString DiskSpaceText(const std::optional<std::uint64_t>& kb)
{
    return kb ? WithNumber(Text(IDS_DISK_FREE), *kb) : Text(IDS_DISK_UNAVAILABLE);
}

CAboutBox::CAboutBox(const CSystemFacts& facts, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Quorvanta Gravidel"));
    SetHelpTopic(this, "help-about");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Set before du is built, since du takes its measure from this font, and before the labels,
    // which inherit it.
    setFont(DialogFont());
    ApplyMessageBoxColours(this);
    const CDialogUnits du(font());
    setFixedSize(du.Size(261, 99));

    m_icon = new CIconFrame(this);
    m_icon->setGeometry(du.Rect(6, 6, 38, 40));
    // Replaces the width and height just given with the frame's pixel size; only the position from
    // the dialog units remains.
    m_icon->SizeToContent();

    MakeText(this, du, QStringLiteral("Quorvanta Gravidel for Windows"), QRect(54, 6, 139, 8));
    auto* rule = new QWidget(this);
    rule->setGeometry(du.Rect(55, 50, 200, 1));
    QPalette black = rule->palette();
    black.setColor(QPalette::Window, Qt::black);
    rule->setPalette(black);
    // A plain widget paints no background of its own accord; without this the black rule would not
    // show.
    rule->setAutoFillBackground(true);

    MakeText(this, du, QStringLiteral("Available Memory:"), QRect(55, 59, 63, 8));
    m_memory = MakeText(this, du, MemoryText(facts.memoryKB), QRect(127, 59, 129, 8));
    MakeText(this, du, QStringLiteral("Math Co-processor:"), QRect(55, 67, 64, 8));
    m_coprocessor = MakeText(this, du, CoprocessorText(facts.coprocessor), QRect(127, 67, 129, 8));
    MakeText(this, du, QStringLiteral("Disk Space:"), QRect(55, 75, 70, 8));
    m_disk = MakeText(this, du, DiskSpaceText(facts.diskKB), QRect(127, 75, 128, 8));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(du.Rect(215, 6, 40, 14));
    // Gives the button the application's own colours instead of those it would inherit from the
    // dialog.
    ok->setPalette(QApplication::palette(ok));
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString CAboutBox::MemoryValue() const
{
    return m_memory->text();
}

QString CAboutBox::CoprocessorValue() const
{
    return m_coprocessor->text();
}

QString CAboutBox::DiskValue() const
{
    return m_disk->text();
}

// The facts are queried once, before the box opens, and do not change while it is up.
void ShowAboutBox(QWidget* parent)
{
    // "." rather than the folder's name: a name that is no valid text, or a folder removed meanwhile, still
    // has its disk.
    CAboutBox box(QuerySystemFacts("."), parent);
    box.exec();
}
