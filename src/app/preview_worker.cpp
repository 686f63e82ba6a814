/*
 * Makes previews on one background thread, where a newer batch replaces the jobs still waiting.
 * start_preview_worker sets up the batch channel and the thread; preview_worker takes one job at a
 * time, hands it to make_preview and sends the result. The thread ends when the batch senders are
 * gone and its queue is empty, or when a result can no longer be sent.
 */
#include "app/preview_worker.h"

#include <deque>

#include "exiftool.h"
#include "logging.h"
#include "text.h"
#include "thread_start.h"
#include "video/histogram.h"

namespace reelwarden::app {
namespace {

void replace_queue(std::deque<PreviewJob>& queue, PreviewBatch batch) {
    queue.assign(std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
}

}  // namespace

PreviewResult make_preview(const PreviewJob& job, ExifToolPool* pool) {
    // A failed preview still yields a result, with the image and the histogram left empty.
    PreviewResult result{job.path, std::nullopt, std::nullopt, job.sheet, job.position, job.orientation};
    auto preview = video::embedded_preview(job.path, job.preview_location, job.orientation, pool, preview_box);
    if (!preview) {
        logging::get("reelwarden::app")
            ->warn("preview failed for {}: {}", text::to_display(job.path.native()), video::describe(preview.error()));
        return result;
    }
    video::RgbImage image = std::move(preview->image);
    if (image.width > preview_box || image.height > preview_box) {
        const auto [width, height] = video::fit_into(image.width, image.height, preview_box);
        image = video::resize(image, width, height);
    }
    // Counted before the move below, which gives the pixels away.
    result.histogram = video::histogram_paths(video::count_histogram(image));
    result.image = std::move(image);
    return result;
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
        // An empty batch clears the queue, and front() needs an element, so the loop goes back to
        // waiting.
        if (queue.empty()) continue;
        const PreviewJob job = std::move(queue.front());
        queue.pop_front();
        const auto pool = context.exiftool ? context.exiftool->get() : nullptr;
        if (!context.results.send(make_preview(job, pool.get()))) return;
    }
}

PreviewWorker start_preview_worker(std::shared_ptr<ExifToolCell> exiftool, Sender<PreviewResult> results) {
    // No bound is set, so handing over a batch never waits for the preview in progress.
    auto [sender, receiver] = make_channel<PreviewBatch>();
    PreviewWorkerContext context{std::move(receiver), std::move(exiftool), std::move(results)};
    auto thread = start_named_thread("loupe-previews", "spawn preview worker",
                                     [context = std::move(context)]() mutable { preview_worker(std::move(context)); });
    return {std::move(thread), std::move(sender)};
}

}  // namespace reelwarden::app
