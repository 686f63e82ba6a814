#include "platform/local_time.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace reelwarden::platform {
namespace {

// tzset reads the zone again, looking at /etc/localtime each time: done at once when TZ changed, else at
// most once a second, so a change of zone is followed without its cost on every conversion (a card's worth
// of file times).
void follow_zone_changes() {
    struct Seen {
        bool ever = false;
        std::optional<std::string> tz;
        std::chrono::steady_clock::time_point at;
    };
    thread_local Seen seen;
    const char* tz = std::getenv("TZ");
    const std::optional<std::string> now_tz = tz ? std::optional<std::string>(tz) : std::nullopt;
    const auto now = std::chrono::steady_clock::now();
    if (seen.ever && seen.tz == now_tz && now - seen.at < std::chrono::seconds(1)) return;
    tzset();
    seen = {true, now_tz, now};
}

}  // namespace

std::optional<std::int32_t> utc_offset_at(std::int64_t unix_seconds) {
    const std::time_t instant = static_cast<std::time_t>(unix_seconds);
    follow_zone_changes();  // localtime_r alone may keep the zone it read first
    std::tm local{};
    if (!localtime_r(&instant, &local)) return std::nullopt;
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

}  // namespace reelwarden::platform
