#pragma once
// The grid rows the view shows, and the positions whose pictures are asked for around them.
#include <cstddef>

namespace reelwarden::browser_window {

// Rows first to last, both shown; the view reports its end row exclusive.
struct VisibleRows {
    int first = 0;
    int last = 0;
    static VisibleRows from_view(int first, int end) { return {first, end - 1}; }
    bool operator==(const VisibleRows&) const = default;
};

// Positions [begin, end) of the rows shown and `margin` rows above and below, within `count` positions.
struct PositionRange {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool operator==(const PositionRange&) const = default;
};
PositionRange positions_around(VisibleRows rows, std::size_t columns, std::size_t count, int margin);

// Whether the row of a position is outside the rows shown.
bool outside_rows(std::size_t position, std::size_t columns, VisibleRows rows);

}  // namespace reelwarden::browser_window
