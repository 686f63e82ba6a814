/*
 * Counts the queue's rows, asks with that number, and cancels only in the answer's callback, after
 * this function may have returned.
 */
#include "ui/shell/cancel_all.h"

#include "ui/shell/confirmations.h"

namespace reelwarden::ui::shell {

void uploads_panel_on_cancel_all(QPointer<QQuickWindow> main, std::shared_ptr<cloud::UploadQueue> queue,
                                 std::function<void()> refresh) {
    if (!main || !queue) return;
    const std::size_t jobs = queue->snapshot_all().rows.size();
    if (jobs == 0) return;
    show_confirmation(*main, cancel_cloud_backup_confirmation(jobs),
                      [main, queue = std::move(queue), refresh = std::move(refresh)](bool confirmed) {
                          if (!confirmed) return;
                          // Done even when the window has gone meanwhile; only the refresh needs
                          // it. The count shown was taken before the question.
                          queue->cancel_jobs(std::nullopt);
                          if (main && refresh) refresh();
                      });
}

}  // namespace reelwarden::ui::shell
