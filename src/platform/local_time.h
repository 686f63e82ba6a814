#pragma once
// The computer's time zone, as its offset from UTC at an instant.
#include <cstdint>
#include <optional>

namespace reelwarden::platform {
// The computer's offset from UTC, in seconds east, at an instant given in seconds since 1970-01-01 UTC;
// summer time included. None when the system cannot convert the instant.
std::optional<std::int32_t> utc_offset_at(std::int64_t unix_seconds);
}
