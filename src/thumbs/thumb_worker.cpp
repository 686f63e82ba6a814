/*
 * Makes thumbnails and audio level bars on four threads that share one job channel.
 * thumbnail_worker sends audio jobs to waveform_strip and the others to picture. Both read the
 * file's size and time, look in the disk cache under a hash of these and the path, and on a miss
 * decode the media and store the outcome. A shared generation number marks queued jobs as stale:
 * next_generation raises it, and jobs sent afterwards must carry the new number to be worked on.
 * Pictures ask the gauge for room before they are sent.
 */
#include "thumbs/thumb_worker.h"

#include <algorithm>
#include <fmt/format.h>

#include "base/escaped_name.h"
#include "base/fnv1a64.h"
#include "base/logging.h"
#include "base/media_kind.h"
#include "base/read_file.h"
#include "base/unix_nanos.h"
#include "color/manager.h"
#include "exiftool/exiftool.h"
#include "media/jpeg.h"
#include "media/waveform.h"
#include "platform/thread_start.h"
#include "thumbs/disk_cache.h"

namespace fs = std::filesystem;

namespace reelwarden::thumbs {
namespace {

// A cached waveform holds one byte per column and is accepted only at exactly this length, so
// after a change here the files already cached are computed anew.
constexpr std::uint64_t waveform_columns = 512;
constexpr std::uint64_t waveform_sampling_size = 268'435'456;  // 256 MiB
constexpr std::uint64_t waveform_window = 4096;
constexpr std::size_t bar_count = 64;

struct FileStamp {
    std::uint64_t size = 0;
    std::uint64_t mtime_nanos = 0;
};

// Uses the overloads that report through an error code, so an unreadable file gives a message and
// no filesystem exception. Size and time become part of the cache keys, so a changed file no
// longer matches its old entry.
std::expected<FileStamp, std::string> stamp_of(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error) return std::unexpected(error.message());
    const auto modified = fs::last_write_time(path, error);
    if (error) return std::unexpected(error.message());
    return FileStamp{size, base::unix_nanos(modified)};
}

std::shared_ptr<spdlog::logger> app_log() { return base::logging::get("reelwarden::app"); }
std::shared_ptr<spdlog::logger> cache_log() { return base::logging::get("reelwarden::thumbs"); }

// The answer starts with neither picture nor bars. Returned unchanged, it tells the receiver that
// the job failed, with the sheet and position it belongs to.
ThumbResult answer_for(const ThumbJob& job, bool waveform) {
    return {job.path, waveform, false, std::nullopt, std::nullopt, job.sheet, job.position, job.orientation};
}

// A failure to encode or store is only logged, since the caller still has the picture and the next
// request can try again.
void store_thumbnail(thumbs::DiskCache& cache, const fs::path& file, const media::RgbImage& image,
                     const std::optional<std::string>& icc_profile) {
    auto encoded = media::encode_jpeg(image, icc_profile);
    if (!encoded) return cache_log()->debug("thumbnail cache write failed ({}): {}", file.string(), encoded.error());
    if (auto stored = cache.store(file, std::move(*encoded)); !stored)
        cache_log()->debug("thumbnail cache write failed ({}): {}", file.string(), stored.error());
}

ThumbResult picture(const ThumbJob& job, bool video, const ThumbWorkerContext& context) {
    ThumbResult result = answer_for(job, false);
    const auto stamp = stamp_of(job.path);
    if (!stamp) {
        app_log()->warn("thumbnail failed for {}: {}", base::escaped_path(job.path), stamp.error());
        return result;
    }
    const auto pool = context.exiftool ? context.exiftool->get() : nullptr;
    // The job's own facts serve unless it asks for them to be read from the file, and a video
    // always uses the job's.
    media::PictureFacts facts{job.preview_location, job.orientation, job.color_hint};
    if (job.facts_from_file && !video) {
        auto read = media::picture_facts_of_file(job.path, pool.get());
        if (!read) {
            app_log()->warn("thumbnail failed for {}: {}", base::escaped_path(job.path), media::describe(read.error()));
            return result;
        }
        facts = *read;
        // The answer must report the orientation really used, which may differ from the job's.
        result.orientation = facts.orientation;
    }
    // Built only once the facts are final, because the orientation is part of the key: one file
    // with orientation 1 and later 6 gets two cache entries.
    const fs::path file = context.cache->dir() /
                          (base::fnv1a64_hex(
                               thumbnail_key(job.path, stamp->size, stamp->mtime_nanos, facts.orientation, video)) +
                           ".jpg");
    // The cache keeps the pixels as decoded, so a changed display or setting needs no new cache.
    const auto managed = [&](media::RgbImage image, const std::optional<std::string>& embedded) {
        if (context.colors)
            color::color_manage_pixels(*context.colors, image.pixels, image.width, image.height, embedded,
                                       facts.color_hint, color::ColorPurpose::Thumbnails);
        return image;
    };
    // A cached file that does not decode is no failure: control falls through to a fresh decode,
    // which is stored under the same path.
    if (const auto cached = base::read_whole_file(file)) {
        if (auto decoded = media::decode_jpeg_preview(*cached)) {
            thumbs::touch_cache_file(file);
            result.image = managed(std::move(decoded->image), decoded->icc_profile);
            return result;
        }
    }
    // Facts read from the file already asked ExifTool for the preview's place; a raw without one may still
    // hold a preview ExifTool gives only as bytes.
    auto preview = media::embedded_preview(job.path, facts.preview_location, facts.orientation, pool.get(),
                                           thumbnail_box);
    if (!preview) {
        app_log()->warn("thumbnail failed for {}: {}", base::escaped_path(job.path), media::describe(preview.error()));
        return result;
    }
    const auto [width, height] = media::fit_to(preview->image.width, preview->image.height, thumbnail_box);
    media::RgbImage thumbnail = media::resize(preview->image, width, height);
    // Stored before the colour conversion, and before the move below gives the pixels away.
    // Storing the converted picture would make a later cache hit convert it twice.
    store_thumbnail(*context.cache, file, thumbnail, preview->icc_profile);
    result.image = managed(std::move(thumbnail), preview->icc_profile);
    return result;
}

ThumbResult waveform_strip(const ThumbJob& job, const ThumbWorkerContext& context) {
    ThumbResult result = answer_for(job, true);
    const auto stamp = stamp_of(job.path);
    if (!stamp) {
        app_log()->warn("waveform failed for {}: {}", base::escaped_path(job.path), stamp.error());
        return result;
    }
    const fs::path file = context.cache->dir() /
                          (base::fnv1a64_hex(waveform_key(job.path, stamp->size, stamp->mtime_nanos)) + ".peaks");
    std::vector<std::uint8_t> peaks;
    // Any other length means the file cannot be used as peaks, so the audio is read again and the
    // entry rewritten.
    if (const auto cached = base::read_whole_file(file); cached && cached->size() == waveform_columns) {
        thumbs::touch_cache_file(file);
        peaks.assign(cached->begin(), cached->end());
    } else {
        auto summary = media::audio_waveform_summary(job.path, waveform_columns, waveform_sampling_size,
                                                     waveform_window, false);
        if (!summary) {
            app_log()->warn("waveform failed for {}: {}", base::escaped_path(job.path),
                            media::describe(summary.error()));
            return result;
        }
        // An empty summary leaves peaks empty, which waveform_bars turns into 64 zero levels.
        if (!summary->empty()) peaks = std::move(summary->back());
        if (auto stored = context.cache->store(file, std::string(peaks.begin(), peaks.end())); !stored)
            cache_log()->debug("waveform cache write failed ({}): {}", file.string(), stored.error());
    }
    result.bars = waveform_bars(peaks);
    return result;
}

}  // namespace

// The leading tag, the box size and the video suffix separate entries made in different ways;
// changing one of them leaves the old entries unmatched. The result is the text to be hashed, not
// a file name.
std::string thumbnail_key(const fs::path& path, std::uint64_t size, std::uint64_t mtime_nanos, std::uint8_t orientation,
                          bool video) {
    // The escaped form: two names that are not UTF-8 and read alike are two pictures.
    return fmt::format("v2|{}|{}|{}|{}|{}{}", base::escaped_path(path), size, mtime_nanos, orientation, thumbnail_box,
                       video ? "|t1" : "");
}

// Has no orientation or box size, since the peaks depend on neither.
std::string waveform_key(const fs::path& path, std::uint64_t size, std::uint64_t mtime_nanos) {
    return fmt::format("peaks1|{}|{}|{}", base::escaped_path(path), size, mtime_nanos);
}

// Reduces the peaks to 64 levels from 0 to 1. Each bar takes the loudest peak of its slice, and
// all bars are then raised by one common gain, so their proportions stay.
std::vector<float> waveform_bars(const std::vector<std::uint8_t>& peaks) {
    const std::size_t n = peaks.size(), span = std::max<std::size_t>(n, 1);
    std::vector<float> levels(bar_count, 0.0f);
    for (std::size_t i = 0; i < bar_count; ++i) {
        // With 512 peaks bar 1 covers peaks 8 to 15. With only 10 peaks the slices repeat: bars 0
        // to 6 all read peak 0, as 10 * 6 / 64 is still 0. The end is at least one past the start,
        // so that no slice is empty.
        const std::size_t start = span * i / bar_count;
        const std::size_t end = std::min(std::max(start + 1, span * (i + 1) / bar_count), span);
        // With no peaks span is still 1, so end passes n and the bar stays 0. Without this test
        // max_element would read past the empty vector.
        if (end > n || start == end) continue;
        levels[i] = float(
                        *std::max_element(peaks.begin() + std::ptrdiff_t(start), peaks.begin() + std::ptrdiff_t(end))) /
                    255.0f;
    }
    const float loudest = std::max(0.0f, *std::max_element(levels.begin(), levels.end()));
    // A loudest level of 0.5 gives a gain of 2. The cap keeps near silence low: a loudest peak of
    // 1 in 255 rises to about 0.125, not to 1. Total silence keeps a gain of 1 and avoids dividing
    // by zero.
    const float gain = loudest > 0 ? std::min(1.0f / loudest, 32.0f) : 1.0f;
    // The limit also catches a product that rounds to just above 1.
    for (float& level : levels) level = std::min(level * gain, 1.0f);
    return levels;
}

std::uint64_t picture_bytes(const ThumbResult& result) { return result.image ? result.image->pixels.size() : 0; }

void thumbnail_worker(ThumbWorkerContext context) {
    while (auto job = context.jobs->recv()) {
        const auto kind = base::media_kind_of_path(job->path);
        const bool audio = kind == base::MediaKind::Audio;
        std::optional<ThumbResult> result;
        // Compared once, before the work begins, so a job already under way is finished and sent
        // even if the generation moves on. A stale audio job is answered as skipped, while a stale
        // picture or video job gets no answer.
        if (job->generation != context.generation->load()) {
            if (audio) {
                result = answer_for(*job, true);
                result->skipped = true;
            }
        } else {
            result = audio ? waveform_strip(*job, context) : picture(*job, kind == base::MediaKind::Video, context);
        }
        if (!result) continue;
        // Bars and failed pictures weigh 0 bytes and go past the gauge. The weighing has to come
        // before the move in the next line.
        if (const std::uint64_t bytes = picture_bytes(*result); bytes && context.gauge) context.gauge->admit(bytes);
        // A refused send means that nobody receives results any more, so this worker ends.
        if (!context.results.send(std::move(*result))) return;
    }
}

ThumbWorkers::ThumbWorkers(std::shared_ptr<thumbs::DiskCache> cache, std::shared_ptr<exiftool::ExifToolCell> exiftool,
                           base::Sender<ThumbResult> results, std::shared_ptr<color::ColorManager> colors,
                           std::shared_ptr<PictureGauge> gauge)
    : generation_(std::make_shared<std::atomic<std::uint64_t>>(0)) {
    auto [sender, receiver] = base::make_channel<ThumbJob>();
    jobs_.emplace(std::move(sender));
    // The four threads take jobs from one receiver, so a slow file holds up one worker while the
    // others go on with the queue.
    auto shared_jobs = std::make_shared<base::Receiver<ThumbJob>>(std::move(receiver));
    for (int i = 0; i < 4; ++i) {
        // Copies, not moves: each of the four contexts needs its own handles, and the shared
        // generation_ lets every worker see a new number.
        ThumbWorkerContext context{shared_jobs, generation_, cache, exiftool, results, colors, gauge};
        threads_.push_back(platform::start_named_thread(
            fmt::format("thumbs-{}", i), "spawn thumbnail worker",
            [context = std::move(context)]() mutable { thumbnail_worker(std::move(context)); }));
    }
}

// fetch_add returns the value before the addition, so adding 1 gives the number now in force; the
// first call returns 1. Queued jobs with any other number become stale.
std::uint64_t ThumbWorkers::next_generation() { return generation_->fetch_add(1) + 1; }

// jobs_ must hold its sender here; the constructor fills it before it starts the threads.
void ThumbWorkers::send(ThumbJob job) { jobs_->send(std::move(job)); }

}  // namespace reelwarden::thumbs
