#pragma once
// Ratings, colour labels and orientation codes as the browser changes and writes them (a label's sidecar value
// is its name, base/color_label.h; empty for none, which removes the tag).
#include <cstdint>

namespace reelwarden::browser_window {

// The click cycle: none, Red, Yellow, Green, Blue, Purple, none.
std::uint8_t next_label(std::uint8_t label);
// The EXIF code after a quarter turn; 0 and codes above 8 count as 1.
std::uint8_t rotate_orientation(std::uint8_t code, bool clockwise);

inline constexpr const char* label_tag = "XMP-xmp:Label";
inline constexpr const char* rating_tag = "XMP-xmp:Rating";
inline constexpr const char* orientation_tag = "XMP-tiff:Orientation#";
// The status row's note for a rotation asked for while the folder's metadata still loads.
inline constexpr const char* rotation_waits_note = "Rotates once the folder has loaded.";

}  // namespace reelwarden::browser_window
