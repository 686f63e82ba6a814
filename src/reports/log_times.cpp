/*
 * Prints local times as zero-padded fields, year first. The name stamp converts an instant to
 * local time and leaves out colons; the column text prints fields already local.
 */
#include "reports/log_times.h"

#include <fmt/format.h>

namespace reelwarden::reports {

std::string log_name_stamp(std::chrono::system_clock::time_point at) {
    const platform::LocalDateTime t = platform::local_date_time_at(at);
    return fmt::format("{:04}-{:02}-{:02}_{:02}{:02}{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

std::string log_date_time_text(const platform::LocalDateTime& t) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

}  // namespace reelwarden::reports
