/*
 * Turns grid rows into positions and positions back into rows, counting a view of no columns as
 * one column wide.
 */
#include "browser_window/visible_rows.h"

#include <algorithm>

namespace reelwarden::browser_window {

PositionRange positions_around(VisibleRows rows, std::size_t columns, std::size_t count, int margin) {
    const std::size_t n = std::max<std::size_t>(columns, 1);
    const auto first = static_cast<std::size_t>(std::max(rows.first - margin, 0));
    const auto last = static_cast<std::size_t>(std::max(rows.last + margin, 0));
    const std::size_t begin = std::min(first * n, count);
    // Rows 2 to 3 of 4 columns with margin 1 and 18 positions give [4, 18): row 4 would end at 20.
    return {begin, std::max(begin, std::min((last + 1) * n, count))};
}

bool outside_rows(std::size_t position, std::size_t columns, VisibleRows rows) {
    const auto row = static_cast<long>(position / std::max<std::size_t>(columns, 1));
    return row < rows.first || row > rows.last;
}

}  // namespace reelwarden::browser_window
