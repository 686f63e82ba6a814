#pragma once
// File times in one unit for every platform, and their conversion to and from the system's own.
#include <cstdint>
#include <ctime>

namespace reelwarden::base {

// A file's last-write time: 100-nanosecond intervals since 1601-01-01 00:00 UTC.
using FileTime = std::uint64_t;

// 100-ns units in one second, and the file time of 1970-01-01 00:00 UTC.
inline constexpr FileTime file_time_units_per_second = 10'000'000;
inline constexpr FileTime file_time_unix_epoch = 116'444'736'000'000'000;

// Times before 1601 become 0.
FileTime file_time_from_timespec(const timespec& time);
timespec timespec_from_file_time(FileTime time);

}  // namespace reelwarden::base
