/*
 * Cuts a dragged tile out of a window snapshot and rounds its corners through the alpha channel.
 * tile_picture turns the logical rectangle into physical pixels, clips it to the snapshot, then
 * copies it row by row, asking corner_coverage how much of each pixel's alpha to keep. The scale
 * goes along as the picture's device pixel ratio.
 */
#include "ui/ingest/drag_picture.h"

#include <algorithm>
#include <cmath>

namespace reelwarden::ui::ingest {
namespace {

// Half away from zero; a negative or undefined value gives 0.
int physical(double value) {
    const double rounded = std::round(value);
    return std::isfinite(rounded) && rounded > 0 ? static_cast<int>(std::min(rounded, 1e9)) : 0;
}

}  // namespace

double corner_coverage(int column, int row, int width, int height, int radius) {
    if (radius <= 0) return 1.0;
    const double x = column + 0.5;
    const double y = row + 0.5;
    // The nearest point of the rectangle inset by the radius. With radius 10, pixel (0, 0) lies
    // about 13.4 from (10, 10) and gets 0; mid-edge pixels lie 9.5 away and get 1.
    const double qx = std::clamp(x, double(radius), double(width - radius));
    const double qy = std::clamp(y, double(radius), double(height - radius));
    const double distance = std::hypot(x - qx, y - qy);
    return std::clamp(radius - distance + 0.5, 0.0, 1.0);
}

QImage tile_picture(const QImage& snapshot, const QRectF& tile, double scale) {
    const QImage source = snapshot.convertToFormat(QImage::Format_RGBA8888);
    const int x0 = physical(tile.x() * scale);
    const int y0 = physical(tile.y() * scale);
    const int width = x0 > source.width() ? 0 : std::min(physical(tile.width() * scale), source.width() - x0);
    const int height = y0 > source.height() ? 0 : std::min(physical(tile.height() * scale), source.height() - y0);
    if (width <= 0 || height <= 0) return {};
    // Half the shorter side at most, or the bounds of the clamps in corner_coverage would cross.
    const int radius = std::min({physical(10 * scale), width / 2, height / 2});
    QImage picture(width, height, QImage::Format_RGBA8888);
    for (int row = 0; row < height; ++row) {
        const uchar* in = source.constScanLine(y0 + row) + 4 * x0;
        uchar* out = picture.scanLine(row);
        for (int column = 0; column < width; ++column, in += 4, out += 4) {
            std::copy(in, in + 3, out);
            const double alpha = std::round(in[3] * corner_coverage(column, row, width, height, radius));
            out[3] = static_cast<uchar>(std::clamp(alpha, 0.0, 255.0));
        }
    }
    picture.setDevicePixelRatio(scale);
    return picture;
}

}  // namespace reelwarden::ui::ingest
