#pragma once
// The four "thumbs-N" workers of the contact sheets: a picture of at most 480 × 480 for each item, or a
// 64-bar waveform strip for a sound file, served from the disk cache whenever the file is unchanged.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/channel.h"
#include "media/picture_fit.h"
#include "media/preview.h"
#include "media/rgb_image.h"
#include "thumbs/picture_gauge.h"

namespace reelwarden {
namespace exiftool {
class ExifToolCell;
}
namespace thumbs {
class DiskCache;
}
namespace color {
class ColorManager;
}
}  // namespace reelwarden

namespace reelwarden::thumbs {

inline constexpr std::uint32_t thumbnail_box = media::small_picture_side;

struct ThumbJob {
    std::filesystem::path path;  // the item's first file
    std::optional<media::PreviewLocation> preview_location;
    std::uint8_t orientation = 1;                     // EXIF code
    std::optional<color::BuiltinProfile> color_hint;  // none: undetermined
    std::uint64_t generation = 0;                     // the request that made the job
    std::uint32_t sheet = 0;
    std::uint64_t position = 0;
    // The folder's metadata has not come yet: a photo's preview place, orientation and colour space are
    // read from the file itself (the answer carries the orientation found), as the metadata would give them.
    bool facts_from_file = false;
    bool operator==(const ThumbJob&) const = default;
};

struct ThumbResult {
    std::filesystem::path path;
    bool waveform = false;
    bool skipped = false;  // a waveform job that went stale before it was worked
    std::optional<media::RgbImage> image;
    std::optional<std::vector<float>> bars;  // 64 levels, 0 to 1
    std::uint32_t sheet = 0;
    std::uint64_t position = 0;
    std::uint8_t orientation = 1;  // the picture's: the job's, or the file's when read from it
    bool operator==(const ThumbResult&) const = default;
};

// What an answer's picture holds while it waits for the window.
std::uint64_t picture_bytes(const ThumbResult& result);

// What each worker holds; the job receiver and the generation counter are shared by all four.
struct ThumbWorkerContext {
    std::shared_ptr<base::Receiver<ThumbJob>> jobs;
    std::shared_ptr<std::atomic<std::uint64_t>> generation;
    std::shared_ptr<thumbs::DiskCache> cache;
    std::shared_ptr<exiftool::ExifToolCell> exiftool;  // empty pool while ExifTool starts
    base::Sender<ThumbResult> results;
    std::shared_ptr<color::ColorManager> colors;  // none: pixels as decoded
    std::shared_ptr<PictureGauge> gauge;          // none: pictures go unweighed
};

// One worker's loop; returns when the job channel is closed or the results are no longer received.
void thumbnail_worker(ThumbWorkerContext context);

// Cache keys: they change whenever the cached result would.
std::string thumbnail_key(const std::filesystem::path& path, std::uint64_t size, std::uint64_t mtime_nanos,
                          std::uint8_t orientation, bool video);
std::string waveform_key(const std::filesystem::path& path, std::uint64_t size, std::uint64_t mtime_nanos);

// 512 peak bytes as 64 levels, raised so the loudest reaches 1 (at most 32 times).
std::vector<float> waveform_bars(const std::vector<std::uint8_t>& peaks);

// The running workers. Destroying it closes the job channel and waits for each worker to finish its job.
class ThumbWorkers {
public:
    ThumbWorkers(std::shared_ptr<thumbs::DiskCache> cache, std::shared_ptr<exiftool::ExifToolCell> exiftool,
                 base::Sender<ThumbResult> results, std::shared_ptr<color::ColorManager> colors = nullptr,
                 std::shared_ptr<PictureGauge> gauge = nullptr);
    // A new request: later jobs carry the number this returns, and every older job is stale.
    std::uint64_t next_generation();
    void send(ThumbJob job);

private:
    std::vector<std::jthread> threads_;  // declared first, so the channel below closes before the joins
    std::shared_ptr<std::atomic<std::uint64_t>> generation_;
    std::optional<base::Sender<ThumbJob>> jobs_;
};

}  // namespace reelwarden::thumbs
