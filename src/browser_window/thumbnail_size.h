#pragma once
// The contact sheet's thumbnail sizes, in pixels: the toolbar's slider spans them, and a size the settings
// hold outside them is brought within them.
#include <algorithm>

namespace reelwarden::browser_window {

inline constexpr double min_thumbnail_size = 96, max_thumbnail_size = 256;

constexpr double thumbnail_size_within_bounds(double size) {
    return std::clamp(size, min_thumbnail_size, max_thumbnail_size);
}

}  // namespace reelwarden::browser_window
