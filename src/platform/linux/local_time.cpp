#include "platform/local_time.h"

#include <ctime>

namespace reelwarden::platform {

std::optional<std::int32_t> utc_offset_at(std::int64_t unix_seconds) {
    const std::time_t instant = static_cast<std::time_t>(unix_seconds);
    tzset();  // follow a change of TZ; localtime_r alone may keep the zone it read first
    std::tm local{};
    if (!localtime_r(&instant, &local)) return std::nullopt;
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

}  // namespace reelwarden::platform
