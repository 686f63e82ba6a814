/*
 * Lists the folder named on the command line on a detached thread, so the result can be polled or
 * waited for later. The argument is made absolute and checked first, and only an existing folder
 * gets a ListingAhead. Its constructor starts the job and keeps the future; ready() polls that
 * future and take() empties it. The job works on its own copies of the folder and the shared
 * pointers, so the object may be destroyed before the job ends.
 */
#include "ui/browser/listing_ahead.h"

#include <chrono>

#include "app/cmdline.h"
#include "platform/thread_start.h"
#include "project/listing.h"
#include "project/load_folder.h"

namespace reelwarden::ui::browser {

std::filesystem::path command_line_folder(const std::filesystem::path& folder) {
    std::error_code error;
    // Empty when the working folder is gone: a relative name then names nothing.
    return app::cmdline::absolute_folder(folder, std::filesystem::current_path(error));
}

bool names_a_folder(const std::filesystem::path& absolute) {
    std::error_code error;
    // The error_code overload reports an unreadable or missing path as false instead of throwing.
    return absolute.is_absolute() && std::filesystem::is_directory(absolute, error);
}

std::shared_ptr<ListingAhead> list_command_line_folder(const std::optional<std::filesystem::path>& argument,
                                                       const std::shared_ptr<thumbs::sort_cache::SortCache>& sort_cache,
                                                       const std::shared_ptr<exiftool::ExifToolCell>& exiftool) {
    if (!argument) return nullptr;
    std::filesystem::path folder = command_line_folder(*argument);
    if (!names_a_folder(folder)) return nullptr;
    return std::make_shared<ListingAhead>(std::move(folder), sort_cache, exiftool);
}

bool metadata_to_come(const std::shared_ptr<exiftool::ExifToolCell>& exiftool) {
    return exiftool && (exiftool->starting() || exiftool->get());
}

Listing list_folder_items(const std::filesystem::path& folder,
                          const std::shared_ptr<thumbs::sort_cache::SortCache>& sort_cache, bool metadata_follows) {
    auto items = project::list_folder(folder);
    // Cached values are applied only when metadata will follow to complete or correct them.
    if (items && sort_cache && metadata_follows) project::apply_sort_cache(folder, *items, *sort_cache);
    return items;
}

ListingAhead::ListingAhead(std::filesystem::path folder,
                           const std::shared_ptr<thumbs::sort_cache::SortCache>& sort_cache,
                           const std::shared_ptr<exiftool::ExifToolCell>& exiftool)
    : folder_(std::move(folder)) {
    // metadata_to_come is asked here, on the constructing thread, and its answer travels into the
    // job. The folder is copied from the member, since the parameter has already been moved from.
    std::packaged_task<Listing()> task([folder = folder_, sort_cache, metadata_follows = metadata_to_come(exiftool)] {
        return list_folder_items(folder, sort_cache, metadata_follows);
    });
    // The future must be fetched before the task is moved into the thread.
    listing_ = task.get_future();
    platform::start_detached_thread("spawn the folder's listing", [task = std::move(task)]() mutable { task(); });
}

bool ListingAhead::ready() const { return listing_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

Listing ListingAhead::take() {
    try {
        // get() rethrows what the job threw and leaves the future without a state, hence the
        // single call.
        return listing_.get();
    } catch (const std::exception& error) {  // ends the loading with its reason, as a listing job that threw does
        return std::unexpected(std::string(error.what()));
    }
}

}  // namespace reelwarden::ui::browser
