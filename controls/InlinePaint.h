#pragma once

#include <functional>

class QPainter;

// Qt's raster engine blends a batch of 96 spans or more (a filled shape gives one a row, a line stroked span
// by span one a pixel) in segments on its global thread pool and makes the painting thread wait for them:
// a wake, a switch and a wait each time, and the pool's first thread started at the first. An element drawn
// through this gives the engine no batch that large, and its pixels are those it draws plainly:
// - the painter gets a clip that holds all of its device, under which the engine writes the pixels of lines
//   and outlines straight into the picture instead of batching them as spans (it does so only under a clip
//   rectangle of the painter's own);
// - with `bInBands`, an element whose painter may touch more than 95 rows of its device is drawn in bands
//   of at most 95 rows, each into a picture that takes the band's pixels from the device first and is
//   copied back after, so that a fill of many rows is blended a band at a time. The element is drawn once
//   for each band, so it must leave nothing but pixels behind (no animation or state that the next drawing
//   would see), and its lines must run along rows or columns: a slanted line that a band's edge cuts may
//   start a pixel later there.
// `draw` draws the element with the painter it is handed, whose coordinates are those of `painter`. What
// this cannot take (a painter of another engine or device, a transformation beyond a scaling, a
// translation by part of a pixel for bands, a clip of the painter's own, opacity or another composition
// for bands) is drawn plainly.
void DrawWithoutPaintThreads(QPainter* painter, bool bInBands, const std::function<void(QPainter*)>& draw);
