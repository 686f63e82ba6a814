#pragma once
// ICC profiles in JPEG files: the colour space a camera's EXIF names, and a profile written into a
// JPEG held in memory as APP2 "ICC_PROFILE" segments. Only header segments are taken apart; the image
// data is never decoded.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/jpeg_header.h"
#include "color/profiles.h"

namespace reelwarden::color {

// A colour-space hint from the EXIF ColorSpace (when present) and InteropIndex: Adobe RGB (1998), sRGB, or
// none when they leave the space undetermined.
std::optional<BuiltinProfile> exif_color_space_profile(bool has_color_space, std::uint32_t color_space,
                                                       std::optional<std::string_view> interop_index);

// The most profile bytes one APP2 segment carries, and the most segments a profile can have.
inline constexpr std::size_t icc_chunk_bytes = 65'519;
inline constexpr std::size_t max_icc_segments = 255;

// The profile as APP2 segments back to back; no bytes for an empty profile. At most 255 segments.
std::string icc_app2_segments(std::string_view profile);

using base::JpegError;

// Given the EXIF segment's payload (after "Exif\0\0"), or none, the profile to embed, or none.
using ProfileChooser = std::function<std::optional<ProfileBytes>(std::optional<std::string_view> exif)>;

// The file with the chosen profile after its leading APP0/APP1 segments; the file unchanged when it
// already carries a profile or the chooser gives none. An error when the header cannot be taken apart.
std::expected<std::string, JpegError> embed_profile_in_jpeg(std::string_view file, const ProfileChooser& choose);

// The ingest's chooser: the built-in that the EXIF colour space names, else the default profile.
std::optional<ProfileBytes> camera_jpeg_profile(std::optional<std::string_view> exif, const DefaultProfile& fallback);

}  // namespace reelwarden::color
