#include "platform/local_date_time.h"

#include <ctime>

#include "platform/local_time.h"

namespace reelwarden::platform {
namespace {

// The instant moved by the system's offset then: on Windows the C library's local time would follow TZ
// by rules of its own where the system follows its settings.
LocalDateTime from_timespec(const timespec& instant) {
    const std::time_t wall = instant.tv_sec + platform::utc_offset_at(instant.tv_sec).value_or(0);
    std::tm local{};
    gmtime_r(&wall, &local);
    return LocalDateTime{
        .year = local.tm_year + 1900,
        .month = static_cast<std::uint8_t>(local.tm_mon + 1),
        .day = static_cast<std::uint8_t>(local.tm_mday),
        .hour = static_cast<std::uint8_t>(local.tm_hour),
        .minute = static_cast<std::uint8_t>(local.tm_min),
        .second = static_cast<std::uint8_t>(local.tm_sec),
        .nanosecond = static_cast<std::uint32_t>(instant.tv_nsec),
    };
}

}  // namespace

LocalDateTime local_date_time_from_file_time(base::FileTime time) {
    return from_timespec(base::timespec_from_file_time(time));
}

LocalDateTime local_date_time_at(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto whole = floor<seconds>(time);
    return from_timespec({.tv_sec = static_cast<std::time_t>(whole.time_since_epoch().count()),
                          .tv_nsec = static_cast<long>(duration_cast<nanoseconds>(time - whole).count())});
}

LocalDateTime local_date_time_now() { return local_date_time_at(std::chrono::system_clock::now()); }

}  // namespace reelwarden::platform
