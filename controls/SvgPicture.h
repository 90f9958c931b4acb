#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// SVG pictures drawn through Qt's SVG image plugin, so the program does not link the SVG library (the plugin
// brings it in once Qt loads its image plugins). A picture is the whole drawing fitted to the image,
// premultiplied ARGB, transparent where nothing is drawn: what QSvgRenderer::render draws on a transparent
// image of that size. A missing or broken file, or a missing plugin, gives a null image; a built-in picture
// that cannot be drawn (no plugin) says so once on the program's error output.
QImage SvgPicture(const QString& path, QSize pixels);

// The size the file gives for its drawing (width and height, or its view box); an invalid size when the file
// is missing or is no SVG.
QSize SvgDefaultSize(const QString& path);
