/*
 * Starts real programs to check that arguments arrive unchanged, that a failed start is reported
 * by spawn itself, and that a child survives the thread that spawned it. The piped case goes in
 * order: write the input, take the output, read it to its end, then wait for the exit code.
 */
#include "platform/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/test_support.h"

namespace reelwarden::platform {
namespace {

using namespace std::chrono_literals;

TEST(ChildProcess, StartsAProgramAndPassesItsArgumentsWithoutAShell) {
    testing::TempDir dir;
    const std::string trap = "$(touch " + (dir / "ran").string() + ")";
    // With sh -c, the argument after the script becomes $0, so the script prints the trap back.
    // Had another shell parsed the arguments, touch would have created "ran".
    auto child = ChildProcess::spawn("sh", {"-c", "read line; printf '%s|%s' \"$line\" \"$0\"", trap},
                                     ChildInput::piped);
    ASSERT_TRUE(child) << child.error();
    ASSERT_TRUE(child->write_input("hello\n"));
    PipeReader output = child->take_output();
    std::string text;
    char buffer[256];
    // One read may return only part of the output; zero bytes mark its end.
    for (;;) {
        const auto got = output.read(buffer);
        ASSERT_TRUE(got) << got.error();
        if (*got == 0) break;
        text.append(buffer, *got);
    }
    EXPECT_EQ(child->wait(), 0);
    EXPECT_EQ(text, "hello|" + trap);
    EXPECT_FALSE(std::filesystem::exists(dir / "ran"));
}

TEST(ChildProcess, AProgramThatCannotBeStartedIsAnError) {
    const auto child = ChildProcess::spawn("/nonexistent/program", {}, ChildInput::discarded);
    ASSERT_FALSE(child);
    EXPECT_EQ(child.error(), "No such file or directory");
}

// The system signals a child when the thread that started it ends, unless children are started on a
// thread that lives as long as the process.
TEST(ChildProcess, OutlivesTheThreadThatStartedIt) {
    std::optional<ChildProcess> child;
    std::thread([&] {
        auto started = ChildProcess::spawn("sleep", {"30"}, ChildInput::discarded);
        if (started) child.emplace(std::move(*started));
    }).join();
    ASSERT_TRUE(child);
    // Gives a signal time to arrive; nullopt then means the child is still running.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(child->try_wait(), std::nullopt);
    child->kill();
    child->wait();
}

}  // namespace
}  // namespace reelwarden::platform
