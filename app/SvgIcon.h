#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

// An icon drawn from the SVG file or resource at path, sharp at any size and pixel ratio. The sizes drawn at
// build time (app/PrerenderedIcons.h) come from there; for any other the file is read and parsed once while
// icons of it exist, and each size is drawn once. The other modes (disabled, selected) are made from the
// normal picture by the style, as for any icon. A missing or broken file gives a null icon.
QIcon SvgIcon(const QString& path);

// The whole drawing of the SVG file or resource at path fitted to an image of pixels' size, as SvgPicture
// draws it (controls/SvgPicture.h): taken from the pictures drawn at build time when one has that size, so
// no SVG is read then. A missing or broken file gives a null image.
QImage SvgIconPicture(const QString& path, QSize pixels);
