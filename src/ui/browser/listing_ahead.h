#pragma once
// The folder that start-up opens, listed on a thread of its own while the main window is built: its items
// are there before the window is first drawn, and with them its first screen's thumbnails are asked.
#include <expected>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exiftool/exiftool.h"
#include "project/media_item.h"
#include "thumbs/sort_cache.h"

namespace reelwarden::ui::browser {

using Listing = std::expected<std::vector<project::MediaItem>, std::string>;

// A pool there is, or one still starting: the folder's metadata is worth waiting for.
bool metadata_to_come(const std::shared_ptr<exiftool::ExifToolCell>& exiftool);

// The listing job: the items, with what the sort cache already knows of them (so that their order and
// texts are right from the start on a second open). Never touches the controller.
Listing list_folder_items(const std::filesystem::path& folder,
                          const std::shared_ptr<thumbs::sort_cache::SortCache>& sort_cache, bool metadata_follows);

// The folder an "--open" argument names, made absolute against the working folder, so that the session keeps
// the folder meant; and whether that names a folder there is.
std::filesystem::path command_line_folder(const std::filesystem::path& folder);
bool names_a_folder(const std::filesystem::path& absolute);

class ListingAhead {
public:
    // Starts the listing at once; `folder` is absolute, as the browser opens it.
    ListingAhead(std::filesystem::path folder, const std::shared_ptr<thumbs::sort_cache::SortCache>& sort_cache,
                 const std::shared_ptr<exiftool::ExifToolCell>& exiftool);
    const std::filesystem::path& folder() const { return folder_; }
    bool ready() const;
    // The items, once listed: waits for them. Called once.
    Listing take();

private:
    std::filesystem::path folder_;
    std::future<Listing> listing_;  // its thread is detached: a listing nobody takes never holds up the exit
};

// The listing of the folder an "--open" argument names, begun now; none without one, or when it names no folder.
std::shared_ptr<ListingAhead> list_command_line_folder(const std::optional<std::filesystem::path>& argument,
                                                       const std::shared_ptr<thumbs::sort_cache::SortCache>& sort_cache,
                                                       const std::shared_ptr<exiftool::ExifToolCell>& exiftool);

}  // namespace reelwarden::ui::browser
