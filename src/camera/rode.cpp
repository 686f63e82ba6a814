#include "camera/rode.h"

#include <algorithm>
#include <numeric>

namespace reelwarden::camera {
namespace {

// Consecutive files of one recording: the next is created at most 2 seconds after the last write of the
// one before.
constexpr std::int64_t take_gap_limit = 2 * static_cast<std::int64_t>(base::file_time_units_per_second);

}  // namespace

std::expected<void, CardScanError> group_rode_takes(std::vector<CardFile>& files, std::size_t first_new) {
    for (std::size_t i = first_new; i < files.size(); ++i) {
        const auto metadata = platform::entry_metadata(files[i].path);
        if (!metadata) return std::unexpected(metadata.error());
        // Without a birth time the last write stands in: each file then starts a take of its own
        // rather than being joined to a recording it may not belong to.
        files[i].created = metadata->created.value_or(files[i].modified);
    }
    std::vector<std::size_t> order(files.size() - first_new);
    std::iota(order.begin(), order.end(), first_new);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return static_cast<std::int64_t>(*files[a].created) < static_cast<std::int64_t>(*files[b].created);
    });
    std::string leader;
    for (std::size_t n = 0; n < order.size(); ++n) {
        CardFile& file = files[order[n]];
        if (n == 0) {
            leader = file.stem;
        } else {
            const CardFile& previous = files[order[n - 1]];
            const std::int64_t gap = static_cast<std::int64_t>(*file.created) -
                                     static_cast<std::int64_t>(previous.modified);
            if (gap > take_gap_limit || gap < -take_gap_limit) leader = file.stem;
        }
        file.group = leader;
    }
    return {};
}

}  // namespace reelwarden::camera
