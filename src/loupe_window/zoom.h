#pragma once
// The loupe's zoom and clipping overlay, the work done off the UI thread: the full-size picture of a
// photo, and the picture's clipped pixels marked in a transparent overlay.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "color/manager.h"
#include "media/preview.h"
#include "media/rgb_image.h"

namespace reelwarden::loupe_window {

struct ZoomJob {
    std::optional<media::PreviewLocation> location;
    std::vector<std::filesystem::path> files;      // the item's own file first, then the files grouped with it
    std::shared_ptr<color::ColorManager> colors;   // the display's; none leaves the pixels as decoded
    std::shared_ptr<exiftool::ExifToolPool> pool;  // none until ExifTool has started
    std::optional<color::BuiltinProfile> color_hint;
    std::uint8_t orientation = 1;
};

// The best full-size picture of a photo: a JPEG grouped with it, else its largest embedded preview
// (a JPEG: the file itself), colour-managed for the display and never scaled. None, logged, on failure.
std::optional<media::RgbImage> zoom_render_job(const ZoomJob& job);

// A picture of w × h only enlarges a preview when its longer side is under 90 % of the photo's.
bool zoom_is_reduced(std::optional<std::pair<std::uint32_t, std::uint32_t>> pixel_size, std::uint32_t width,
                     std::uint32_t height);

// An RGBA overlay (straight alpha) of width × height: blown highlights in red, or lost shadow detail
// in blue, every other pixel transparent. `rgb` holds rows of `row_bytes` bytes.
std::vector<std::uint8_t> clipping_overlay_job(std::span<const std::uint8_t> rgb, std::uint32_t width,
                                               std::uint32_t height, std::size_t row_bytes, bool shadows);

}  // namespace reelwarden::loupe_window
