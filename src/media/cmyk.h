#pragma once
// CMYK pictures made RGB. JPEGs of print work store their inks inverted (Adobe's way), as libjpeg hands them over.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace reelwarden::media {

struct RgbPixels {
    std::vector<std::uint8_t> pixels;        // 3 bytes a pixel
    std::optional<std::string> icc_profile;  // describes these pixels
    bool operator==(const RgbPixels&) const = default;
};

// `cmyk` holds 4 bytes a pixel, inks inverted. Through `profile` when it is a readable CMYK profile: sRGB
// pixels that carry the sRGB profile. Otherwise by the plain ink formula and without a profile. A CMYK
// profile never goes with RGB pixels: it would be read as describing them.
RgbPixels rgb_from_cmyk(std::span<const std::uint8_t> cmyk, const std::optional<std::string>& profile);

}  // namespace reelwarden::media
