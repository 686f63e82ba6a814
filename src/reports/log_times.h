#pragma once
// The local times the transfer logs carry, on disk and in the cloud: in the name of a log and in its lines.
#include <chrono>
#include <string>

#include "platform/local_date_time.h"

namespace reelwarden::reports {

// "2025-03-14_093005": the computer's wall-clock time at that instant, as a log's name begins.
std::string log_name_stamp(std::chrono::system_clock::time_point at);

// "2025-03-14 09:30:05", as a log's "modified" column reads.
std::string log_date_time_text(const platform::LocalDateTime& time);

}  // namespace reelwarden::reports
