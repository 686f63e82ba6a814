/*
 * Feeds byte totals at hand-made times to a SpeedWindow and checks the rate it gives after each
 * one, so nothing here sleeps or depends on the machine's clock.
 */
#include "ui/uploads/speed_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace reelwarden::ui::uploads {
namespace {

using namespace std::chrono_literals;

struct Sample {
    std::chrono::milliseconds at;
    std::uint64_t moved;
    std::optional<double> rate;
};

struct Case {
    const char* name;
    std::vector<Sample> samples;
};

TEST(SpeedWindow, RateOverTheKeptSamples) {
    const std::vector<Case> cases = {
        {"usable from 1.5 s", {{0ms, 0, {}}, {1000ms, 100, {}}, {1499ms, 150, {}}, {1500ms, 300, 200.0}}},
        // the front exactly 8 s old stays; older ones go
        {"8 s front kept", {{0ms, 0, {}}, {2000ms, 1000, 500.0}, {8000ms, 1600, 200.0}, {10000ms, 2600, 200.0}}},
        {"bytes dropping restart", {{0ms, 0, {}}, {2000ms, 1000, 500.0}, {3000ms, 10, {}}, {5000ms, 410, 200.0}}},
    };
    for (const Case& c : cases) {
        SpeedWindow window;
        const auto start = SpeedWindow::Clock::time_point{} + 1h;
        // The samples of a case share one window, so their order counts: at 10 s the front is the
        // sample from 2 s, giving (2600 - 1000) / 8 = 200.
        for (const Sample& s : c.samples) {
            const auto rate = window.add(start + s.at, s.moved);
            ASSERT_EQ(rate.has_value(), s.rate.has_value()) << c.name << " at " << s.at.count();
            if (rate) {
                EXPECT_DOUBLE_EQ(*rate, *s.rate) << c.name << " at " << s.at.count();
            }
        }
    }
}

TEST(SpeedWindow, ClearForgetsTheSamples) {
    SpeedWindow window;
    const auto start = SpeedWindow::Clock::time_point{} + 1h;
    window.add(start, 0);
    window.clear();
    // Had the sample at 0 been kept, 5 s would be long enough for a rate of 200.
    EXPECT_FALSE(window.add(start + 5s, 1000).has_value());
}

}  // namespace
}  // namespace reelwarden::ui::uploads
