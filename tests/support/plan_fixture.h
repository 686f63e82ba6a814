#pragma once
// Shared by the plan tests: a local time zone fixed to UTC, source records, real destination files.
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

#include "plan/plan.h"
#include "support/test_support.h"

namespace reelwarden::plan::testing {

// Plans date files in local time; UTC keeps the expected folders the same on every machine.
class UtcZone : public reelwarden::testing::TimeZone {
public:
    UtcZone() : TimeZone("UTC") {}
};

inline FileTime at(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return file_time_from_timespec({.tv_sec = timegm(&tm), .tv_nsec = 0});
}

// A source record for "<camera_folder>/<name>" below `root`.
inline ScannedFile source_file(const std::filesystem::path& root, const std::string& camera_folder,
                               const std::string& name, std::uint64_t size, FileTime modified) {
    ScannedFile file;
    file.path = camera_folder.empty() ? root / name : root / camera_folder / name;
    file.camera_folder = camera_folder;
    const FileNameParts parts = split_file_name(name);
    file.stem = parts.stem;
    file.ext = parts.ext;
    file.size = size;
    file.modified = modified;
    file.kind = media_kind_of_path(name).value_or(MediaKind::Video);
    return file;
}

inline void set_modified(const std::filesystem::path& path, FileTime modified) {
    const std::timespec times[2] = {timespec_from_file_time(modified), timespec_from_file_time(modified)};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// A real file of `size` bytes of `fill` with the given modification time.
inline void make_file(const std::filesystem::path& path, std::uint64_t size, FileTime modified, char fill = 'x') {
    reelwarden::testing::write_file(path, std::string(size, fill));
    set_modified(path, modified);
}

// Copies the source file of every planned copy as a transfer would, so a second plan finds them.
inline void copy_as_planned(const TransferPlan& plan) {
    for (const auto& list : plan.destination_lists()) {
        for (const PlannedFile& file : list) {
            if (file.already_there) continue;
            reelwarden::testing::write_file(file.dest_path, reelwarden::testing::read_file(file.source.path));
            set_modified(file.dest_path, file.source.modified);
        }
    }
}

}  // namespace reelwarden::plan::testing
