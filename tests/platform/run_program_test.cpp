/*
 * Runs real programs and checks what comes back: both output streams, the exit code, or an error
 * when the program could not be started.
 */
#include "platform/run_program.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

using reelwarden::platform::run_program;

TEST(RunProgram, CapturesBothStreamsAndTheExitCode) {
    const auto result = run_program({"sh", "-c", "echo out; echo err >&2; exit 3"});
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->standard_output, "out\n");
    EXPECT_EQ(result->standard_error, "err\n");
    EXPECT_EQ(result->exit_code, 3);
}

TEST(RunProgram, PassesArgumentsWithoutAShell) {
    reelwarden::testing::TempDir dir;
    // A shell would run the touch and leave the file "ran"; passed on as it is, the text comes
    // back unchanged from printf.
    const std::string trap = "$(touch " + (dir / "ran").string() + "); `id`";
    const auto result = run_program({"printf", "%s", trap});
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->standard_output, trap);
    EXPECT_FALSE(std::filesystem::exists(dir / "ran"));
}

TEST(RunProgram, LargeOutputOnBothStreamsDoesNotStall) {
    // Each stream is larger than a pipe's usual 64 KiB, so reading one to its end before the other
    // would leave the child blocked on writing.
    const auto result = run_program({"sh", "-c", "head -c 300000 /dev/zero; head -c 300000 /dev/zero >&2"});
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->standard_output.size(), 300000u);
    EXPECT_EQ(result->standard_error.size(), 300000u);
}

TEST(RunProgram, StandardInputIsEmpty) {
    // cat ends when its input does, so this returns only if the input is at its end from the
    // start.
    const auto result = run_program({"cat"});
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->standard_output, "");
    EXPECT_EQ(result->exit_code, 0);
}

TEST(RunProgram, AMissingProgramIsAStartError) {
    const auto result = run_program({"reelwarden-no-such-program"});
    ASSERT_FALSE(result);
    // Error 2 is "no such file or directory": the failure arrives as an error, not as an exit
    // code.
    EXPECT_NE(result.error().find("(os error 2)"), std::string::npos) << result.error();
}
