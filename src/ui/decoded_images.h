#pragma once
// The decoded pictures the contact sheet and the loupe share, kept within the image budget: thumbnails
// by item and previews by item, sheet and orientation, each stamped by one use clock.
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>

namespace reelwarden::ui {

// (sheet id, item index)
using ItemKey = std::pair<std::uint32_t, std::uint64_t>;

struct ThumbEntry {
    QImage image;
    std::uint64_t stamp = 0;
    std::uint8_t orientation = 1;  // the one it was made for
};

// (item index, sheet id, orientation): a rotated item needs a new preview.
using PreviewKey = std::tuple<std::uint64_t, std::uint32_t, std::uint8_t>;

// A decoded loupe preview with its histogram outlines (luminance, red, green, blue).
struct PreviewEntry {
    QImage image;
    std::array<QString, 4> histograms;
    std::uint64_t stamp = 0;
};

struct DecodedImages {
    std::map<ItemKey, ThumbEntry> thumbs;
    std::map<PreviewKey, PreviewEntry> previews;
    std::uint64_t tick = 0;  // the last stamp given: a larger one is a later use
};

}  // namespace reelwarden::ui
