#pragma once

#include <QPixmap>

// Bitmap ids of the fat-warning buttons: a green disc for a food below the warning level, a red barred disc
// for one at or above it, and the same drawings with a white disc for monochrome screens. All 30 x 30 pixels.
inline constexpr int IDB_FATOK = 134;
inline constexpr int IDB_FATWARNING = 135;
inline constexpr int IDB_FATOK_MONO = 137;
inline constexpr int IDB_FATWARNING_MONO = 138;
inline constexpr int FAT_BITMAP_SIZE = 30;

// Whether id is one of the four bitmap ids above.
bool IsFatWarningBitmap(int id);

// The bitmap with that id, rendered crisply for the screen's pixel ratio; a null pixmap for any other id.
QPixmap FatWarningBitmap(int id);

// The size in device-independent pixels of the bitmaps FatWarningBitmap renders now, without rendering one.
QSize FatWarningBitmapSize();
