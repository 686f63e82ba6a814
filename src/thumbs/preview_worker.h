#pragma once
// The "loupe-previews" worker: large previews (at most 2560 pixels a side) with their histograms for the
// photo shown in the loupe and its neighbours. A newer batch replaces what is left of an older one.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/channel.h"
#include "media/preview.h"
#include "media/rgb_image.h"
#include "thumbs/picture_gauge.h"

namespace reelwarden {
namespace exiftool {
class ExifToolCell;
}
namespace color {
class ColorManager;
}
}  // namespace reelwarden

namespace reelwarden::thumbs {

inline constexpr std::uint32_t preview_box = 2560;

struct PreviewJob {
    std::filesystem::path path;
    std::optional<media::PreviewLocation> preview_location;
    std::uint8_t orientation = 1;
    std::optional<color::BuiltinProfile> color_hint;
    std::uint32_t sheet = 0;
    std::uint64_t position = 0;
    bool operator==(const PreviewJob&) const = default;
};
using PreviewBatch = std::vector<PreviewJob>;

struct PreviewResult {
    std::filesystem::path path;
    std::optional<media::RgbImage> image;                 // absent when the preview failed
    std::string error;                                    // why it failed, when it did
    std::optional<std::array<std::string, 4>> histogram;  // luminance, red, green, blue outlines
    std::uint32_t sheet = 0;
    std::uint64_t position = 0;
    std::uint8_t orientation = 1;
    bool operator==(const PreviewResult&) const = default;
};

// What an answer's picture and outlines hold while they wait for the window.
std::uint64_t picture_bytes(const PreviewResult& result);

struct PreviewWorkerContext {
    base::Receiver<PreviewBatch> batches;
    std::shared_ptr<exiftool::ExifToolCell> exiftool;
    base::Sender<PreviewResult> results;
    std::shared_ptr<color::ColorManager> colors;  // none: pixels as decoded
    std::shared_ptr<PictureGauge> gauge;          // none: pictures go unweighed
};

// The worker's loop; returns when the batch channel is closed or the results are no longer received.
void preview_worker(PreviewWorkerContext context);

// One preview: the embedded picture fitted into 2560 × 2560 (never enlarged), converted for the display
// when `colors` is given, and its histogram.
PreviewResult make_preview(const PreviewJob& job, exiftool::ExifToolPool* pool, color::ColorManager* colors = nullptr);

// Starts the "loupe-previews" thread; the returned sender feeds it.
struct PreviewWorker {
    std::jthread thread;  // declared first, so the sender below closes the channel before the join
    base::Sender<PreviewBatch> batches;
};
PreviewWorker start_preview_worker(std::shared_ptr<exiftool::ExifToolCell> exiftool,
                                   base::Sender<PreviewResult> results,
                                   std::shared_ptr<color::ColorManager> colors = nullptr,
                                   std::shared_ptr<PictureGauge> gauge = nullptr);

}  // namespace reelwarden::thumbs
