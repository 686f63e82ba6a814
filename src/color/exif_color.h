#pragma once
// The EXIF tags the program reads itself from the TIFF structure of a JPEG's EXIF segment (the APP1
// payload after "Exif\0\0"): the two that tell a camera JPEG's colour space, and its orientation.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reelwarden::color {

struct ExifColorTags {
    std::optional<std::uint32_t> color_space;  // ColorSpace of the Exif directory: 1 sRGB, 2 Adobe RGB, 65535
    std::optional<std::string> interop_index;  // InteroperabilityIndex: "R98", "R03"; U+FFFD for bad bytes
    bool operator==(const ExifColorTags&) const = default;
};

// None when the bytes are no TIFF structure; absent directories or tags leave their field empty.
std::optional<ExifColorTags> read_exif_color_tags(std::string_view tiff);

// Orientation of the first directory, else of the second (the thumbnail's), as ExifTool takes it; none
// when neither has one or the bytes are no TIFF structure.
std::optional<std::uint32_t> read_exif_orientation(std::string_view tiff);

}  // namespace reelwarden::color
