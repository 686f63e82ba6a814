/*
 * Embeds a colour profile in a JPEG: the embedding step hands the image's EXIF, or none, to a
 * callback that picks the profile.
 */
#include "transfer/jpeg_profile.h"

#include "color/jpeg_icc.h"

namespace reelwarden::transfer {

std::expected<std::string, std::string> jpeg_with_profile(std::string_view jpeg, const color::DefaultProfile& profile) {
    auto with_profile = color::embed_profile_in_jpeg(
        jpeg, [&](std::optional<std::string_view> exif) { return color::camera_jpeg_profile(exif, profile); });
    if (!with_profile) return std::unexpected(with_profile.error().text);
    return std::move(*with_profile);
}

}  // namespace reelwarden::transfer
