#include "ui/bg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/logging.h"
#include "support/event_loop.h"
#include "support/test_support.h"

namespace reelwarden {
namespace {

using namespace std::chrono_literals;

class BackgroundTasks : public ::testing::Test {
protected:
    // Runs the UI event loop until `done` holds or two seconds pass.
    template <class Predicate>
    bool process_until(Predicate done, int limit_ms = 2000) {
        return testing::process_until(done, limit_ms);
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
    ASSERT_TRUE(logging::install({.logs_folder = logs.path()}));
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
    logging::install({});
    EXPECT_NE(testing::read_file(logs / "reelwarden.log")
                  .find("reelwarden::bg] background task ended without a result (panicked?)"),
              std::string::npos);
}

TEST_F(BackgroundTasks, ADroppedStateSkipsTheHandler) {
    struct State {};
    auto state = std::make_shared<State>();
    std::atomic<bool> job_done = false;
    bool handled = false;
    bg::spawn(
        state,
        [&] {
            std::this_thread::sleep_for(20ms);
            job_done = true;
            return 1;
        },
        [&](State&, bg::Outcome<int>) { handled = true; });
    state.reset();
    ASSERT_TRUE(process_until([&] { return job_done.load(); }));
    process_until([] { return false; }, 100);  // give a wrongly posted handler its chance
    EXPECT_FALSE(handled);
}

TEST_F(BackgroundTasks, ADestroyedContextSkipsTheHandler) {
    auto context = std::make_unique<QObject>();
    std::atomic<bool> job_done = false;
    bool handled = false;
    bg::spawn(
        context.get(),
        [&] {
            std::this_thread::sleep_for(20ms);
            job_done = true;
            return 1;
        },
        [&](bg::Outcome<int>) { handled = true; });
    context.reset();
    ASSERT_TRUE(process_until([&] { return job_done.load(); }));
    process_until([] { return false; }, 100);
    EXPECT_FALSE(handled);
}

TEST_F(BackgroundTasks, EachHandlerGetsItsOwnResultInArrivalOrder) {
    QObject context;
    std::vector<std::string> order;
    bg::spawn(
        &context,
        [] {
            std::this_thread::sleep_for(80ms);
            return std::string("slow");
        },
        [&](bg::Outcome<std::string> outcome) { order.push_back(*outcome); });
    bg::spawn(
        &context, [] { return std::string("fast"); },
        [&](bg::Outcome<std::string> outcome) { order.push_back(*outcome); });
    ASSERT_TRUE(process_until([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

TEST_F(BackgroundTasks, PumpHandsWorkerValuesToTheUiThreadUntilItsContextGoes) {
    auto [sender, receiver] = make_channel<int>();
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

}  // namespace
}  // namespace reelwarden
