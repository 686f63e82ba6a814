/*
 * Moves pictures between Qt's QImage and the packed RgbImage, and turns, mirrors and scales them.
 * The pixel loops read from an untouched source and write to a separate result, so no pixel is
 * overwritten before it is read. EXIF orientations are composed from the mirror and the rotation,
 * while scaling is left to Qt and comes back through from_qimage, which drops Qt's row padding.
 */
#include "media/rgb_image.h"

#include <QImage>

#include <cstring>

namespace reelwarden::media {
RgbImage from_qimage(const QImage& source) {
    const QImage rgb = source.format() == QImage::Format_RGB888 ? source
                                                                : source.convertToFormat(QImage::Format_RGB888);
    RgbImage image{static_cast<std::uint32_t>(rgb.width()), static_cast<std::uint32_t>(rgb.height()), {}};
    // QImage pads its rows to four bytes, so they are copied one by one: five pixels take 15 bytes
    // here and 16 there.
    const std::size_t row = std::size_t{image.width} * 3;
    image.pixels.resize(row * image.height);
    for (std::uint32_t y = 0; y < image.height; ++y)
        std::memcpy(image.pixels.data() + y * row, rgb.constScanLine(static_cast<int>(y)), row);
    return image;
}

RgbImage rotate_clockwise(const RgbImage& image, unsigned quarter_turns) {
    quarter_turns %= 4;
    if (quarter_turns == 0) return image;
    const std::uint32_t w = image.width, h = image.height;
    RgbImage turned;
    turned.width = quarter_turns == 2 ? w : h;
    turned.height = quarter_turns == 2 ? h : w;
    turned.pixels.resize(image.pixels.size());
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint32_t tx, ty;
            // In a picture 3 wide and 2 high, pixel (0, 0) goes to (1, 0), the top right, after
            // one turn and to (0, 2), the bottom left, after three.
            if (quarter_turns == 1) {
                tx = h - 1 - y;
                ty = x;
            } else if (quarter_turns == 2) {
                tx = w - 1 - x;
                ty = h - 1 - y;
            } else {
                tx = y;
                ty = w - 1 - x;
            }
            std::memcpy(&turned.pixels[(std::size_t{ty} * turned.width + tx) * 3],
                        &image.pixels[(std::size_t{y} * w + x) * 3], 3);
        }
    return turned;
}

RgbImage mirror_left_right(const RgbImage& image) {
    RgbImage mirrored = image;
    for (std::uint32_t y = 0; y < image.height; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x)
            std::memcpy(&mirrored.pixels[(std::size_t{y} * image.width + (image.width - 1 - x)) * 3],
                        &image.pixels[(std::size_t{y} * image.width + x) * 3], 3);
    return mirrored;
}

RgbImage upright(RgbImage image, std::uint8_t orientation) {
    switch (orientation) {
        case 2: return mirror_left_right(image);
        case 3: return rotate_clockwise(image, 2);
        case 4: return rotate_clockwise(mirror_left_right(image), 2);  // top to bottom
        // The turn comes first: (x, y) goes to (h - 1 - y, x), and the mirror makes that (y, x).
        // Mirroring before the turn would give the result of code 7.
        case 5: return mirror_left_right(rotate_clockwise(image, 1));
        case 6: return rotate_clockwise(image, 1);
        case 7: return mirror_left_right(rotate_clockwise(image, 3));
        case 8: return rotate_clockwise(image, 3);
        default: return image;
    }
}

QImage to_qimage(const RgbImage& image) {
    if (image.width == 0 || image.height == 0) return {};
    // This QImage borrows the pixels, with the packed stride given explicitly; copy() gives the
    // result its own memory, so it may outlive `image`.
    return QImage(image.pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height),
                  static_cast<qsizetype>(image.width) * 3, QImage::Format_RGB888)
        .copy();
}

RgbImage resize(const RgbImage& image, std::uint32_t width, std::uint32_t height) {
    if (image.width == width && image.height == height) return image;
    // Borrows the pixels too, which is enough because from_qimage copies the scaled result before
    // this returns.
    const QImage view(image.pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height),
                      static_cast<qsizetype>(image.width) * 3, QImage::Format_RGB888);
    // Qt's smooth scaling averages the covered area when shrinking and interpolates when enlarging.
    return from_qimage(view.scaled(static_cast<int>(width), static_cast<int>(height), Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation));
}

}  // namespace reelwarden::media
