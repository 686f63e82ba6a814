/*
 * Hooks a ring-buffer sink into the target's logger for the object's lifetime and turns its
 * records into text on request.
 */
#pragma once
// The records one logger target writes while the capture lives, as "level: message".
#include <spdlog/logger.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/logging.h"

namespace reelwarden::testing {

class LogCapture {
public:
    // The buffer holds 64 records: a 65th pushes out the first.
    explicit LogCapture(std::string_view target)
        : logger_(base::logging::get(target)), sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) {
        // spdlog does not lock this vector, so no other thread may log to the target while a
        // capture starts or ends.
        logger_->sinks().push_back(sink_);
    }
    ~LogCapture() { std::erase(logger_->sinks(), sink_); }
    // A copy's destructor would detach the sink the original still relies on.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Oldest first; reading does not empty the buffer, so a later call repeats these records.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& record : sink_->last_raw()) {
            const auto level = spdlog::level::to_string_view(record.level);
            out.push_back(std::string(level.data(), level.size()) + ": " +
                          std::string(record.payload.data(), record.payload.size()));
        }
        return out;
    }

private:
    std::shared_ptr<spdlog::logger> logger_;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

}  // namespace reelwarden::testing
