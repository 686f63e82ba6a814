/*
 * Starts the pool on a thread of its own and settles the outcome in a shared ExifToolCell, as
 * either a pool or a mark that there is none. A failed start is also logged and, if a callback was
 * given, shown as a notice. The destructor waits a limited time for the outcome, then closes the
 * cell and shuts down the pool it gets from it.
 */
#include "exiftool/exiftool.h"

#include "base/logging.h"
#include "platform/thread_start.h"

namespace reelwarden::exiftool {

std::string exiftool_unavailable_notice(const ExifToolError& error) {
    if (error.kind == ExifToolError::Kind::NotFound)
        return "Metadata unavailable: exiftool not found (searched paths are in the log). "
               "Install ExifTool or put it next to the program.";
    return "Metadata unavailable: " + describe(error);
}

void settle_exiftool_start(ExifToolCell& cell, std::expected<std::shared_ptr<ExifToolPool>, ExifToolError> started,
                           const ExifToolNotice& show_notice) {
    if (started) {
        cell.set(std::move(*started));
        return;
    }
    // Comes before the log and the notice, so a slow callback does not delay the outcome.
    cell.mark_unavailable();
    base::logging::get("reelwarden")->error("{}", describe(started.error()));
    if (show_notice) show_notice(exiftool_unavailable_notice(started.error()));
}

void exiftool_start_thread_main(std::shared_ptr<ExifToolCell> cell, ExifToolNotice show_notice) {
    settle_exiftool_start(*cell, ExifToolPool::start(), show_notice);
}

ExifToolStartThread::ExifToolStartThread(std::shared_ptr<ExifToolCell> cell, ExifToolNotice show_notice) : cell_(cell) {
    try {
        // The thread owns its share of the cell and its copy of the callback, so it can go on
        // after the destructor detaches it. cell_ was copied before this move.
        thread_ = std::thread([cell = std::move(cell), show_notice = std::move(show_notice)] {
            exiftool_start_thread_main(cell, show_notice);
        });
    } catch (const std::system_error& error) {
        platform::end_program("failed to spawn thread", error.what());
    }
}

ExifToolStartThread::~ExifToolStartThread() {
    if (cell_->wait_for(exiftool_start_exit_wait))
        thread_.join();
    else
        thread_.detach();
    // Explicitly, since a worker thread that outlives this may still hold the pool.
    if (const auto pool = cell_->close()) pool->shutdown();
}

}  // namespace reelwarden::exiftool
