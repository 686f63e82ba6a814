/*
 * Exercises the pool that keeps ExifTool processes running and sends them numbered commands, from
 * the bytes of one command up to the thread that starts the pool for the program. Most tests run a
 * fake ExifTool whose first argument selects a behaviour, such as hanging, dying or sending stray
 * markers; a few need the real program and are skipped without it. Command numbers are shared by
 * the whole pool, so tests use them to tell whether anything was sent. Several tests end by
 * counting child processes, because no worker may outlive its pool.
 */
#include "exiftool/exiftool.h"

#include <gtest/gtest.h>
#include <fmt/format.h>

#include <algorithm>
#include <future>
#include <set>
#include <thread>

#include "exiftool/worker.h"
#include "platform/executable_path.h"
#include "support/fake_exiftool.h"
#include "support/test_support.h"

using namespace reelwarden;
using namespace reelwarden::exiftool;
using namespace std::chrono_literals;
namespace rt = reelwarden::testing;
using rt::TempDir;

namespace {

// The command limit leaves a worker time to start, answer or be seen gone on a loaded machine (under Wine
// each takes up to a second or two there); only a hanging worker waits it out.
constexpr auto command_limit = 3s;

// Gives null after recording a failure, so callers must check the pool before using it. The fake
// program lives in the folder passed in and is run again when a worker is replaced, so the folder
// has to outlive the pool; the tests declare it first for that reason.
std::shared_ptr<ExifToolPool> start_fake(const TempDir& dir, bool ignore_stop = false) {
    auto pool = ExifToolPool::start({rt::write_fake_exiftool(dir, ignore_stop)}, command_limit);
    if (!pool) ADD_FAILURE() << describe(pool.error());
    return pool ? *pool : nullptr;
}

bool no_children_left() {
    // A killed worker may take a moment to be collected by the thread that killed it.
    for (int i = 0; i < 100 && !rt::child_processes().empty(); ++i) std::this_thread::sleep_for(20ms);
    return rt::child_processes().empty();
}

}  // namespace

// Arguments go one to a line. ExifTool prints {ready1} on standard output for -execute1, and
// -echo4 puts the same text on standard error, so the end of both streams can be recognised for
// the same command.
TEST(ExifToolProtocol, CommandBytesEndWithTheMarkerLines) {
    EXPECT_EQ(exiftool::command_bytes({"-ver"}, 1), "-ver\n-echo4\n{ready1}\n-execute1\n");
    EXPECT_EQ(exiftool::command_bytes({"-json", "-n", "a.jpg"}, 12),
              "-json\n-n\na.jpg\n-echo4\n{ready12}\n-execute12\n");
}

TEST(ExifToolProtocol, ReplyEndsOnlyAtTheWholeMarkerLine) {
    auto [sender, lines] = base::make_channel<std::string>();
    // Only the fifth line equals the marker. Text before or after it, a leading space or another
    // number makes a line ordinary output, and "after" is not part of the reply.
    for (const char* line : {"x{ready7}", "{ready7}x", " {ready7}", "{ready6}", "{ready7}", "after"}) sender.send(line);
    const auto reply = exiftool::read_until_marker(lines, "{ready7}", std::chrono::steady_clock::now() + 1s, 1s);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, "x{ready7}\n{ready7}x\n {ready7}\n{ready6}\n");
}

TEST(ExifToolProtocol, ClosedQueueBeforeTheMarkerIsAnExit) {
    auto [sender, lines] = base::make_channel<std::string>();
    // The block below moves the sender into a local that dies at its closing brace, which closes
    // the channel with this line still queued. Output without its marker is incomplete, so it must
    // come back as an error and not as a short reply.
    sender.send("partial");
    { auto gone = std::move(sender); }
    const auto reply = exiftool::read_until_marker(lines, "{ready1}", std::chrono::steady_clock::now() + 1s, 1s);
    ASSERT_FALSE(reply);
    EXPECT_EQ(describe(reply.error()), "exiftool exited unexpectedly");
}

TEST(ExifToolErrors, MessagesNameWhatWentWrong) {
    struct Case {
        ExifToolError error;
        std::string message;
    };
    // One case for each way to make an error. The text given to failed() follows a fixed
    // "exiftool: ", so ExifTool's own "Error:" stays in the message.
    const Case cases[] = {
        {ExifToolError::not_found({"/opt/x/exiftool", "exiftool"}),
         "exiftool not found; looked in: /opt/x/exiftool, exiftool"},
        {ExifToolError::spawn("Permission denied"), "cannot start exiftool: Permission denied"},
        {ExifToolError::timeout(30), "exiftool did not answer within 30s"},
        {ExifToolError::exited(), "exiftool exited unexpectedly"},
        {ExifToolError::failed("Error: nope"), "exiftool: Error: nope"},
        {ExifToolError::unexpected_output("bad"), "unexpected exiftool output: bad"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(c.error), c.message);
}

TEST(ExifToolPool, FirstCommandIsTheVersionAndNumbersRise) {
    TempDir dir;
    auto pool = start_fake(dir);
    ASSERT_TRUE(pool);
    // Starting the pool sends a single version query, not one per worker, so the number is 1 here.
    // The echo below becomes 2 and the explicit version query 3.
    EXPECT_EQ(pool->last_command_number(), 1u);
    const auto reply = pool->execute({"echo", "two words", "-dash"});
    ASSERT_TRUE(reply) << describe(reply.error());
    // The fake prints each argument on its own line. "two words" stays in one piece because only
    // line breaks separate arguments, so spaces need no quoting.
    EXPECT_EQ(reply->output, "echo\ntwo words\n-dash\n");
    EXPECT_EQ(reply->errors, "");
    EXPECT_EQ(pool->last_command_number(), 2u);
    const auto version = pool->version();
    ASSERT_TRUE(version);
    EXPECT_EQ(*version, "12.99");
    EXPECT_EQ(pool->last_command_number(), 3u);
}

TEST(ExifToolPool, TheStartsVersionIsKeptWithoutAskingAgain) {
    TempDir dir;
    auto pool = start_fake(dir);
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->started_version(), "12.99");
    // Still 1: the answer from the start was stored, and reading it costs no command.
    EXPECT_EQ(pool->last_command_number(), 1u);
}

// A line break inside an argument would reach ExifTool as two arguments, so the call is refused
// before it takes a number or touches a worker.
TEST(ExifToolPool, ArgumentWithLineBreakFailsBeforeAnythingIsSent) {
    TempDir dir;
    auto pool = start_fake(dir);
    ASSERT_TRUE(pool);
    const auto before = pool->last_command_number();
    const auto reply = pool->execute({"-ver", "a\nb"});
    ASSERT_FALSE(reply);
    EXPECT_EQ(describe(reply.error()), "exiftool: argument contains a line break: \"a\\nb\"");
    const auto quoted = pool->execute({"say \"hi\"\r\t\x01"});
    ASSERT_FALSE(quoted);
    EXPECT_EQ(describe(quoted.error()), "exiftool: argument contains a line break: \"say \\\"hi\\\"\\r\\t\\u{1}\"");
    EXPECT_EQ(pool->last_command_number(), before);
}

TEST(ExifToolPool, StrayMarkersDoNotEndTheReply) {
    TempDir dir;
    auto pool = start_fake(dir);
    ASSERT_TRUE(pool);
    const auto reply = pool->execute({"stray"});
    ASSERT_TRUE(reply) << describe(reply.error());
    const auto n = pool->last_command_number();
    // Doubled braces are literal braces in fmt. With n = 2 the expected text is "x{ready2}",
    // "{ready2}x", " {ready2}" and "{ready1}", each on its own line: near misses of the current
    // marker and the marker of the command before.
    EXPECT_EQ(reply->output, fmt::format("x{{ready{0}}}\n{{ready{0}}}x\n {{ready{0}}}\n{{ready{1}}}\n", n, n - 1));
    // The worker is still in step: the next command on it gets its own answer.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pool->version().value_or("?"), "12.99");
}

// A worker that timed out cannot be used again, since its late answer would be taken for the reply
// to the next command. It is dropped, and its slot gets a new process.
TEST(ExifToolPool, HangingWorkerTimesOutAndIsReplaced) {
    TempDir dir;
    auto pool = start_fake(dir);
    ASSERT_TRUE(pool);
    const auto started = std::chrono::steady_clock::now();
    const auto reply = pool->execute({"hang"});
    const auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_FALSE(reply);
    EXPECT_EQ(describe(reply.error()), "exiftool did not answer within 3s");
    // The upper bound is generous for slow machines, but still shows that the wait ends at the
    // limit and does not go on for as long as the worker hangs.
    EXPECT_LT(waited, 8s);
    const auto hung_number = pool->last_command_number();
    // Every slot answers again; the emptied one with a new process and the next number.
    for (int i = 0; i < 3; ++i) {
        const auto version = pool->version();
        ASSERT_TRUE(version) << describe(version.error());
    }
    // The replacement sends no version query of its own: three calls raise the number by exactly
    // 3.
    EXPECT_EQ(pool->last_command_number(), hung_number + 3);
    // The fake adds one line to this file for each process started: three at the start and one
    // replacement make 4.
    EXPECT_EQ(std::ranges::count(rt::read_file(dir / "pids"), '\n'), 4);
}

TEST(ExifToolPool, DeadWorkerIsAnErrorAndThePoolStaysUsable) {
    TempDir dir;
    auto pool = start_fake(dir);
    ASSERT_TRUE(pool);
    const auto reply = pool->execute({"die"});
    ASSERT_FALSE(reply);
    EXPECT_EQ(describe(reply.error()), "exiftool exited unexpectedly");
    // Four calls are one more than there are workers, so the round passes the replaced slot and
    // comes back to a slot already used.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(pool->version());
}

// Writing to a pipe whose reader is gone raises SIGPIPE, which by default would end the whole test
// program. The pool has to turn it into an ordinary error.
TEST(ExifToolPool, WritingToAWorkerThatLeftIsAnErrorNotASignal) {
    TempDir dir;
    auto pool = start_fake(dir);
    ASSERT_TRUE(pool);
    // Unlike "die", this command is answered before the process leaves, so the pool still takes
    // the worker for a live one.
    ASSERT_TRUE(pool->execute({"quit"}));
    std::this_thread::sleep_for(200ms);  // the process is gone: the next write to it meets a closed pipe
    int failed = 0;
    for (int i = 0; i < 3; ++i) {
        const auto version = pool->version();
        if (!version) {
            ++failed;
            EXPECT_EQ(describe(version.error()), "exiftool exited unexpectedly");
        }
    }
    // The three calls go to the three slots in turn, and only the one that meets the departed
    // worker fails. That failure empties the slot, so the next round succeeds everywhere.
    EXPECT_EQ(failed, 1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(pool->version());
}

TEST(ExifToolPool, ThreeCommandsRunOnThreeWorkersAndAFourthWaits) {
    TempDir dir;
    auto pool = start_fake(dir);
    ASSERT_TRUE(pool);
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::future<std::string>> answers;
    // Each call blocks its caller, so four threads are needed to have four commands under way at
    // once. They borrow the pool by reference, which holds because all answers are collected
    // before it goes away.
    for (int i = 0; i < 4; ++i)
        answers.push_back(
            std::async(std::launch::async, [&] { return pool->execute({"slow"}).value_or(ExifToolReply{}).output; }));
    std::multiset<std::string> workers;
    for (auto& answer : answers) workers.insert(answer.get());
    const auto took = std::chrono::steady_clock::now() - started;
    // The fake's answer to "slow" differs from worker to worker, so four answers with three
    // distinct texts mean one worker served twice. An empty text would stand for a failed command.
    std::set<std::string> distinct(workers.begin(), workers.end());
    EXPECT_EQ(distinct.size(), 3u);
    EXPECT_FALSE(distinct.contains(""));
    EXPECT_GE(took, 900ms);  // two rounds of half a second: the fourth waited for a worker
}

TEST(ExifToolPool, ShutdownLeavesNoChildProcess) {
    // The count covers all children of the test program, so a worker left over from an earlier
    // test would spoil the numbers below.
    ASSERT_TRUE(rt::child_processes().empty());
    TempDir dir;
    {
        auto pool = start_fake(dir);
        ASSERT_TRUE(pool);
        EXPECT_FALSE(pool->execute({"hang"}));
        // Two and not three: a hung worker's slot stays empty until the next command needs it.
        EXPECT_EQ(rt::child_processes().size(), 2u);  // the hung one was killed and collected
    }
    EXPECT_TRUE(no_children_left());
}

TEST(ExifToolPool, WorkerThatIgnoresTheStopIsKilled) {
    TempDir dir;
    auto pool = start_fake(dir, /*ignore_stop=*/true);
    ASSERT_TRUE(pool);
    const auto started = std::chrono::steady_clock::now();
    pool.reset();
    const auto took = std::chrono::steady_clock::now() - started;
    // The workers ignore the request to stop, so the pool waits out its grace period of about 2 s
    // before it kills them. Waiting for each in turn would take about 6 s.
    EXPECT_GE(took, 2s);
    EXPECT_LT(took, 3s);  // the three are asked together and share the grace period
    EXPECT_TRUE(no_children_left());
}

TEST(ExifToolPool, StartFailsWhenTheProgramCannotRun) {
    TempDir dir;
    // The program cannot be started at all, so the error carries the system's own reason. Its
    // wording differs by platform, hence the two checks below.
    const auto missing = ExifToolPool::start({dir / "no-such-exiftool"}, 1s);
    ASSERT_FALSE(missing);
#ifdef _WIN32
    EXPECT_TRUE(describe(missing.error()).starts_with("cannot start exiftool: ")) << describe(missing.error());
    EXPECT_TRUE(describe(missing.error()).ends_with(" (os error 2)")) << describe(missing.error());
#else
    EXPECT_EQ(describe(missing.error()), "cannot start exiftool: No such file or directory");
#endif

    // A program that runs but does not speak the protocol fails the version query and leaves nothing behind.
    const auto quiet = ExifToolPool::start({rt::write_fake_exiftool(dir, rt::FakeExifTool{.mute = true})}, 1s);
    ASSERT_FALSE(quiet);
    // The reason is an exit and not a timeout, so the failed start does not wait for the time
    // limit given above.
    EXPECT_EQ(describe(quiet.error()), "exiftool exited unexpectedly");
    EXPECT_TRUE(no_children_left());
}

TEST(ExifToolLocate, FirstPassingCandidateWins) {
    TempDir dir;
    const auto file = dir / "exiftool";
    rt::write_file(file, "");
    std::filesystem::create_directories(dir / "folder");
    // The first two candidates fail, one for not existing and one for being a folder. "true" would
    // pass as well but comes later, so this shows that the order decides.
    const std::vector<ExifToolProgram> candidates{{dir / "missing"}, {dir / "folder"}, {file}, {"true"}};
    const auto found = locate_exiftool(candidates);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, file);
}

TEST(ExifToolLocate, BareNameMustAnswerItsVersion) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no true and false programs to answer";
#endif
    // A name without a folder cannot be checked as a file, so it is run. "true" passes although it
    // prints no version: success of the process is what counts.
    const std::vector<ExifToolProgram> failing{{"false"}};
    EXPECT_FALSE(locate_exiftool(failing));
    const std::vector<ExifToolProgram> passing{{"true"}};
    EXPECT_TRUE(locate_exiftool(passing));
}

TEST(ExifToolLocate, NotFoundListsEveryCandidate) {
    // An installed program looks beside itself and on the search path, never into the build machine's folders.
    const std::filesystem::path program = platform::program_file_name("exiftool");
    const std::vector<ExifToolProgram> search_path_only{{program}};
    EXPECT_EQ(exiftool_candidates(std::nullopt), search_path_only);
    // The folder beside the program comes first, so a copy shipped there wins over one installed
    // on the system.
    const std::vector<ExifToolProgram> beside{{"/opt/reelwarden/bin/exiftool" / program}, {program}};
    EXPECT_EQ(exiftool_candidates(std::filesystem::path("/opt/reelwarden/bin/reelwarden")), beside);

    const std::vector<ExifToolProgram> none{{"/nonexistent/exiftool/exiftool"}, {"reelwarden-no-such-exiftool"}};
    const auto found = locate_exiftool(none);
    ASSERT_FALSE(found);
    EXPECT_EQ(describe(found.error()),
              "exiftool not found; looked in: /nonexistent/exiftool/exiftool, reelwarden-no-such-exiftool");
    // The notice leaves the paths out and points to the log, while describe() lists them in the
    // order they were tried.
    EXPECT_EQ(exiftool_unavailable_notice(found.error()),
              "Metadata unavailable: exiftool not found (searched paths are in the log). "
              "Install ExifTool or put it next to the program.");
}

// ExifTool put in the "exiftool" folder beside the program, under the name this system gives programs
// (exiftool.exe on Windows), is the one found and started.
TEST(ExifToolLocate, TheFolderBesideTheProgramIsFoundAndStarts) {
    TempDir dir;
    // The fake is written into a folder of its own and then copied, so the only copy under the
    // first folder is the one in the place being searched.
    const TempDir built;
    const auto beside = dir / "exiftool" / platform::program_file_name("exiftool");
    std::filesystem::create_directories(beside.parent_path());
    std::filesystem::copy_file(rt::write_fake_exiftool(built), beside);
    const auto found = locate_exiftool(exiftool_candidates(dir / platform::program_file_name("reelwarden")));
    ASSERT_TRUE(found) << describe(found.error());
    EXPECT_EQ(found->path, beside);
    auto pool = ExifToolPool::start(*found, command_limit);
    ASSERT_TRUE(pool) << describe(pool.error());
    EXPECT_EQ((*pool)->started_version(), "12.99");
    // The arrow reaches the shared pointer inside the result, so this drops the pool itself. It
    // was the last owner, and the workers stop before they are counted.
    pool->reset();
    EXPECT_TRUE(no_children_left());
}

TEST(ExifToolCell, HoldsOnePoolSetOnce) {
    TempDir dir;
    ExifToolCell cell;
    // starting() tells a cell that is still waiting from one that has settled without a pool, as
    // get() gives null in both cases.
    EXPECT_TRUE(cell.starting());
    EXPECT_EQ(cell.get(), nullptr);
    std::string notice;
    settle_exiftool_start(cell, start_fake(dir), [&](std::string text) { notice = std::move(text); });
    EXPECT_FALSE(cell.starting());
    ASSERT_NE(cell.get(), nullptr);
    EXPECT_TRUE(notice.empty());
    const auto first = cell.get();
    TempDir other;
    // A second pool is turned down and the first stays. Nobody else holds the refused one, so it
    // ends together with its workers.
    EXPECT_FALSE(cell.set(start_fake(other)));
    EXPECT_EQ(cell.get(), first);
}

TEST(ExifToolCell, FailedStartLeavesItEmptyAndShowsTheNotice) {
    ExifToolCell cell;
    std::string notice;
    // Settling with an error ends the starting state as well, so nobody goes on waiting for a pool
    // that will not come.
    settle_exiftool_start(cell, std::unexpected(ExifToolError::spawn("Permission denied")),
                          [&](std::string text) { notice = std::move(text); });
    EXPECT_FALSE(cell.starting());
    EXPECT_EQ(cell.get(), nullptr);
    EXPECT_EQ(notice, "Metadata unavailable: cannot start exiftool: Permission denied");
}

TEST(ExifToolStart, WithoutExifToolTheCellStaysEmptyAndTheBannerSaysWhy) {
    TempDir empty;
    // With an empty folder as the whole search path, an ExifTool installed on this machine cannot
    // be found through its bare name.
    rt::EnvGuard path("PATH", empty.path().string());
    auto cell = std::make_shared<ExifToolCell>();
    std::string notice;
    // The body of the start thread is called directly, so it has finished when the checks below
    // run and no waiting is needed.
    exiftool_start_thread_main(cell, [&](std::string text) { notice = std::move(text); });
    EXPECT_FALSE(cell->starting());
    EXPECT_EQ(cell->get(), nullptr);
    EXPECT_EQ(notice,
              "Metadata unavailable: exiftool not found (searched paths are in the log). "
              "Install ExifTool or put it next to the program.");
}

TEST(ExifToolStart, TheStartThreadFillsTheCell) {
    if (!rt::have_program("exiftool")) GTEST_SKIP() << "exiftool is not installed";
    auto cell = std::make_shared<ExifToolCell>();
    {
        const ExifToolStartThread start(cell, [](std::string text) { ADD_FAILURE() << text; });
        // Waits up to 500 * 20 ms = 10 s, as the real program needs time to load.
        for (int i = 0; i < 500 && cell->starting(); ++i) std::this_thread::sleep_for(20ms);
        ASSERT_FALSE(cell->starting());
        ASSERT_NE(cell->get(), nullptr);
        EXPECT_TRUE(cell->get()->version());
        EXPECT_EQ(cell->get()->program().path, "exiftool");
    }
    // The cell is still alive here, so it is the end of the start thread object that stops the
    // workers, not the last reference to the cell.
    EXPECT_TRUE(no_children_left());
}

// The run may end while the pool is still starting: what the start made is stopped all the same.
TEST(ExifToolStart, ReleasingTheStartThreadMidStartLeavesNoWorker) {
    if (!rt::have_program("exiftool")) GTEST_SKIP() << "exiftool is not installed";
    auto cell = std::make_shared<ExifToolCell>();
    {
        // Released at once, most likely before ExifTool has answered. A start cut short this way
        // must not be reported as a failure, so the callback fails the test if it is called.
        const ExifToolStartThread start(cell, [](std::string text) { ADD_FAILURE() << text; });
    }
    EXPECT_FALSE(cell->starting());
    EXPECT_EQ(cell->get(), nullptr);  // closed: nobody reaches a pool any more
    EXPECT_TRUE(no_children_left());
}

// A worker thread may still hold the pool when the run ends; its workers are stopped anyway.
TEST(ExifToolStart, ReleasingTheStartThreadStopsAPoolHeldElsewhere) {
    if (!rt::have_program("exiftool")) GTEST_SKIP() << "exiftool is not installed";
    auto cell = std::make_shared<ExifToolCell>();
    std::shared_ptr<ExifToolPool> kept;
    {
        const ExifToolStartThread start(cell, [](std::string text) { ADD_FAILURE() << text; });
        // Blocks until the start has settled, so no polling is needed. It gives null if there is
        // no pool.
        kept = cell->wait();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(rt::child_processes().size(), exiftool_worker_count);
    }
    // kept still owns the pool at this point, so its destructor has not run. The workers are gone
    // because releasing the start thread shuts the pool down explicitly.
    EXPECT_TRUE(no_children_left());
}

TEST(ExifToolPool, StartsTheRealExifTool) {
    if (!rt::have_program("exiftool")) GTEST_SKIP() << "exiftool is not installed";
    {
        auto pool = ExifToolPool::start();
        ASSERT_TRUE(pool) << describe(pool.error());
        const auto version = (*pool)->version();
        ASSERT_TRUE(version);
        EXPECT_FALSE(version->empty());
        EXPECT_NE(version->find('.'), std::string::npos);
        // The real program also has to show up as one child process per worker, with no helper
        // process beside it.
        EXPECT_EQ(rt::child_processes().size(), exiftool_worker_count);
    }
    EXPECT_TRUE(no_children_left());
}
