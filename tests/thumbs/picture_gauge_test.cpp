// Pictures on their way to the window weighed with those it holds: a worker waits with one that would pass
// the budget while others wait to be taken, and never for good.
#include "thumbs/picture_gauge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/test_support.h"

namespace reelwarden::thumbs {
namespace {

using namespace std::chrono_literals;

// A worker's admit on a thread of its own; `through` once it returned.
struct Admitting {
    Admitting(PictureGauge& gauge, std::uint64_t bytes)
        : thread([&gauge, bytes, this] {
              gauge.admit(bytes);
              through = true;
          }) {}
    std::atomic<bool> through = false;
    std::jthread thread;
};

// What the thread may have done meanwhile: it stays held for as long as it is looked at.
bool stays_held(const Admitting& admitting) {
    const auto until = std::chrono::steady_clock::now() + 300ms;
    while (std::chrono::steady_clock::now() < until)
        if (admitting.through) return false;
    return true;
}

TEST(PictureGauge, APictureThatFitsOrFindsNoneWaitingGoesAtOnce) {
    PictureGauge gauge(1000);
    gauge.set_held(600);
    gauge.admit(300);
    gauge.admit(100);  // exactly the budget
    EXPECT_EQ(gauge.waiting(), 400u);
    gauge.taken(300);
    gauge.taken(100);
    // Over the budget with nothing waiting: the window must get what it asked for, and makes room itself.
    gauge.admit(5000);
    EXPECT_EQ(gauge.waiting(), 5000u);
}

// Over the budget while another waits: the worker waits until the window takes that one, or drops what it
// holds, or the budget grows.
TEST(PictureGauge, APictureThatWouldPassTheBudgetWaitsForTheWindow) {
    struct Case {
        const char* what;
        void (*make_room)(PictureGauge&);
    };
    const Case cases[] = {
        {"the waiting one taken", [](PictureGauge& gauge) { gauge.taken(300); }},
        {"held ones dropped", [](PictureGauge& gauge) { gauge.set_held(100); }},
        {"a larger budget", [](PictureGauge& gauge) { gauge.set_budget(2000); }},
        {"the window going", [](PictureGauge& gauge) { gauge.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureGauge gauge(1000);
        gauge.set_held(600);
        gauge.admit(300);
        Admitting second(gauge, 300);
        EXPECT_TRUE(stays_held(second));
        EXPECT_EQ(gauge.waiting(), 300u);
        c.make_room(gauge);
        EXPECT_TRUE(testing::wait_until([&] { return second.through.load(); }));
    }
}

}  // namespace
}  // namespace reelwarden::thumbs
