#include "platform/child_process.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "base/utf8_path.h"
#include "platform/executable_path.h"
#include "platform/run_program.h"
#include "platform/windows/command_line.h"
#include "support/recorded_arguments.h"
#include "support/test_support.h"

namespace reelwarden::platform {
namespace {

using testing::split_at_zero;
using namespace std::chrono_literals;

std::string read_all(PipeReader& pipe) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const auto got = pipe.read(buffer);
        if (!got || *got == 0) return text;
        text.append(buffer, *got);
    }
}

// File names with quotes, spaces and trailing backslashes reach the program as one argument each.
TEST(WindowsChildProcess, EveryArgumentArrivesAsGiven) {
    const std::vector<std::string> arguments{
        "plain",
        "two words.jpg",
        "",
        R"(say "cut".mov)",
        R"(C:\Card\DCIM\)",
        R"(C:\Card Folder\)",
        R"(\\server\share\)",
        R"(a\\"b)",
        R"(trailing\\)",
        "tab\there",
        "\xc3\xbc"
        "ber \xe2\x80\x93 caf\xc3\xa9.wav",  // split: "\xbcbe" would be one escape
        R"(-execute42)",
    };
    auto child = ChildProcess::spawn(PRINT_ARGUMENTS, arguments, ChildInput::piped);
    ASSERT_TRUE(child) << child.error();
    PipeReader output = child->take_output();
    const std::string text = read_all(output);
    EXPECT_EQ(child->wait(), 0);
    EXPECT_EQ(split_at_zero(text), arguments);
}

TEST(WindowsChildProcess, QuotesOnlyWhatNeedsIt) {
    struct Case {
        std::wstring_view argument, quoted;
    };
    for (const Case& c :
         {Case{L"plain", L"plain"}, Case{L"", L"\"\""}, Case{L"a b", L"\"a b\""}, Case{LR"(C:\x\)", LR"(C:\x\)"},
          Case{LR"(C:\a b\)", LR"("C:\a b\\")"}, Case{LR"(q"q)", LR"("q\"q")"}, Case{LR"(a\"b)", LR"("a\\\"b")"}}) {
        SCOPED_TRACE(std::string(c.argument.begin(), c.argument.end()));
        EXPECT_EQ(win32::quote_argument(c.argument), c.quoted);
    }
}

TEST(WindowsChildProcess, ReportsTheExitStatusAndAKill) {
    auto ended = ChildProcess::spawn(PRINT_ARGUMENTS, {"--exit", "3"}, ChildInput::discarded);
    ASSERT_TRUE(ended) << ended.error();
    EXPECT_EQ(ended->wait(), 3);

    auto waiting = ChildProcess::spawn(PRINT_ARGUMENTS, {"--wait"}, ChildInput::piped);
    ASSERT_TRUE(waiting) << waiting.error();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(waiting->try_wait(), std::nullopt);
    waiting->kill();
    EXPECT_EQ(waiting->wait(), -1);
}

TEST(WindowsChildProcess, ClosedInputEndsTheProgram) {
    auto child = ChildProcess::spawn(PRINT_ARGUMENTS, {"--wait"}, ChildInput::piped);
    ASSERT_TRUE(child) << child.error();
    ASSERT_TRUE(child->write_input("some input\n"));
    ChildProcess moved(std::move(*child));  // the pipes go with the object
    std::optional<ChildProcess> holder(std::move(moved));
    const long id = holder->id();
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    ASSERT_NE(process, nullptr);
    holder.reset();  // closes standard input: the program reads its end and leaves
    EXPECT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
    CloseHandle(process);
}

TEST(WindowsChildProcess, AProgramThatCannotBeStartedIsAnError) {
    const auto missing = ChildProcess::spawn(R"(C:\no\such\program.exe)", {}, ChildInput::discarded);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("os error"), std::string::npos) << missing.error();
    EXPECT_FALSE(ChildProcess::spawn("no-such-program-anywhere", {}, ChildInput::discarded));
}

// A handle this process made inheritable for its own reasons does not reach the program: inherited handles
// keep their values, so the program finds none under the event's value.
TEST(WindowsChildProcess, OnlyThePipesAreInherited) {
    SECURITY_ATTRIBUTES inheritable{
        .nLength = sizeof(SECURITY_ATTRIBUTES), .lpSecurityDescriptor = nullptr, .bInheritHandle = TRUE};
    HANDLE event = CreateEventW(&inheritable, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    const auto value = std::to_string(reinterpret_cast<std::uintptr_t>(event));
    auto child = ChildProcess::spawn(PRINT_ARGUMENTS, {"--is-handle", value}, ChildInput::piped);
    ASSERT_TRUE(child) << child.error();
    PipeReader output = child->take_output();
    const std::string answer = read_all(output);
    child->wait();
    CloseHandle(event);
    EXPECT_EQ(answer, "closed");
}

// A program run to its end: its output and status come back, and its input is empty, so one that reads it to
// the end is not left waiting.
TEST(WindowsRunProgram, CollectsOutputAndStatusWithEmptyInput) {
    const auto printed = run_program({PRINT_ARGUMENTS, "one", "two words"});
    ASSERT_TRUE(printed) << printed.error();
    EXPECT_EQ(printed->exit_code, 0);
    EXPECT_EQ(split_at_zero(printed->standard_output), (std::vector<std::string>{"one", "two words"}));
    EXPECT_EQ(printed->standard_error, "");
    EXPECT_EQ(run_program({PRINT_ARGUMENTS, "--exit", "7"}).value_or(ProgramOutput{}).exit_code, 7);
    const auto waited = run_program({PRINT_ARGUMENTS, "--wait"});
    ASSERT_TRUE(waited) << waited.error();
    EXPECT_EQ(waited->exit_code, 0);
    const auto missing = run_program({"no-such-program-anywhere"});
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("(os error 2)"), std::string::npos) << missing.error();
}

// A bare name is found in PATH's folders alone: a program of that name in the current folder, where anyone
// may have left one, is never started, neither before PATH nor through a relative entry of it.
TEST(WindowsRunProgram, ABareNameIsFoundOnThePathNeverInTheCurrentFolder) {
    namespace fs = std::filesystem;
    const testing::TempDir dir;
    fs::create_directories(dir / "work");
    fs::create_directories(dir / "tools");
    fs::copy_file(base::path_from_utf8(PRINT_ARGUMENTS), dir / "work/reelwarden-decoy.exe");
    struct Working {  // the folder the test started in comes back, also when it fails
        fs::path before = fs::current_path();
        ~Working() { fs::current_path(before); }
    } working;
    fs::current_path(dir / "work");
    const std::string tools = base::utf8_path(dir / "tools");
    for (const std::string& search : {tools, ".;" + tools, ";" + tools, "work;" + tools}) {
        SCOPED_TRACE(search);
        const testing::EnvGuard path("PATH", search);
        EXPECT_EQ(find_on_search_path("reelwarden-decoy"), std::nullopt);
        const auto decoy = run_program({"reelwarden-decoy", "ran"});
        EXPECT_FALSE(decoy) << "the current folder's program ran: " << decoy->standard_output;
    }
    fs::copy_file(base::path_from_utf8(PRINT_ARGUMENTS), dir / "tools/reelwarden-decoy.exe");
    {
        const testing::EnvGuard path("PATH", ".;" + tools);
        EXPECT_EQ(find_on_search_path("reelwarden-decoy"), dir / "tools/reelwarden-decoy.exe");
        const auto found = run_program({"reelwarden-decoy", "ran"});
        ASSERT_TRUE(found) << found.error();
        EXPECT_EQ(split_at_zero(found->standard_output), std::vector<std::string>{"ran"});
    }
}

}  // namespace
}  // namespace reelwarden::platform
