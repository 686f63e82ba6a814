#pragma once
// The loupe strip's window: the positions it holds cells for around the ones it shows.
#include <cstddef>
#include <utility>

#include "browser_window/visible_rows.h"

namespace reelwarden::loupe_window {

// Positions held on each side of the ones the strip shows.
inline constexpr std::size_t strip_margin = 8;

// The positions [begin, end) of a list of `count` held for a strip showing `first` to `last`.
browser_window::PositionRange strip_window(std::size_t first, std::size_t last, std::size_t count);

// A strip report as stored: neither end below 0, the last not before the first.
std::pair<std::size_t, std::size_t> strip_report(int first, int last);

// The range a strip is taken to show when the loupe opens at `start`, before it reports its own.
std::pair<std::size_t, std::size_t> opening_strip_range(std::size_t start);

}  // namespace reelwarden::loupe_window
