/*
 * Steps a colour label through its cycle and turns an orientation code by table lookup.
 */
#include "browser_window/item_marks.h"

#include <array>

#include "base/color_label.h"

namespace reelwarden::browser_window {

std::uint8_t next_label(std::uint8_t label) {
    return label >= base::last_color_label ? 0 : static_cast<std::uint8_t>(label + 1);
}

std::uint8_t rotate_orientation(std::uint8_t code, bool clockwise) {
    // Indexed by code minus 1. The tables undo each other: 1 turns right to 6, and 6 turns left to
    // 1. The mirrored codes 2, 4, 5 and 7 stay among themselves.
    static constexpr std::array<std::uint8_t, 8> right{6, 7, 8, 5, 2, 3, 4, 1};
    static constexpr std::array<std::uint8_t, 8> left{8, 5, 6, 7, 4, 1, 2, 3};
    const std::size_t index = code >= 1 && code <= 8 ? code - 1 : 0;
    return clockwise ? right[index] : left[index];
}

}  // namespace reelwarden::browser_window
