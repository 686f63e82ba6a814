#pragma once
// Histograms of pictures as the loupe draws them: outlines on a 256 × 150 canvas.
#include <array>
#include <cstdint>
#include <string>

#include "media/rgb_image.h"

namespace reelwarden::media {

struct HistogramCounts {
    std::array<std::uint64_t, 256> red{}, green{}, blue{}, luminance{};
    bool operator==(const HistogramCounts&) const = default;
};

// One pass over the pixels; luminance is round(0.2126 R + 0.7152 G + 0.0722 B).
HistogramCounts count_histogram(const RgbImage& image);

// The outlines of the luminance, red, green and blue histograms, in this order. Bins 0 and 255 do not
// set the scale, so clipped shadows or highlights do not flatten the rest.
std::array<std::string, 4> histogram_paths(const HistogramCounts& counts);

}  // namespace reelwarden::media
