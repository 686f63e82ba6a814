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

#include "ui/held_pictures.h"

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

// What a picture holds in memory: its pixel rows as stored (their padding and format), and a preview's
// histogram outlines.
inline std::uint64_t held_bytes(const ThumbEntry& entry) {
    return static_cast<std::uint64_t>(entry.image.sizeInBytes());
}

inline std::uint64_t held_bytes(const PreviewEntry& entry) {
    std::uint64_t bytes = static_cast<std::uint64_t>(entry.image.sizeInBytes());
    for (const QString& outline : entry.histograms) bytes += static_cast<std::uint64_t>(outline.size()) * sizeof(QChar);
    return bytes;
}

struct DecodedImages {
    HeldPictures<ItemKey, ThumbEntry> thumbs{held_bytes};
    HeldPictures<PreviewKey, PreviewEntry> previews{held_bytes};
    std::uint64_t tick = 0;  // the last stamp given: a larger one is a later use

    std::uint64_t bytes() const { return thumbs.bytes() + previews.bytes(); }
};

}  // namespace reelwarden::ui
