#include "platform/local_date_time.h"

#include "platform/civil_time.h"
#include "platform/local_time.h"

namespace reelwarden::platform {

// The instant moved by the system's offset then: on Windows the C library's local time would follow TZ
// by rules of its own where the system follows its settings.
LocalDateTime local_date_time_at_seconds(std::int64_t unix_seconds, std::uint32_t nanosecond) {
    return civil_from_seconds(unix_seconds + utc_offset_at(unix_seconds).value_or(0), nanosecond);
}

LocalDateTime local_date_time_from_file_time(base::FileTime time) {
    const timespec instant = base::timespec_from_file_time(time);
    return local_date_time_at_seconds(instant.tv_sec, static_cast<std::uint32_t>(instant.tv_nsec));
}

LocalDateTime local_date_time_at(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto whole = floor<seconds>(time);
    return local_date_time_at_seconds(whole.time_since_epoch().count(),
                                      static_cast<std::uint32_t>(duration_cast<nanoseconds>(time - whole).count()));
}

LocalDateTime local_date_time_now() { return local_date_time_at(std::chrono::system_clock::now()); }

}  // namespace reelwarden::platform
