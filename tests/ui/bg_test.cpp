#include "ui/bg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/logging.h"
#include "support/event_loop.h"
#include "support/test_support.h"

namespace reelwarden::ui {
namespace {

using namespace std::chrono_literals;

class BackgroundTasks : public ::testing::Test {
protected:
    // Runs the UI event loop until `done` holds; the limit is reached only by a hand-off that never comes
    // (a sanitizer build may be many times slower than the ordinary one).
    template <class Predicate>
    bool process_until(Predicate done) {
        return testing::process_until(done, 20000);
    }

    int argc = 1;
    char name[8] = "bg_test";
    char* argv[2] = {name, nullptr};
    QCoreApplication application{argc, argv};
};

TEST_F(BackgroundTasks, DeliversTheResultOnTheUiThread) {
    const auto ui_thread = std::this_thread::get_id();
    std::thread::id job_thread, handler_thread;
    std::optional<int> result;
    QObject context;
    bg::spawn(
        &context,
        [&] {
            job_thread = std::this_thread::get_id();
            return 42;
        },
        [&](bg::Outcome<int> outcome) {
            handler_thread = std::this_thread::get_id();
            result = outcome.value();
        });
    ASSERT_TRUE(process_until([&] { return result.has_value(); }));
    EXPECT_EQ(*result, 42);
    EXPECT_NE(job_thread, ui_thread);
    EXPECT_EQ(handler_thread, ui_thread);
}

TEST_F(BackgroundTasks, AThrowingJobStillRunsItsHandlerWithAnError) {
    testing::TempDir logs;
    ASSERT_TRUE(base::logging::install({.logs_folder = logs.path()}));
    struct State {
        bool busy = true;
        std::string error;
    };
    auto state = std::make_shared<State>();
    bg::spawn(
        state, []() -> int { throw std::runtime_error("disk on fire"); },
        [](State& s, bg::Outcome<int> outcome) {
            s.busy = false;
            s.error = outcome.error().reason;
        });
    ASSERT_TRUE(process_until([&] { return !state->busy; }));
    EXPECT_EQ(state->error, "disk on fire");
    base::logging::install({});
    EXPECT_NE(testing::read_file(logs / "reelwarden.log")
                  .find("reelwarden::bg] background task ended without a result (panicked?)"),
              std::string::npos);
}

TEST_F(BackgroundTasks, ADroppedStateSkipsTheHandler) {
    struct State {};
    auto state = std::make_shared<State>();
    std::atomic<bool> job_done = false;
    bool handled = false;
    // Held by the handler alone: it expires once the queued call that carried the handler has run and
    // been destroyed, so the test waits for the hand-off itself, not for a time.
    auto mark = std::make_shared<int>();
    const std::weak_ptr<int> handed_off = mark;
    bg::spawn(
        state,
        [&] {
            std::this_thread::sleep_for(20ms);
            job_done = true;
            return 1;
        },
        [&, mark = std::move(mark)](State&, bg::Outcome<int>) { handled = true; });
    state.reset();
    ASSERT_TRUE(process_until([&] { return job_done.load() && handed_off.expired(); }));
    EXPECT_FALSE(handled);
}

TEST_F(BackgroundTasks, ADestroyedContextSkipsTheHandler) {
    auto context = std::make_unique<QObject>();
    std::atomic<bool> job_done = false;
    bool handled = false;
    auto mark = std::make_shared<int>();
    const std::weak_ptr<int> handed_off = mark;
    bg::spawn(
        context.get(),
        [&] {
            std::this_thread::sleep_for(20ms);
            job_done = true;
            return 1;
        },
        [&, mark = std::move(mark)](bg::Outcome<int>) { handled = true; });
    context.reset();
    ASSERT_TRUE(process_until([&] { return job_done.load() && handed_off.expired(); }));
    EXPECT_FALSE(handled);
}

TEST_F(BackgroundTasks, EachHandlerGetsItsOwnResultInArrivalOrder) {
    QObject context;
    std::vector<std::string> order;
    std::atomic<bool> fast_handled = false;
    // The first job started ends only after the second one's result has been handled.
    bg::spawn(
        &context,
        [&] {
            for (int i = 0; i < 20000 && !fast_handled; ++i) std::this_thread::sleep_for(1ms);
            return std::string("slow");
        },
        [&](bg::Outcome<std::string> outcome) { order.push_back(*outcome); });
    bg::spawn(
        &context, [] { return std::string("fast"); },
        [&](bg::Outcome<std::string> outcome) {
            order.push_back(*outcome);
            fast_handled = true;
        });
    ASSERT_TRUE(process_until([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

TEST_F(BackgroundTasks, PumpHandsWorkerValuesToTheUiThreadUntilItsContextGoes) {
    auto [sender, receiver] = base::make_channel<int>();
    auto context = std::make_unique<QObject>();
    const auto ui_thread = std::this_thread::get_id();
    std::vector<int> got;
    bool on_ui_thread = true;
    bg::pump(context.get(), std::move(receiver), [&](int value) {
        on_ui_thread = on_ui_thread && std::this_thread::get_id() == ui_thread;
        got.push_back(value);
    });
    std::jthread worker([sender]() mutable {
        for (int i = 0; i < 50; ++i) sender.send(i);
    });
    worker.join();
    ASSERT_TRUE(process_until([&] { return got.size() == 50; }));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(got[i], i);
    EXPECT_TRUE(on_ui_thread);
    context.reset();
    EXPECT_FALSE(sender.send(99));  // the worker would end here
}

// More values than one turn takes: the event loop runs between the pump's turns (a call posted after the
// values runs before the last of them is handled), the values still come in order, and drain_now takes what
// is left at once, without the event loop.
TEST_F(BackgroundTasks, APumpTakesItsValuesInTurnsAndDrainNowTakesTheRest) {
    auto [sender, receiver] = base::make_channel<int>();
    QObject context;
    std::vector<int> got;
    const bg::PumpHandle pump = bg::pump(&context, std::move(receiver), [&](int value) {
        std::this_thread::sleep_for(bg::pump_turn / 4);  // a turn ends after a few values
        got.push_back(value);
    });
    for (int i = 0; i < 40; ++i) sender.send(i);
    std::optional<std::size_t> handled_when_the_loop_ran;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { handled_when_the_loop_ran = got.size(); }, Qt::QueuedConnection);
    ASSERT_TRUE(process_until([&] { return handled_when_the_loop_ran.has_value(); }));
    EXPECT_GT(*handled_when_the_loop_ran, 0u);
    EXPECT_LT(*handled_when_the_loop_ran, 40u);
    pump.drain_now();
    ASSERT_EQ(got.size(), 40u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(got[i], i);
    for (int i = 40; i < 45; ++i) sender.send(i);
    pump.drain_now();
    EXPECT_EQ(got.size(), 45u);
}

// A worker posts as fast as it can while the UI thread destroys the object: a worker that looked at the
// object itself would now and then post to it after its end and crash. Every call that runs finds it
// alive, on the UI thread, and none runs after it is gone.
TEST_F(BackgroundTasks, AUiObjectTakesCallsFromAnyThreadUntilItIsDestroyed) {
    auto object = std::make_unique<QObject>();
    const bg::UiObject<QObject> handle(object.get());
    const auto ui_thread = std::this_thread::get_id();
    int ran = 0;
    bool ran_elsewhere = false;
    bool ran_after_destruction = false;
    bool destroyed = false;
    std::atomic<bool> stop = false;
    std::atomic<int> posted = 0;
    std::jthread worker([&, handle] {
        while (!stop) {
            handle.post([&](QObject&) {
                ++ran;
                ran_elsewhere = ran_elsewhere || std::this_thread::get_id() != ui_thread;
                ran_after_destruction = ran_after_destruction || destroyed;
            });
            ++posted;
        }
    });
    ASSERT_TRUE(process_until([&] { return ran >= 20; }));
    object.reset();
    destroyed = true;
    const int before = posted;
    ASSERT_TRUE(process_until([&] { return posted > before + 20; }));
    stop = true;
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran_elsewhere);
    EXPECT_FALSE(ran_after_destruction);
}

// The program ends while workers still post: each round makes an application, has a worker post to it as
// fast as it can and ends the application under it. A post that looked up the application just before
// its end reached it half destroyed (the toolkit then called a pure virtual method of its event
// dispatcher); posts now stop before the application goes and are refused after, and the worker lives on.
TEST(BackgroundTasksAtTheEnd, WorkersPostingWhileTheApplicationEndsDoNotReachIt) {
    int argc = 1;
    char name[8] = "bg_test";
    char* argv[2] = {name, nullptr};
    for (int round = 0; round < 30; ++round) {
        auto application = std::make_unique<QCoreApplication>(argc, argv);
        QObject target;
        const bg::UiObject<QObject> handle(&target);
        std::atomic<bool> stop = false;
        std::atomic<int> posted = 0;
        std::jthread worker([&, handle] {
            while (!stop) {
                handle.post([](QObject&) {});
                ++posted;
            }
        });
        while (posted < 50) std::this_thread::yield();
        application.reset();
        const int after_end = posted;
        while (posted < after_end + 5) std::this_thread::yield();
        stop = true;
    }
}

}  // namespace
}  // namespace reelwarden::ui
