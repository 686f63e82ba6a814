#include "ui/bus_backlog.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QSignalSpy>

#include <chrono>
#include <vector>

namespace reelwarden::ui {
namespace {

using namespace std::chrono_literals;
using Clock = Backlog::Clock;

// Events sent at once wait until the pace has read them away; what is read meanwhile does not wait.
TEST(Backlog, DrainsAtItsPace) {
    struct Case {
        const char* what;
        std::vector<Clock::duration> sent;  // after the start
        Clock::duration asked;
        double waiting;
        std::chrono::milliseconds until_two;
    };
    const Case cases[] = {
        {"nothing sent", {}, 0ms, 0, 0ms},
        {"a burst of five, asked at once", {0ms, 0ms, 0ms, 0ms, 0ms}, 0ms, 5, 300ms},
        {"the same burst half read", {0ms, 0ms, 0ms, 0ms, 0ms}, 250ms, 2.5, 50ms},
        {"the same burst read", {0ms, 0ms, 0ms, 0ms, 0ms}, 2s, 0, 0ms},
        {"events a second apart never pile up", {0s, 1s, 2s, 3s}, 3s, 1, 0ms},
        {"a burst on what was still waiting", {0ms, 0ms, 0ms, 0ms, 100ms, 100ms, 100ms}, 100ms, 6, 400ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Backlog backlog(10);
        const Clock::time_point start{};
        for (const Clock::duration at : c.sent) backlog.add(start + at);
        EXPECT_DOUBLE_EQ(backlog.waiting(start + c.asked), c.waiting);
        EXPECT_EQ(backlog.until(2, start + c.asked), c.until_two);
    }
}

// A flood of events makes the bus busy until the pace has read it away; then it is calm again, and says so.
TEST(BusCalm, CalmsDownAfterAFlood) {
    int argc = 1;
    char name[] = "bus_backlog_test";
    char* argv[] = {name};
    QCoreApplication app(argc, argv);
    BusCalm bus;
    QSignalSpy changes(&bus, &BusCalm::calm_changed);
    EXPECT_TRUE(bus.calm());
    for (int i = 0; i < 5; ++i) note_bus_event(QAccessible::NameChanged);
    EXPECT_TRUE(bus.calm()) << "a few events leave it calm";
    for (int i = 0; i < 500; ++i) note_bus_event(QAccessible::LocationChanged);
    EXPECT_TRUE(bus.calm()) << "moves reach no screen reader";
    for (int i = 0; i < 100; ++i) note_bus_event(QAccessible::ObjectShow);
    EXPECT_FALSE(bus.calm()) << "a flood makes it busy";
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(changes.wait(5000));
    EXPECT_TRUE(bus.calm()) << "calm once the flood is read";
}

}  // namespace
}  // namespace reelwarden::ui
