#pragma once
// The two EXIF tags that tell a camera JPEG's colour space, read from the TIFF structure of its EXIF
// segment (the APP1 payload after "Exif\0\0").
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

}  // namespace reelwarden::color
