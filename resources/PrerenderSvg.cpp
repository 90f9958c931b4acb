// Build-time helper: draws SVG icons at the sizes the program shows them at start and writes them as a C++
// source file of premultiplied ARGB32 pixels (app/PrerenderedIcons.h reads them), so the program need not
// parse and draw those SVG files as it starts. The pictures are drawn exactly as the program's SVG icon
// engine draws them (app/SvgIcon.cpp): QSvgRenderer on a transparent premultiplied image of the size.
//
//   prerender_svg OUTPUT.cpp RESOURCE=FILE@WxH[,WxH...] ...
//
// RESOURCE is the path the program asks for (":/toolbar/new.svg"), FILE the SVG on disk. Writes OUTPUT only
// when its text changes; fails, writing nothing, when a file cannot be read or a size is not positive.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>
#include <string>

namespace {

bool ParseSize(const QString& text, QSize& size)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    bool okWidth = false;
    bool okHeight = false;
    if (parts.size() == 2)
        size = QSize(parts[0].toInt(&okWidth), parts[1].toInt(&okHeight));
    return okWidth && okHeight && !size.isEmpty();
}

QString CString(const QString& text)
{
    QString quoted = QStringLiteral("\"");
    for (QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

int Fail(const QString& message)
{
    std::fprintf(stderr, "prerender_svg: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return Fail(QStringLiteral("usage: prerender_svg OUTPUT.cpp RESOURCE=FILE@WxH[,WxH...] ..."));

    // The first size of each file is the one a start at a pixel ratio of 1 reads: those pictures are written
    // together, and the others (twice the size, the program's icon at the window system's sizes) into a
    // section the link puts apart (scripts/startup-layout.ld), so a start keeps fewer of the program's
    // pages. Where a picture lies changes nothing else.
    QString startPixels;
    QString laterPixels;
    qsizetype startCount = 0;
    qsizetype laterCount = 0;
    QString table;
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString& arg = args[i];
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        const qsizetype at = arg.lastIndexOf(QLatin1Char('@'));
        if (equals <= 0 || at < equals)
            return Fail(QStringLiteral("cannot read the argument %1").arg(arg));
        const QString resource = arg.left(equals);
        const QString file = arg.mid(equals + 1, at - equals - 1);
        QSvgRenderer renderer(file);
        if (!renderer.isValid())
            return Fail(QStringLiteral("%1 is no SVG file it can draw").arg(file));
        const QSize own = renderer.defaultSize();
        bool first = true;
        for (const QString& sizeText : arg.mid(at + 1).split(QLatin1Char(','))) {
            QSize size;
            if (!ParseSize(sizeText, size))
                return Fail(QStringLiteral("%1 is no size").arg(sizeText));
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
            painter.end();
            QString& pixels = first ? startPixels : laterPixels;
            qsizetype& count = first ? startCount : laterCount;
            table += QStringLiteral("    {%1, {%2, %3}, {%4, %5}, %6 + %7},\n")
                         .arg(CString(resource))
                         .arg(own.width())
                         .arg(own.height())
                         .arg(size.width())
                         .arg(size.height())
                         .arg(first ? QStringLiteral("k_startPixels") : QStringLiteral("k_laterPixels"))
                         .arg(count);
            for (int y = 0; y < size.height(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = 0; x < size.width(); ++x)
                    pixels += QStringLiteral("%1u,").arg(line[x]);
                pixels += QLatin1Char('\n');
            }
            count += qsizetype(size.width()) * size.height();
            first = false;
        }
    }

    if (laterPixels.isEmpty())
        laterPixels = QStringLiteral("0u,\n"); // no array is empty in C++; this one is never read
    const QString text =
        QStringLiteral("// Generated at build time by resources/PrerenderSvg.cpp; do not edit.\n"
                       "#include \"app/PrerenderedIcons.h\"\n\n"
                       "namespace {\n\n"
                       "alignas(4) const std::uint32_t k_startPixels[] = {\n") +
        startPixels +
        QStringLiteral("};\n\n"
                       "alignas(4) const std::uint32_t k_laterPixels[] "
                       "__attribute__((section(\".rodata.cold\"))) = {\n") +
        laterPixels + QStringLiteral("};\n\nconst CPrerenderedIcon k_icons[] = {\n") + table +
        QStringLiteral("};\n\n} // namespace\n\n"
                       "std::span<const CPrerenderedIcon> PrerenderedIcons()\n{\n"
                       "    return k_icons;\n}\n");
    const QByteArray bytes = text.toUtf8();
    QFile old(args[1]);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return 0;
    old.close();
    QSaveFile out(args[1]);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return Fail(QStringLiteral("cannot write %1").arg(args[1]));
    return 0;
}
