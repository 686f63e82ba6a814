/*
 * Computes which strip positions to hold, with a margin on both sides, and keeps each range within
 * its bounds.
 */
#include "loupe_window/loupe_strip.h"

#include <algorithm>

namespace reelwarden::loupe_window {

browser_window::PositionRange strip_window(std::size_t first, std::size_t last, std::size_t count) {
    const std::size_t end = std::min(last + strip_margin + 1, count);
    // Capping at `end` keeps the range valid when the list has shrunk: 50 to 60 of 5 gives the
    // empty [5, 5).
    const std::size_t begin = std::min(first > strip_margin ? first - strip_margin : 0, end);
    return {begin, end};
}

std::pair<std::size_t, std::size_t> strip_report(int first, int last) {
    first = std::max(first, 0);
    last = std::max(last, first);
    return {static_cast<std::size_t>(first), static_cast<std::size_t>(last)};
}

std::pair<std::size_t, std::size_t> opening_strip_range(std::size_t start) {
    return {start > strip_margin ? start - strip_margin : 0, start + strip_margin};
}

}  // namespace reelwarden::loupe_window
