/*
 * Turns inverted CMYK into RGB, through the picture's own ICC profile with Little CMS where that
 * works and by a plain product of the inks otherwise.
 */
#include "media/cmyk.h"

#include <lcms2.h>

#include "color/profiles.h"

namespace reelwarden::media {
namespace {

// Inverted inks make 255 mean no ink, so each colour is simply scaled by black: 200 with a black
// of 128 gives 200 * 128 / 255 = 100. Trailing bytes short of a whole pixel are ignored.
std::vector<std::uint8_t> by_ink_formula(std::span<const std::uint8_t> cmyk) {
    std::vector<std::uint8_t> rgb(cmyk.size() / 4 * 3);
    for (std::size_t in = 0, out = 0; in + 3 < cmyk.size(); in += 4, out += 3) {
        const unsigned k = cmyk[in + 3];
        for (int channel = 0; channel < 3; ++channel)
            rgb[out + channel] = static_cast<std::uint8_t>(cmyk[in + channel] * k / 255);
    }
    return rgb;
}

std::optional<RgbPixels> through_profile(std::span<const std::uint8_t> cmyk, const std::string& bytes) {
    const auto source = color::parse_icc_profile(bytes);
    // A profile for another colour space would not fit four-ink input. Each empty result here
    // sends `rgb_from_cmyk` to the ink formula.
    if (!source || cmsGetColorSpace(source->get()) != cmsSigCmykData) return std::nullopt;
    const color::IccProfile srgb = color::builtin_profile(color::BuiltinProfile::Srgb);
    const auto srgb_bytes = color::builtin_profile_bytes(color::BuiltinProfile::Srgb);
    if (!srgb || !srgb_bytes) return std::nullopt;
    // TYPE_CMYK_8_REV: the inks as stored, inverted.
    cmsHTRANSFORM transform = cmsCreateTransform(source->get(), TYPE_CMYK_8_REV, srgb.get(), TYPE_RGB_8,
                                                 INTENT_PERCEPTUAL, 0);
    if (!transform) return std::nullopt;
    RgbPixels converted{std::vector<std::uint8_t>(cmyk.size() / 4 * 3), **srgb_bytes};
    cmsDoTransform(transform, cmyk.data(), converted.pixels.data(), static_cast<cmsUInt32Number>(cmyk.size() / 4));
    cmsDeleteTransform(transform);
    return converted;
}

}  // namespace

RgbPixels rgb_from_cmyk(std::span<const std::uint8_t> cmyk, const std::optional<std::string>& profile) {
    if (profile)
        if (auto converted = through_profile(cmyk, *profile)) return std::move(*converted);
    return {by_ink_formula(cmyk), std::nullopt};
}

}  // namespace reelwarden::media
