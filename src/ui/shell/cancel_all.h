#pragma once
// The cloud-backup panel's "Cancel all": asks first, then empties the upload queue.
#include <QPointer>
#include <QQuickWindow>

#include <functional>
#include <memory>

#include "cloud/upload_queue.h"

namespace reelwarden::ui::shell {

// With queued jobs, the "Cancel cloud backup" confirmation opens over `main`; confirmed, every job is
// cancelled (recorded Cancelled, open multipart uploads but the running one aborted, the upload thread
// woken) and then `refresh` runs, if `main` still exists. With no jobs, or `main` gone, nothing happens.
void uploads_panel_on_cancel_all(QPointer<QQuickWindow> main, std::shared_ptr<cloud::UploadQueue> queue,
                                 std::function<void()> refresh);

}  // namespace reelwarden::ui::shell
