#pragma once
// Fills the metadata of a folder's items from the folder's sort cache, ExifTool and the XMP sidecars.
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "exiftool/exiftool.h"
#include "project/media_item.h"
#include "thumbs/sort_cache.h"

namespace reelwarden::project {

// Reads tags of files: one answer per file in request order (the pool's read_tags in the program).
using TagReader = std::function<std::expected<std::vector<std::optional<exiftool::TagObject>>, exiftool::ExifToolError>(
    std::span<const std::filesystem::path> files, std::span<const std::string> tags)>;

// At most three reads: the files the cache cannot answer, the further chapters of recordings, the XMP
// sidecars. A failed read keeps everything else going (cached items keep their tags, sidecars are still
// read) and its error is returned; the sort cache is rewritten only when no file or chapter read failed.
// Runs on the folder-loading thread and blocks on each read.
// Fills the items whose files the folder's sort cache still answers (unchanged since it was written), without
// ExifTool and without the sidecars; the number filled. What a folder shows before its metadata is read.
std::size_t apply_sort_cache(const std::filesystem::path& folder, std::vector<MediaItem>& items,
                             const thumbs::sort_cache::SortCache& cache);

// What a cell shows of an item that its sidecar may change.
struct ItemMarks {
    std::uint8_t color_label = 0;
    std::uint8_t rating = 0;
    std::uint8_t orientation = 1;
    std::optional<std::string> slate_scene;
    std::optional<std::string> slate_take;
    std::optional<bool> good_take;
    bool operator==(const ItemMarks&) const = default;
};

ItemMarks marks_of(const MediaItem& item);
void apply_marks(MediaItem& item, const ItemMarks& marks);

// The marks an item's files hold now, read as a folder's load reads them: its media file's, then its
// sidecar's over them. What an item goes back to after a write of its sidecar failed. Blocks on two reads.
std::expected<ItemMarks, exiftool::ExifToolError> read_item_marks(const MediaItem& item, const TagReader& read_tags);

// What `items` are of the folder: all of it, whose sort cache then holds them alone; or the ones a listing
// again found added, whose entries join the cache's others (a later whole load drops those of files gone).
enum class LoadedItems { WholeFolder, AddedOnes };

std::expected<void, exiftool::ExifToolError> load_folder(const std::filesystem::path& folder,
                                                         std::vector<MediaItem>& items, const TagReader& read_tags,
                                                         const thumbs::sort_cache::SortCache& cache,
                                                         LoadedItems loaded = LoadedItems::WholeFolder);

}  // namespace reelwarden::project
