#pragma once
// The colour labels a person gives an item, by the names the sidecars (XMP Label), the metadata export and
// the browser use for them.
#include <cstdint>
#include <string_view>

namespace reelwarden::base {

// Labels 1 to 5; 0 is none.
inline constexpr std::uint8_t last_color_label = 5;

// "Red", "Yellow", "Green", "Blue", "Purple" for the labels 1 to 5; empty for none or any other value.
std::string_view color_label_name(std::uint8_t label);

// The label a name stands for, without regard to ASCII case; 0 for any other name.
std::uint8_t color_label_of(std::string_view name);

}  // namespace reelwarden::base
