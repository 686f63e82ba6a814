#pragma once
// File times as nanoseconds since 1970, for what keys on them.
#include <cstdint>
#include <filesystem>

namespace reelwarden::base {
// A file time as whole nanoseconds since 1970-01-01 00:00 UTC; 0 for a time before that.
std::uint64_t unix_nanos(std::filesystem::file_time_type time);
}
