#pragma once
// Shared by the plan tests: a local time zone fixed to UTC, source records, real destination files.
#include <ctime>

#include "base/utf8_path.h"
#include "plan/plan.h"
#include "platform/civil_time.h"
#include "support/test_support.h"

namespace reelwarden::plan::testing {

// Plans date files in local time; UTC keeps the expected folders the same on every machine.
class UtcZone : public reelwarden::testing::TimeZone {
public:
    UtcZone() : TimeZone("UTC") {}
};

inline base::FileTime at(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t seconds = platform::civil_seconds(
        platform::LocalDateTime{.year = year,
                                .month = static_cast<std::uint8_t>(month),
                                .day = static_cast<std::uint8_t>(day),
                                .hour = static_cast<std::uint8_t>(hour),
                                .minute = static_cast<std::uint8_t>(minute),
                                .second = static_cast<std::uint8_t>(second),
                                .nanosecond = 0});
    return base::file_time_unix_epoch + static_cast<base::FileTime>(seconds) * base::file_time_units_per_second;
}

// A source record for "<camera_folder>/<name>" below `root`.
inline ScannedFile source_file(const std::filesystem::path& root, const std::string& camera_folder,
                               const std::string& name, std::uint64_t size, base::FileTime modified) {
    ScannedFile file;
    file.path = root / base::path_from_utf8(camera_folder.empty() ? name : camera_folder + '/' + name);
    file.camera_folder = camera_folder;
    const FileNameParts parts = split_file_name(name);
    file.stem = parts.stem;
    file.ext = parts.ext;
    file.size = size;
    file.modified = modified;
    file.kind = base::media_kind_of_path(base::path_from_utf8(name)).value_or(base::MediaKind::Video);
    return file;
}

using reelwarden::testing::set_modified;

// A real file of `size` bytes of `fill` with the given modification time.
inline void make_file(const std::filesystem::path& path, std::uint64_t size, base::FileTime modified, char fill = 'x') {
    reelwarden::testing::write_file(path, std::string(size, fill));
    set_modified(path, modified);
}

// Copies the source file of every planned copy as a transfer would, so a second plan finds them.
inline void copy_as_planned(const TransferPlan& plan) {
    for (const auto& list : plan.destination_lists()) {
        for (const PlannedFile& file : list) {
            if (file.already_there) continue;
            reelwarden::testing::write_file(file.dest_path, reelwarden::testing::read_file(file.source->path));
            set_modified(file.dest_path, file.source->modified);
        }
    }
}

}  // namespace reelwarden::plan::testing
