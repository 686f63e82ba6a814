/*
 * Tallies a picture's pixels by level and turns the tallies into closed path strings. The counts
 * from count_histogram go to histogram_paths, which picks the scales and has outline draw each
 * curve. No state is kept between calls.
 */
#include "media/histogram.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace reelwarden::media {
namespace {

using Bins = std::array<std::uint64_t, 256>;

std::uint64_t inner_peak(const Bins& bins) { return *std::max_element(bins.begin() + 1, bins.end() - 1); }
std::uint64_t any_peak(const Bins& bins) { return *std::max_element(bins.begin(), bins.end()); }

std::string outline(const Bins& bins, std::uint64_t scale) {
    std::string path = "M 0 150";
    for (int i = 0; i < 256; ++i) {
        // Bins 0 and 255 can exceed the scale, so the ratio is capped at 1 and they stop at y 0. A
        // count of 50 at scale 200 gives y 112.5.
        const double y = 150.0 - std::min(double(bins[i]) / double(scale), 1.0) * 150.0;
        path += fmt::format(" L {} {:.1f}", i, y);
    }
    return path + " L 255 150 Z";
}

}  // namespace

HistogramCounts count_histogram(const RgbImage& image) {
    HistogramCounts counts;
    // An incomplete last pixel is skipped, and an empty buffer leaves all counts zero.
    for (std::size_t i = 0; i + 2 < image.pixels.size(); i += 3) {
        const std::uint8_t r = image.pixels[i], g = image.pixels[i + 1], b = image.pixels[i + 2];
        ++counts.red[r];
        ++counts.green[g];
        ++counts.blue[b];
        const float luminance = 0.2126f * r + 0.7152f * g + 0.0722f * b;
        ++counts.luminance[std::min(255L, std::lround(luminance))];
    }
    return counts;
}

std::array<std::string, 4> histogram_paths(const HistogramCounts& counts) {
    std::uint64_t luminance_scale = inner_peak(counts.luminance);
    // Taken when levels 1 to 254 are empty; the floor of 1 prevents division by zero for a picture
    // without pixels.
    if (luminance_scale == 0) luminance_scale = std::max<std::uint64_t>(any_peak(counts.luminance), 1);
    // One scale for the three channels keeps their heights comparable.
    std::uint64_t colour_scale = std::max({inner_peak(counts.red), inner_peak(counts.green), inner_peak(counts.blue)});
    if (colour_scale == 0)
        colour_scale = std::max<std::uint64_t>(
            {any_peak(counts.red), any_peak(counts.green), any_peak(counts.blue), 1});
    return {outline(counts.luminance, luminance_scale), outline(counts.red, colour_scale),
            outline(counts.green, colour_scale), outline(counts.blue, colour_scale)};
}

}  // namespace reelwarden::media
