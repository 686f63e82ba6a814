/*
 * Renders the full-size picture for zooming and marks clipped pixels for an overlay. The render
 * picks a source file, decodes it and converts its colours in place; a failure is logged and gives
 * no picture. The overlay works on any packed or padded RGB rows and keeps no state between calls.
 */
#include "loupe_window/zoom.h"

#include <algorithm>
#include <array>

#include "base/logging.h"
#include "base/media_kind.h"

namespace reelwarden::loupe_window {
namespace {

const auto& log() {
    static const auto logger = base::logging::get("reelwarden::app::zoom");
    return logger;
}

std::expected<media::Preview, media::PreviewError> best_picture(const ZoomJob& job) {
    // The search below starts at the second file, so an empty list has to leave here.
    if (job.files.empty()) return std::unexpected(media::PreviewError{media::PreviewError::Kind::NoPreview, {}});
    // A JPEG shot together with a raw photo is the whole picture, better than any preview inside the raw.
    const auto jpeg = std::find_if(job.files.begin() + 1, job.files.end(), [](const auto& file) {
        return base::media_kind_of_path(file) == base::MediaKind::Jpeg;
    });
    // The job's location goes only with the first file; a grouped JPEG is opened without one.
    if (jpeg != job.files.end()) return media::embedded_preview(*jpeg, std::nullopt, job.orientation, job.pool.get());
    return media::embedded_preview(job.files.front(), job.location, job.orientation, job.pool.get());
}

}  // namespace

std::optional<media::RgbImage> zoom_render_job(const ZoomJob& job) {
    auto picture = best_picture(job);
    if (!picture) {
        log()->warn("full-size image failed: {}", media::describe(picture.error()));
        return std::nullopt;
    }
    media::RgbImage& image = picture->image;
    if (job.colors) {
        std::optional<std::string_view> profile;
        // A view into the picture's own profile, so `picture` must stay alive through the colour
        // conversion.
        if (picture->icc_profile) profile = *picture->icc_profile;
        color::color_manage_pixels(*job.colors, image.pixels, image.width, image.height, profile, job.color_hint,
                                   color::ColorPurpose::Previews);
    }
    // `image` is a reference into `picture`; without the move the whole pixel buffer would be
    // copied.
    return std::move(image);
}

bool zoom_is_reduced(std::optional<std::pair<std::uint32_t, std::uint32_t>> pixel_size, std::uint32_t width,
                     std::uint32_t height) {
    if (!pixel_size) return false;
    const std::uint32_t longest = std::max(pixel_size->first, pixel_size->second);
    // Comparing longer sides makes rotation irrelevant. For a 6000 × 4000 photo the limit is 5400:
    // a picture 5000 wide is reduced, one 5500 wide is not. An unknown or zero size never counts
    // as reduced.
    return longest != 0 && 0.9 * longest > double(std::max(width, height));
}

std::vector<std::uint8_t> clipping_overlay_job(std::span<const std::uint8_t> rgb, std::uint32_t width,
                                               std::uint32_t height, std::size_t row_bytes, bool shadows) {
    // Zero-filled, so pixels the loop does not mark are already transparent.
    std::vector<std::uint8_t> overlay(std::size_t{width} * height * 4, 0);
    const std::array<std::uint8_t, 4> mark = shadows ? std::array<std::uint8_t, 4>{0, 110, 255, 220}
                                                     : std::array<std::uint8_t, 4>{255, 0, 0, 220};
    for (std::uint32_t y = 0; y < height; ++y) {
        // Rows are found by `row_bytes`, not width × 3, so padding at a row's end is skipped.
        const std::size_t row = y * row_bytes;
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t at = row + std::size_t{x} * 3;
            if (at + 3 > rgb.size()) return overlay;  // a short picture: the rest stays transparent
            const std::uint8_t r = rgb[at], g = rgb[at + 1], b = rgb[at + 2];
            // A shadow needs all three channels at 2 or less, a highlight just one at 254 or more:
            // (255, 10, 10) is marked as blown, (0, 0, 40) is not marked as lost.
            const bool clipped = shadows ? (r <= 2 && g <= 2 && b <= 2) : (r > 253 || g > 253 || b > 253);
            if (clipped) std::copy(mark.begin(), mark.end(), overlay.begin() + (std::size_t{y} * width + x) * 4);
        }
    }
    return overlay;
}

}  // namespace reelwarden::loupe_window
