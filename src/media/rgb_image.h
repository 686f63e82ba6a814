#pragma once
// Decoded pictures as the media layer hands them on: 8-bit RGB, rows packed without padding.
#include <cstdint>
#include <utility>
#include <vector>

class QImage;

namespace reelwarden::media {

struct RgbImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // width × height × 3 bytes: red, green, blue, row after row
    bool operator==(const RgbImage&) const = default;
};

// Any picture Qt decoded, as 8-bit RGB (grey widened, alpha dropped).
RgbImage from_qimage(const QImage& source);
// A copy of the picture with Qt's own row alignment.
QImage to_qimage(const RgbImage& image);

// Clockwise quarter turns, 0 to 3.
RgbImage rotate_clockwise(const RgbImage& image, unsigned quarter_turns);
RgbImage mirror_left_right(const RgbImage& image);

// Turned upright by an EXIF orientation code (2 to 8 flip and turn; anything else leaves it).
RgbImage upright(RgbImage image, std::uint8_t orientation);

// Resampled to width × height by area averaging (neighbours blended where an output pixel falls
// between source pixels); enlarges too.
RgbImage resize(const RgbImage& image, std::uint32_t width, std::uint32_t height);


}  // namespace reelwarden::media
