/*
 * Maps colour labels to names and back through one table indexed by label.
 */
#include "base/color_label.h"

#include <array>

#include "base/text.h"

namespace reelwarden::base {
namespace {

constexpr std::array<std::string_view, last_color_label + 1> names{"", "Red", "Yellow", "Green", "Blue", "Purple"};

}  // namespace

std::string_view color_label_name(std::uint8_t label) { return label < names.size() ? names[label] : ""; }

std::uint8_t color_label_of(std::string_view name) {
    // Starts at 1 because slot 0 is no label; "red" gives 1 and "Pink" gives 0.
    for (std::uint8_t label = 1; label <= last_color_label; ++label)
        if (text::equal_ignoring_ascii_case(name, names[label])) return label;
    return 0;
}

}  // namespace reelwarden::base
