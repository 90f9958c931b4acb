#pragma once

#include <QIcon>
#include <QString>

// An icon drawn from the SVG file or resource at path, sharp at any size and pixel ratio. The sizes drawn at
// build time (app/PrerenderedIcons.h) come from there; for any other the file is read and parsed once while
// icons of it exist, and each size is drawn once. The other modes (disabled, selected) are made from the
// normal picture by the style, as for any icon. A missing or broken file gives a null icon.
QIcon SvgIcon(const QString& path);
