/*
 * Turns batches of jobs into finished preview pictures on one thread. The loop keeps the latest
 * batch in a local queue, takes one job at a time, and has make_preview build an answer that is
 * sent even when it carries only an error. Before sending, it asks the gauge for room for the
 * picture's bytes. The loop and the thread end when either channel is closed.
 */
#include "thumbs/preview_worker.h"

#include <deque>

#include "base/escaped_name.h"
#include "base/logging.h"
#include "color/manager.h"
#include "exiftool/exiftool.h"
#include "media/histogram.h"
#include "media/picture_fit.h"
#include "platform/thread_start.h"

namespace reelwarden::thumbs {
namespace {

void replace_queue(std::deque<PreviewJob>& queue, PreviewBatch batch) {
    queue.assign(std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
}

}  // namespace

PreviewResult make_preview(const PreviewJob& job, exiftool::ExifToolPool* pool, color::ColorManager* colors) {
    // Filled by position, so this must follow the field order of PreviewResult; image and
    // histogram start absent.
    PreviewResult result{job.path, std::nullopt, {}, std::nullopt, job.sheet, job.position, job.orientation};
    auto preview = media::embedded_preview(job.path, job.preview_location, job.orientation, pool, preview_box);
    if (!preview) {
        result.error = media::describe(preview.error());
        base::logging::get("reelwarden::app")
            ->warn("preview failed for {}: {}", base::escaped_path(job.path), result.error);
        return result;
    }
    media::RgbImage image = std::move(preview->image);
    // One side over the box is enough: 3000 by 2000 is resized, 2560 by 1920 is left as it is.
    if (image.width > preview_box || image.height > preview_box) {
        const auto [width, height] = media::fit_within(image.width, image.height, preview_box);
        image = media::resize(image, width, height);
    }
    if (colors)
        color::color_manage_pixels(*colors, image.pixels, image.width, image.height, preview->icc_profile,
                                   job.color_hint, color::ColorPurpose::Previews);
    // Counted after resizing and colour conversion, so the outlines describe the pixels that are
    // sent, and before the move below empties image.
    result.histogram = media::histogram_paths(media::count_histogram(image));
    result.image = std::move(image);
    return result;
}

std::uint64_t picture_bytes(const PreviewResult& result) {
    std::uint64_t bytes = result.image ? result.image->pixels.size() : 0;
    if (result.histogram)
        for (const std::string& outline : *result.histogram) bytes += outline.size();
    return bytes;
}

void preview_worker(PreviewWorkerContext context) {
    std::deque<PreviewJob> queue;
    while (true) {
        if (queue.empty()) {
            auto batch = context.batches.recv();
            if (!batch) return;
            replace_queue(queue, std::move(*batch));
        }
        while (auto newer = context.batches.try_recv()) replace_queue(queue, std::move(*newer));
        // A newer batch may be empty, which cancels the jobs left over; front() must not be called
        // on an empty queue.
        if (queue.empty()) continue;
        const PreviewJob job = std::move(queue.front());
        queue.pop_front();
        // Fetched again for each job and kept in a local, so the raw pointer given to make_preview
        // stays valid during the call.
        const auto pool = context.exiftool ? context.exiftool->get() : nullptr;
        PreviewResult result = make_preview(job, pool.get(), context.colors.get());
        // A failed preview weighs 0 and skips the gauge. admit may block here, and newer batches
        // then stay in the channel until it returns.
        if (const std::uint64_t bytes = picture_bytes(result); bytes && context.gauge) context.gauge->admit(bytes);
        if (!context.results.send(std::move(result))) return;
    }
}

PreviewWorker start_preview_worker(std::shared_ptr<exiftool::ExifToolCell> exiftool,
                                   base::Sender<PreviewResult> results, std::shared_ptr<color::ColorManager> colors,
                                   std::shared_ptr<PictureGauge> gauge) {
    auto [sender, receiver] = base::make_channel<PreviewBatch>();
    PreviewWorkerContext context{std::move(receiver), std::move(exiftool), std::move(results), std::move(colors),
                                 std::move(gauge)};
    auto thread = platform::start_named_thread(
        "loupe-previews", "spawn preview worker",
        [context = std::move(context)]() mutable { preview_worker(std::move(context)); });
    return {std::move(thread), std::move(sender)};
}

}  // namespace reelwarden::thumbs
