#pragma once
// The picture under the pointer while a Volumes tile is dragged: the tile cut out of a window snapshot,
// its corners rounded.
#include <QImage>
#include <QRectF>

namespace reelwarden::ui::ingest {

// How much of the pixel at (column, row) a tile of `width` x `height` with corner radius `radius` covers.
double corner_coverage(int column, int row, int width, int height, int radius);

// `tile` (logical pixels) cut out of `snapshot` (physical pixels, `scale` per logical one), with corners of
// 10 logical pixels; a null image when nothing of the tile lies inside the snapshot.
QImage tile_picture(const QImage& snapshot, const QRectF& tile, double scale);

}  // namespace reelwarden::ui::ingest
