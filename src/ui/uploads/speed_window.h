#pragma once
// The upload speed over the last 8 seconds, from samples of the bytes moved so far.
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

namespace reelwarden::ui::uploads {

class SpeedWindow {
public:
    using Clock = std::chrono::steady_clock;

    // Adds a sample; bytes below the newest sample's (a job started over) restart the window.
    // Returns bytes per second once the oldest kept sample is at least 1.5 s old.
    std::optional<double> add(Clock::time_point now, std::uint64_t moved);
    void clear() { samples_.clear(); }

private:
    struct Sample {
        Clock::time_point at;
        std::uint64_t moved = 0;
    };
    std::deque<Sample> samples_;
};

}  // namespace reelwarden::ui::uploads
