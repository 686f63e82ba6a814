// folder_metadata: the metadata of one folder loaded as the browser loads it on a first open (listing, then
// the tags of every file through the ExifTool pool, the sort cache empty), for bench/folder_open_bench.sh.
// Prints, as its last line, a JSON summary: the files, the seconds of the load (the pool already started,
// as the program starts it before any folder is opened), the seconds the pool took to start, and the tags
// asked for, so the bench can ask ExifTool itself for the same.
//   folder_metadata FOLDER SORT_CACHE_DIR
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/utf8_path.h"
#include "exiftool/exiftool.h"
#include "platform/program_arguments.h"
#include "project/listing.h"
#include "project/load_folder.h"
#include "thumbs/sort_cache.h"

namespace reelwarden {
namespace {

using Clock = std::chrono::steady_clock;

int run(int argc, char** argv) {
    const auto words = platform::program_arguments(argc, argv);
    if (words.size() != 3) {
        fmt::print(stderr, "usage: folder_metadata FOLDER SORT_CACHE_DIR\n");
        return 2;
    }
    const std::filesystem::path folder = base::path_from_utf8(words[1]);
    const thumbs::sort_cache::SortCache cache(base::path_from_utf8(words[2]), 30 * 24 * 3600);

    const auto starting = Clock::now();
    const auto pool = exiftool::ExifToolPool::start();
    if (!pool) {
        fmt::print(stderr, "folder_metadata: ExifTool did not start: {}\n", exiftool::describe(pool.error()));
        return 1;
    }
    const std::chrono::duration<double> start_seconds = Clock::now() - starting;

    std::vector<std::string> asked;  // the tags of the first read: the files' own
    const project::TagReader read_tags = [&](std::span<const std::filesystem::path> files,
                                             std::span<const std::string> tags) {
        if (asked.empty()) asked.assign(tags.begin(), tags.end());
        return (*pool)->read_tags(files, tags);
    };
    const auto loading = Clock::now();
    auto items = project::list_folder(folder);
    if (!items) {
        fmt::print(stderr, "folder_metadata: {}\n", items.error());
        return 1;
    }
    if (const auto loaded = project::load_folder(folder, *items, read_tags, cache); !loaded) {
        fmt::print(stderr, "folder_metadata: {}\n", exiftool::describe(loaded.error()));
        return 1;
    }
    const std::chrono::duration<double> seconds = Clock::now() - loading;
    std::size_t with_time = 0;
    for (const auto& item : *items) with_time += item.capture_time ? 1 : 0;
    const nlohmann::ordered_json summary{{"files", items->size()},
                                         {"with_capture_time", with_time},
                                         {"seconds", seconds.count()},
                                         {"pool_start_seconds", start_seconds.count()},
                                         {"tags", asked}};
    fmt::print("{}\n", summary.dump());
    return 0;
}

}  // namespace
}  // namespace reelwarden

int main(int argc, char** argv) { return reelwarden::run(argc, argv); }
