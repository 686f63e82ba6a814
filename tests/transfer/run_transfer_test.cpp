#include "transfer/run_transfer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fmt/format.h>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <set>
#include <thread>

#include "base/media_kind.h"
#include "base/xxh64.h"
#include "platform/file_info.h"
#include "platform/file_names.h"
#include "reports/mhl_history.h"
#include "reports/transfer_logs.h"
#include "support/engine_fixture.h"
#ifndef _WIN32
#include "support/refusing_fs.h"
#endif
#include "support/volume_fixture.h"
#ifdef _WIN32
#include "support/wine_share.h"
#endif
#ifndef _WIN32
#include "support/unprivileged_files.h"
#endif
#include "transfer/checksum.h"
#include "transfer/copy_in_memory.h"
#include "transfer/end_state.h"
#include "transfer/part_file.h"

namespace reelwarden::transfer {
namespace {

using testing::TempDir;
using Kind = DestinationResult::Kind;

// A run on its own thread, as the program runs it; the test follows its events as the window would.
struct BackgroundRun {
    plan::TransferPlan plan;
    TransferOptions options;
    std::atomic<bool> cancel{false};
    TransferSummary summary;
    std::vector<TransferEvent> seen;

    // `react` sees each event as it arrives; returns when Finished came.
    void run(const std::function<void(const TransferEvent&)>& react = {}) {
        auto [sender, events] = base::make_channel<TransferEvent>();
        std::jthread worker([this, sender = std::move(sender)]() mutable {
            summary = *run_transfer(plan, options, cancel, std::move(sender), reports::write_transfer_logs);
        });
        while (auto event = events.recv()) {
            if (react) react(*event);
            seen.push_back(*event);
            if (std::holds_alternative<event::Finished>(seen.back())) break;
        }
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& entry : summary.reports) texts.push_back(entry.message);
        return texts;
    }
};

TransferSummary run_now(const plan::TransferPlan& plan, const TransferOptions& options,
                        std::vector<TransferEvent>* seen = nullptr) {
    auto [sender, events] = base::make_channel<TransferEvent>();
    std::atomic<bool> cancel{false};
    auto summary = *run_transfer(plan, options, cancel, std::move(sender), reports::write_transfer_logs);
    if (seen) *seen = testing::drain(events);
    return summary;
}

// `count` clips "C0000.MP4"... of `size` bytes in `folder`; `seed` picks their content.
std::vector<plan::ScannedFile> clips(const std::filesystem::path& folder, int count, std::size_t size,
                                     std::uint32_t seed = 0) {
    std::vector<plan::ScannedFile> files;
    for (int i = 0; i < count; ++i)
        files.push_back(testing::make_source_file(folder / fmt::format("C{:04}.MP4", i), size, base::MediaKind::Video,
                                                  seed + static_cast<std::uint32_t>(i)));
    return files;
}

#ifndef _WIN32
// Runs `body` in a child process that starts once `ready` says so, and waits for it to end; true when
// it was killed.
bool killed_in_child(const std::function<void()>& body, const std::function<void(pid_t)>& ready) {
    int go[2];
    if (::pipe(go) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        char byte = 0;
        ::close(go[1]);
        if (::read(go[0], &byte, 1) == 1) body();
        ::_exit(0);
    }
    ::close(go[0]);
    ready(child);
    [[maybe_unused]] auto written = ::write(go[1], "x", 1);
    ::close(go[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}
#endif

bool is_file_result(const TransferEvent& event, std::uint64_t index) {
    const auto* result = std::get_if<event::FileResult>(&event);
    return result && result->index == index;
}

TEST(TransferRun, CopiesEveryFileToBothDestinationsWithTheSourceChecksumAndTime) {
#ifndef _WIN32
    if (!testing::have_program("xxhsum")) GTEST_SKIP() << "xxhsum is not installed";
#endif
    TempDir dir;
    const std::vector<plan::ScannedFile> files = {
        testing::make_source_file(dir / "card/DCIM/EMPTY.JPG", 0, base::MediaKind::Jpeg, 1),
        testing::make_source_file(dir / "card/DCIM/IMG_0001.CR2", 1, base::MediaKind::Raw, 2),
        testing::make_source_file(dir / "card/DCIM/IMG_0002.JPG", 4 * 1024 * 1024, base::MediaKind::Jpeg, 3),
        testing::make_source_file(dir / "card/PRIVATE/C0001.MP4", 9 * 1024 * 1024 + 3, base::MediaKind::Video, 4),
        testing::make_source_file(dir / "card/AUDIO/ZOOM0001", 4097, base::MediaKind::Audio, 5),
    };
    for (const settings::Verification verification : {settings::Verification::Transfer, settings::Verification::Source,
                                                      settings::Verification::SourceAndDestination}) {
        SCOPED_TRACE(static_cast<int>(verification));
        const auto destinations = std::to_string(static_cast<int>(verification));
        const auto plan = testing::plan_for(files, dir / destinations / "a", dir / destinations / "b");
        auto options = testing::options_for(dir / "card", verification);
        options.checksums = true;
        std::vector<TransferEvent> seen;
        const auto summary = run_now(plan, options, &seen);

        ASSERT_EQ(summary.destinations.size(), 2u);
        for (const auto& destination : summary.destinations) {
            EXPECT_EQ(destination.copied, files.size());
            EXPECT_EQ(destination.state, DestinationState::Live);
            EXPECT_TRUE(destination.failures.empty());
        }
        EXPECT_TRUE(summary.reports.empty());
        ASSERT_EQ(summary.rows.size(), 2 * files.size());
        for (const auto& row : summary.rows) {
            SCOPED_TRACE(row.destination_path.string());
            EXPECT_EQ(row.outcome.kind, FileOutcome::Kind::Copied);
            EXPECT_EQ(testing::read_file(row.destination_path), testing::read_file(row.source));
            ASSERT_TRUE(row.checksum);
            EXPECT_EQ(base::checksum_text(*row.checksum), testing::xxhsum_of(row.source));
            EXPECT_EQ(testing::modified_time_of(row.destination_path), row.modified);
        }
        EXPECT_TRUE(testing::part_files(dir / destinations).empty());
        EXPECT_EQ(summary.photo_folders, (std::set<std::filesystem::path>{dir / destinations / "a/2023"}));

        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(std::get<event::Start>(seen.front()).files, files.size());
        EXPECT_TRUE(std::holds_alternative<event::Finished>(seen.back()));
        EXPECT_EQ(testing::events_of<event::FileStarted>(seen).size(), files.size());
        EXPECT_EQ(testing::events_of<event::FileResult>(seen).size(), files.size());
        // Files start and end one at a time and in order, also where one is written while the one before it
        // is still being finished; the bytes done never go back.
        std::vector<std::string> order;
        std::vector<std::string> expected_order;
        std::uint64_t done_before = 0;
        for (const auto& event : seen) {
            if (const auto* started = std::get_if<event::FileStarted>(&event))
                order.push_back(fmt::format("start {}", started->index));
            if (const auto* result = std::get_if<event::FileResult>(&event))
                order.push_back(fmt::format("end {}", result->index));
            if (const auto* progress = std::get_if<event::Progress>(&event)) {
                EXPECT_GE(progress->bytes_done, done_before);
                done_before = progress->bytes_done;
            }
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            expected_order.push_back(fmt::format("start {}", i));
            expected_order.push_back(fmt::format("end {}", i));
        }
        EXPECT_EQ(order, expected_order);
        const auto last = testing::events_of<event::Progress>(seen).back();
        std::uint64_t total = 0;
        for (const auto& file : files) total += file.size;
        EXPECT_EQ(last.bytes_done, total);
        // A read-back counts as progress of its destination too.
        const std::uint64_t per_destination = verification == settings::Verification::SourceAndDestination ? 2 * total
                                                                                                           : total;
        EXPECT_EQ(last.destination_bytes, (std::vector<std::uint64_t>{per_destination, per_destination}));
    }
}

// A log writer that throws leaves the copies as they are, and the logs the settings ask for missing: a problem
// of the run, never a warning, and a record the run lacks.
TEST(TransferRun, LogsAWriterCouldNotWriteAreAProblemOfTheRun) {
    TempDir dir;
    const auto files = clips(dir / "card", 2, 1000);
    std::atomic<bool> cancel{false};
    auto [sender, events] = base::make_channel<TransferEvent>();
    const auto summary = *run_transfer(
        testing::plan_for(files, dir / "a", dir / "b"),
        testing::options_for(dir / "card", settings::Verification::SourceAndDestination), cancel, std::move(sender),
        [](const TransferSummary&, const std::vector<std::filesystem::path>&, const TransferOptions&,
           const std::atomic<bool>*,
           EventSender*) -> std::vector<TrailWarning> { throw std::runtime_error("the disk is on fire"); });

    ASSERT_EQ(summary.reports.size(), 1u);
    EXPECT_EQ(summary.reports[0].severity, Severity::Error);
    EXPECT_EQ(summary.reports[0].message, "The transfer logs were not written (the disk is on fire).");
    ASSERT_EQ(summary.missing_records.size(), 1u);
    EXPECT_EQ(summary.missing_records[0].text, summary.reports[0].message);
    for (const DestinationSummary& ended : summary.destinations) EXPECT_EQ(ended.copied, 2u);
}

TEST(TransferRun, ChecksumsAreLeftOutWhenNothingAsksForThem) {
    TempDir dir;
    const auto plan = testing::plan_for({testing::make_source_file(dir / "card/A.MOV", 100, base::MediaKind::Video, 1)},
                                        dir / "a");
    const auto summary = run_now(plan, testing::options_for(dir / "card", settings::Verification::Transfer));
    ASSERT_EQ(summary.rows.size(), 1u);
    EXPECT_EQ(summary.rows[0].outcome.kind, FileOutcome::Kind::Copied);
    EXPECT_FALSE(summary.rows[0].checksum);
}

// What the preparation found to say comes first in the report, as warnings of the source: no problem of the run.
TEST(TransferRun, TheStartWarningsAreReportedFirst) {
    TempDir dir;
    const auto plan = testing::plan_for({testing::make_source_file(dir / "card/A.MOV", 100, base::MediaKind::Video, 1)},
                                        dir / "a");
    auto options = testing::options_for(dir / "card", settings::Verification::Transfer);
    options.start_warnings = {"Capture dates are the files' own dates: ExifTool is missing."};
    const auto summary = run_now(plan, options);
    ASSERT_FALSE(summary.reports.empty());
    EXPECT_EQ(summary.reports[0].message, "Capture dates are the files' own dates: ExifTool is missing.");
    EXPECT_EQ(summary.reports[0].severity, Severity::Warning);
    EXPECT_EQ(summary.reports[0].place, ReportPlace::source());
    EXPECT_EQ(summary.destinations[0].copied, 1u);
}

TEST(TransferRun, IncrementalReRunCopiesNothing) {
    TempDir dir;
    const std::vector<plan::ScannedFile> files = {
        testing::make_source_file(dir / "card/A.MOV", 1000, base::MediaKind::Video, 1),
        testing::make_source_file(dir / "card/B.JPG", 2000, base::MediaKind::Jpeg, 2)};
    auto plan = testing::plan_for(files, dir / "a", dir / "b");
    const auto options = testing::options_for(dir / "card", settings::Verification::SourceAndDestination);
    ASSERT_EQ(run_now(plan, options).destinations[1].copied, 2u);

    // The plan of the second ingest finds both copies already there everywhere.
    for (auto* list : {&plan.primary, &plan.backup})
        for (auto& entry : *list) entry.already_there = true;
    std::vector<TransferEvent> seen;
    const auto summary = run_now(plan, options, &seen);
    EXPECT_EQ(std::get<event::Start>(seen.front()), (event::Start{0, 0}));
    EXPECT_TRUE(testing::events_of<event::FileStarted>(seen).empty());
    EXPECT_TRUE(testing::events_of<event::Progress>(seen).empty());
    for (const auto& result : testing::events_of<event::FileResult>(seen))
        EXPECT_EQ(result.results, (std::vector<DestinationResult>{{Kind::AlreadyThere, {}}, {Kind::AlreadyThere, {}}}));
    for (const auto& destination : summary.destinations) {
        EXPECT_EQ(destination.copied, 0u);
        EXPECT_EQ(destination.skipped, 2u);
    }
    for (const auto& row : summary.rows) EXPECT_EQ(row.outcome.kind, FileOutcome::Kind::AlreadyThere);
}

TEST(TransferRun, CopiesOnlyToTheDestinationThatLacksTheFile) {
    TempDir dir;
    auto plan = testing::plan_for({testing::make_source_file(dir / "card/A.MOV", 1000, base::MediaKind::Video, 1)},
                                  dir / "a", dir / "b");
    plan.primary[0].already_there = true;
    const auto summary = run_now(plan, testing::options_for(dir / "card", settings::Verification::Transfer));
    EXPECT_FALSE(std::filesystem::exists(dir / "a/2023/A.MOV"));
    EXPECT_TRUE(std::filesystem::exists(dir / "b/2023/A.MOV"));
    EXPECT_EQ(summary.destinations[0].skipped, 1u);
    EXPECT_EQ(summary.destinations[1].copied, 1u);
}

TEST(TransferRun, CancelStopsBeforeTheNextFileAndLetsTheRunningOneFinish) {
    TempDir dir;
    BackgroundRun run;
    std::vector<plan::ScannedFile> files = {
        testing::make_source_file(dir / "card/BIG.MOV", 48 * 1024 * 1024, base::MediaKind::Video, 1)};
    for (int i = 0; i < 3; ++i)
        files.push_back(testing::make_source_file(dir / "card" / ("S" + std::to_string(i) + ".WAV"), 10,
                                                  base::MediaKind::Audio, 2 + i));
    run.plan = testing::plan_for(files, dir / "a", dir / "b");
    run.plan.backup[3].already_there = true;
    run.options = testing::options_for(dir / "card", settings::Verification::SourceAndDestination);
    run.run([&](const TransferEvent& event) {
        if (std::holds_alternative<event::FileStarted>(event)) run.cancel = true;
    });
    EXPECT_TRUE(run.summary.cancelled);
    EXPECT_EQ(testing::read_file(dir / "a/2023/BIG.MOV"), testing::read_file(files[0].path));
    EXPECT_FALSE(std::filesystem::exists(dir / "a/2023/S0.WAV"));
    EXPECT_EQ(testing::events_of<event::FileResult>(run.seen).size(), 1u);
    EXPECT_EQ(run.summary.destinations[0].copied, 1u);
    EXPECT_EQ(run.summary.destinations[0].not_copied, 3u);
    EXPECT_EQ(run.summary.destinations[1].not_copied, 2u);
    EXPECT_EQ(run.summary.destinations[1].skipped, 1u);
    EXPECT_EQ(run.summary.rows[7].outcome.kind, FileOutcome::Kind::AlreadyThere);
    EXPECT_EQ(run.summary.rows[2].outcome.kind, FileOutcome::Kind::NotCopied);
}

TEST(TransferRun, AShorterSourceThanPlannedFailsOnEveryDestinationAndLeavesNothing) {
    TempDir dir;
    auto file = testing::make_source_file(dir / "card/A.MOV", 120, base::MediaKind::Video, 1);
    file.size = 100;
    const auto plan = testing::plan_for({file}, dir / "a", dir / "b");
    const auto summary = run_now(plan,
                                 testing::options_for(dir / "card", settings::Verification::SourceAndDestination));
    for (const auto& destination : summary.destinations) {
        EXPECT_EQ(destination.state, DestinationState::Live);
        ASSERT_EQ(destination.failures.size(), 1u);
        EXPECT_EQ(destination.failures[0].text, "size mismatch: expected 100 bytes, got 120 bytes");
    }
    ASSERT_EQ(summary.reports.size(), 2u);
    EXPECT_EQ(summary.reports[1].message,
              "Not copied (size mismatch: expected 100 bytes, got 120 bytes). No partial file was left behind.");
    EXPECT_EQ(summary.reports[1].place, ReportPlace::dest(1));
    EXPECT_EQ(summary.reports[1].file, "A.MOV");
    EXPECT_FALSE(std::filesystem::exists(dir / "a/2023/A.MOV"));
    EXPECT_TRUE(testing::part_files(dir.path()).empty());
}

TEST(TransferRun, AnUnreadableFileIsReportedOnceAndTheRunGoesOn) {
    TempDir dir;
    std::vector<plan::ScannedFile> files = {
        testing::make_source_file(dir / "card/A.MOV", 10, base::MediaKind::Video, 1),
        testing::make_source_file(dir / "card/B.MOV", 10, base::MediaKind::Video, 2)};
    // A folder where a file was listed: Linux opens it and finds no regular file; Windows opens no folder
    // as a file.
    std::filesystem::remove(files[0].path);
    std::filesystem::create_directory(files[0].path);
#ifdef _WIN32
    const std::string failure = "Unreadable (Access denied (os error 5))", cause = "Access denied (os error 5)";
#else
    const std::string failure = "Unreadable (not a regular file)", cause = "not a regular file";
#endif
    for (const bool with_backup : {false, true}) {
        SCOPED_TRACE(with_backup);
        const auto root = dir / (with_backup ? "two" : "one");
        const auto plan = testing::plan_for(files, root / "a", with_backup ? std::optional(root / "b") : std::nullopt);
        const auto summary = run_now(plan, testing::options_for(dir / "card", settings::Verification::Transfer));
        ASSERT_EQ(summary.reports.size(), 1u);
        EXPECT_EQ(summary.reports[0].place, ReportPlace::source());
        EXPECT_EQ(summary.reports[0].message,
                  fmt::format("{}. {}\nNo partial file was left behind.", failure,
                              with_backup ? "Skipped on every destination." : "Not copied."));
        EXPECT_FALSE(summary.source_lost);
        ASSERT_EQ(summary.source_failures.size(), 1u);
        EXPECT_EQ(summary.rows[0].outcome, (FileOutcome{FileOutcome::Kind::Failed, "unreadable: " + cause}));
        EXPECT_EQ(summary.destinations[0].copied, 1u);
        EXPECT_TRUE(std::filesystem::exists(root / "a/2023/B.MOV"));
        EXPECT_TRUE(testing::part_files(root).empty());
    }
}

#ifndef _WIN32
// A named pipe or a device node where the scan saw a file: the pipe's open would wait for a writer for
// ever, and nothing could cancel it.
TEST(TransferRun, ANamedPipeOrADeviceNodeIsSkippedWithItsReasonAndTheRunGoesOn) {
    TempDir dir;
    std::vector<plan::ScannedFile> files = {
        testing::make_source_file(dir / "card/A.MOV", 10, base::MediaKind::Video, 1),
        testing::make_source_file(dir / "card/B.MOV", 10, base::MediaKind::Video, 2),
        testing::make_source_file(dir / "card/C.MOV", 0, base::MediaKind::Video, 3),
        testing::make_source_file(dir / "card/D.MOV", 9 * 1024 * 1024, base::MediaKind::Video, 4)};
    const auto pipe = files[1].path;
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::filesystem::remove(files[2].path);
    // /dev/null's numbers, which read as empty as the planned file: only as root.
    const bool device = ::mknod(files[2].path.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0;
    if (!device) files.erase(files.begin() + 2);
    // Should the run wait for the pipe's writer, it gets one after half a minute, so the test fails
    // instead of hanging.
    std::jthread writer([&](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any woken;
        std::unique_lock lock(mutex);
        woken.wait_for(lock, stop, std::chrono::seconds(30), [] { return false; });
        if (stop.stop_requested()) return;
        ADD_FAILURE() << "the run waited for the pipe's writer";
        if (const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
    });
    const auto summary = run_now(testing::plan_for(files, dir / "a", dir / "b"),
                                 testing::options_for(dir / "card", settings::Verification::Transfer));
    writer.request_stop();

    const std::string skipped =
        "Unreadable (not a regular file). Skipped on every destination.\nNo partial file was left behind.";
    EXPECT_EQ(summary.reports.size(), device ? 2u : 1u);
    for (const auto& report : summary.reports) {
        EXPECT_EQ(report.place, ReportPlace::source());
        EXPECT_EQ(report.message, skipped);
    }
    EXPECT_EQ(summary.source_failures.size(), summary.reports.size());
    for (const auto& destination : summary.destinations) EXPECT_EQ(destination.copied, 2u);
    EXPECT_TRUE(testing::same_bytes(dir / "b/2023/D.MOV", files.back().path));
    EXPECT_FALSE(std::filesystem::exists(dir / "a/2023/B.MOV"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a/2023/C.MOV"));
}
#endif

TEST(TransferRun, MoveModeRenamesTheFileToTheFirstDestinationOnly) {
    TempDir dir;
    const auto file = testing::make_source_file(dir / "card/A.MOV", 5000, base::MediaKind::Video, 1);
    const std::string bytes = testing::read_file(file.path);
    testing::write_file(dir / "card/B.MOV", "taken");
    testing::write_file(dir / "a/2023/B.MOV", "already here");
    auto second = file;
    second.path = dir / "card/B.MOV";
    second.stem = "B";
    second.size = 5;
    auto options = testing::options_for(dir / "card", settings::Verification::Transfer);
    options.move_files = true;
    options.checksums = true;
    const auto summary = run_now(testing::plan_for({file, second}, dir / "a", dir / "b"), options);
    EXPECT_FALSE(std::filesystem::exists(file.path));
    EXPECT_EQ(testing::read_file(dir / "a/2023/A.MOV"), bytes);
    EXPECT_FALSE(std::filesystem::exists(dir / "b/2023/A.MOV"));
    EXPECT_EQ(summary.rows[0].outcome.kind, FileOutcome::Kind::Moved);
    EXPECT_TRUE(summary.rows[0].checksum);
    EXPECT_EQ(summary.rows[1].outcome.kind, FileOutcome::Kind::NotCopied);
    // The name was taken: the file that is there stays, and the source too.
    EXPECT_EQ(testing::read_file(dir / "a/2023/B.MOV"), "already here");
    EXPECT_TRUE(std::filesystem::exists(second.path));
    EXPECT_EQ(summary.rows[2].outcome,
              (FileOutcome{FileOutcome::Kind::Failed, "a file with this name is already there"}));
}

TEST(TransferRun, WithoutAReceiverTheRunStillCompletes) {
    TempDir dir;
    const auto plan = testing::plan_for({testing::make_source_file(dir / "card/A.MOV", 100, base::MediaKind::Video, 1)},
                                        dir / "a");
    auto channel = base::make_channel<TransferEvent>();
    channel.second = base::Receiver<TransferEvent>(nullptr);  // the window is gone
    std::atomic<bool> cancel{false};
    const auto summary = run_transfer(plan, testing::options_for(dir / "card", settings::Verification::Transfer),
                                      cancel, std::move(channel.first), reports::write_transfer_logs);
    EXPECT_EQ(summary->destinations[0].copied, 1u);
}

#ifndef _WIN32  // tmpfs mounts and fanotify are Linux's
// ---- Real file systems, mounted by the test (root only) ----

TEST(TransferRun, AFullDestinationStopsAndTheOtherFinishes) {
    if (!testing::running_as_root()) GTEST_SKIP() << "mounting a small tmpfs needs root";
    TempDir dir;
    testing::TmpfsMount small(dir / "small", "8m");
    ASSERT_TRUE(small.mounted());
    const auto files = clips(dir / "card", 5, 3 * 1024 * 1024);
    BackgroundRun run;
    run.plan = testing::plan_for(files, dir / "a", small.path() / "Backup");
    run.options = testing::options_for(dir / "card", settings::Verification::Transfer);
    run.run();

    EXPECT_EQ(run.summary.destinations[0].copied, 5u);
    EXPECT_EQ(run.summary.destinations[0].state, DestinationState::Live);
    const auto& backup = run.summary.destinations[1];
    EXPECT_EQ(backup.state, DestinationState::Full);
    EXPECT_EQ(backup.copied, 2u);
    EXPECT_EQ(backup.failures.size(), 1u);
    EXPECT_EQ(backup.not_copied, 2u);
    EXPECT_EQ(run.messages(), std::vector<std::string>{"Shuttle B is full. Backup stopped."});
    EXPECT_EQ(testing::events_of<event::DestinationState>(run.seen),
              (std::vector<event::DestinationState>{{1, DestinationState::Full}}));
    EXPECT_TRUE(testing::part_files(small.path()).empty());
    EXPECT_FALSE(run.summary.no_destination_left);
}

TEST(TransferRun, TheLastDestinationFillingUpEndsTheRun) {
    if (!testing::running_as_root()) GTEST_SKIP() << "mounting a small tmpfs needs root";
    TempDir dir;
    testing::TmpfsMount small(dir / "small", "4m");
    ASSERT_TRUE(small.mounted());
    const std::vector<plan::ScannedFile> files = {
        testing::make_source_file(dir / "card/A.MOV", 3 * 1024 * 1024, base::MediaKind::Video, 1),
        testing::make_source_file(dir / "card/B.MOV", 3 * 1024 * 1024, base::MediaKind::Video, 2),
        testing::make_source_file(dir / "card/C.MOV", 10, base::MediaKind::Video, 3)};
    const auto summary = run_now(testing::plan_for(files, small.path()),
                                 testing::options_for(dir / "card", settings::Verification::Transfer));
    EXPECT_TRUE(summary.no_destination_left);
    ASSERT_EQ(summary.reports.size(), 2u);
    EXPECT_EQ(summary.reports[1].message, "No destination left. Transfer stopped.");
    EXPECT_EQ(summary.reports[1].severity, Severity::Fatal);
    EXPECT_EQ(summary.destinations[0].not_copied, 1u);
}

TEST(TransferRun, ADestinationPulledDuringTheRunBecomesDisconnected) {
    if (!testing::running_as_root()) GTEST_SKIP() << "mounting and unmounting a tmpfs needs root";
    TempDir dir;
    testing::TmpfsMount drive(dir / "drive", "256m");
    ASSERT_TRUE(drive.mounted());
    const auto files = clips(dir / "card", 24, 4 * 1024 * 1024 + 1);
    BackgroundRun run;
    run.plan = testing::plan_for(files, dir / "a", drive.path() / "Backup");
    run.options = testing::options_for(dir / "card", settings::Verification::SourceAndDestination);
    run.run([&](const TransferEvent& event) {
        if (is_file_result(event, 1)) drive.unmount();
    });

    const auto& backup = run.summary.destinations[1];
    EXPECT_EQ(backup.state, DestinationState::Disconnected);
    EXPECT_GT(backup.not_copied, 0u);
    EXPECT_EQ(run.summary.destinations[0].copied, files.size());
    ASSERT_EQ(run.summary.reports.size(), 1u);
    const std::string& message = run.summary.reports[0].message;
    EXPECT_TRUE(message.starts_with("Shuttle B disconnected during the write (")) << message;
    EXPECT_TRUE(message.ends_with(").\nBackup stopped. Shuttle A continues; re-run the ingest later to complete it."))
        << message;
    // Nothing went into the empty folder the volume left behind.
    std::error_code ignored;
    EXPECT_FALSE(std::filesystem::exists(drive.path() / "Backup", ignored));
}

TEST(TransferRun, TheOnlyDestinationPulledEndsTheRun) {
    if (!testing::running_as_root()) GTEST_SKIP() << "mounting and unmounting a tmpfs needs root";
    TempDir dir;
    testing::TmpfsMount drive(dir / "drive", "256m");
    ASSERT_TRUE(drive.mounted());
    const auto files = clips(dir / "card", 24, 4 * 1024 * 1024);
    BackgroundRun run;
    run.plan = testing::plan_for(files, drive.path());
    run.options = testing::options_for(dir / "card", settings::Verification::SourceAndDestination);
    run.run([&](const TransferEvent& event) {
        if (is_file_result(event, 0)) drive.unmount();
    });
    EXPECT_EQ(run.summary.destinations[0].state, DestinationState::Disconnected);
    EXPECT_TRUE(run.summary.no_destination_left);
    const auto messages = run.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].starts_with("Shuttle A disconnected during the write (")) << messages[0];
    EXPECT_TRUE(messages[0].ends_with(").")) << messages[0];
    EXPECT_EQ(messages[1], "No destination left. Transfer stopped.");
}

// A run whose card went while it read: stopped once, at that card, with no file called unreadable one by one;
// both destinations live but stopped, lacking the rest, and whatever reached a final name complete.
void expect_stopped_at_the_lost_card(const TransferSummary& summary, std::size_t files,
                                     const std::filesystem::path& dir) {
    EXPECT_TRUE(summary.source_lost);
    EXPECT_TRUE(summary.source_failures.empty());
    ASSERT_FALSE(summary.reports.empty());
    EXPECT_EQ(summary.reports.back().severity, Severity::Fatal);
    EXPECT_EQ(summary.reports.back().message,
              "CARD disconnected while reading. Transfer stopped.\nThe unfinished .part file was removed from both "
              "destinations.");
    for (const auto& entry : summary.reports) EXPECT_NE(entry.severity, Severity::Error) << entry.message;
    for (std::size_t d = 0; d < summary.destinations.size(); ++d) {
        const DestinationSummary& destination = summary.destinations[d];
        EXPECT_EQ(destination_end_state(summary, d), EndState::Stopped);
        EXPECT_GE(destination.copied, 2u);
        EXPECT_GT(destination.not_copied, 0u);
        EXPECT_EQ(destination.copied + destination.not_copied + destination.failures.size(), files);
    }
    for (const auto& row : summary.rows) {
        if (row.outcome.kind == FileOutcome::Kind::Copied)
            EXPECT_EQ(std::filesystem::file_size(row.destination_path), row.size);
        else
            EXPECT_FALSE(std::filesystem::exists(row.destination_path));
    }
    EXPECT_TRUE(testing::part_files(dir / "a").empty());
    EXPECT_TRUE(testing::part_files(dir / "b").empty());
}

TEST(TransferRun, TheSourcePulledMidRunStopsItWithTheRestNotCopied) {
    if (!testing::running_as_root()) GTEST_SKIP() << "mounting and unmounting a tmpfs needs root";
    TempDir dir;
    testing::TmpfsMount card(dir / "card", "256m");
    ASSERT_TRUE(card.mounted());
    std::vector<plan::ScannedFile> files;
    for (int i = 0; i < 24; ++i)
        files.push_back(testing::make_source_file(card.path() / "DCIM" / fmt::format("IMG_{:04}.CR2", i),
                                                  4 * 1024 * 1024, base::MediaKind::Raw, i));
    BackgroundRun run;
    run.plan = testing::plan_for(files, dir / "a", dir / "b");
    run.options = testing::options_for(card.path(), settings::Verification::SourceAndDestination);
    run.run([&](const TransferEvent& event) {
        if (is_file_result(event, 1)) card.unmount();
    });
    expect_stopped_at_the_lost_card(run.summary, files.size(), dir.path());
}

// `count` files of `size` bytes in the card's DCIM folder, named by `pattern` from 0 on, read through its driver.
std::vector<plan::ScannedFile> read_through_driver(const testing::RefusingFs& card, std::string_view pattern, int count,
                                                   std::size_t size, base::MediaKind kind) {
    std::vector<plan::ScannedFile> files;
    for (int i = 0; i < count; ++i) {
        const auto name = std::filesystem::path("DCIM") / fmt::format(fmt::runtime(pattern), i);
        auto file = testing::make_source_file(card.folder() / name, size, kind, static_cast<std::uint32_t>(i));
        file.path = card.root() / name;
        files.push_back(std::move(file));
    }
    return files;
}

// A card whose file system's driver ends while it is read is a lost card, though its root still answers from
// the kernel's cache.
TEST(TransferRun, ACardWhoseDriverEndsMidRunStopsIt) {
    std::string why;
    testing::RefusingFs card(testing::RefusingFs::Refuses::nothing, why);
    if (!why.empty()) GTEST_SKIP() << why;
    const auto files = read_through_driver(card, "IMG_{:04}.CR3", 12, 4 * 1024 * 1024, base::MediaKind::Raw);
    TempDir dir;
    BackgroundRun run;
    run.plan = testing::plan_for(files, dir / "a", dir / "b");
    run.options = testing::options_for(card.root(), settings::Verification::SourceAndDestination);
    run.run([&](const TransferEvent& event) {
        if (is_file_result(event, 1)) card.kill_daemon();
    });
    expect_stopped_at_the_lost_card(run.summary, files.size(), dir.path());
}

TEST(TransferRun, ACopyThatReadsBackDifferentlyIsDetectedAndRemoved) {
    if (!testing::running_as_root()) GTEST_SKIP() << "watching opens with fanotify needs root";
    TempDir dir;
    testing::TmpfsMount drive(dir / "drive", "64m");
    ASSERT_TRUE(drive.mounted());
    const std::vector<plan::ScannedFile> files = {
        testing::make_source_file(dir / "card/A001.MOV", 5 * 1024 * 1024, base::MediaKind::Video, 1),
        testing::make_source_file(dir / "card/A002.MOV", 1000, base::MediaKind::Video, 2)};
    // Its second open is the read-back (the first created it).
    const testing::OpenTamperer tamperer(drive.path(), "A001.MOV.part", 2);
    ASSERT_TRUE(tamperer.ready());
    const auto summary = run_now(testing::plan_for(files, dir / "a", drive.path() / "Backup"),
                                 testing::options_for(dir / "card", settings::Verification::SourceAndDestination));
    ASSERT_TRUE(tamperer.tampered());
    EXPECT_EQ(summary.destinations[1].state, DestinationState::Live);
    EXPECT_EQ(summary.destinations[1].copied, 1u);
    ASSERT_EQ(summary.reports.size(), 1u);
    EXPECT_TRUE(summary.reports[0].message.starts_with("Checksum mismatch: XXH64 ")) << summary.reports[0].message;
    EXPECT_TRUE(summary.reports[0].message.ends_with(
        fmt::format(", the source has {}. The copy was removed.", base::checksum_text(*summary.rows[0].checksum))));
    EXPECT_FALSE(std::filesystem::exists(drive.path() / "Backup/2023/A001.MOV"));
    EXPECT_TRUE(std::filesystem::exists(drive.path() / "Backup/2023/A002.MOV"));
    EXPECT_EQ(testing::read_file(dir / "a/2023/A001.MOV"), testing::read_file(files[0].path));
}

TEST(TransferRun, ASourceThatChangesBeforeItsSecondReadLeavesNoCopyAnywhere) {
    if (!testing::running_as_root()) GTEST_SKIP() << "watching opens with fanotify needs root";
    // A file that streams, and a small one copied in a batch.
    for (const std::size_t size : {std::size_t{2 * 1024 * 1024}, std::size_t{8 * 1024}}) {
        SCOPED_TRACE(size);
        TempDir dir;
        testing::TmpfsMount card(dir / "card", "64m");
        ASSERT_TRUE(card.mounted());
        const std::vector<plan::ScannedFile> files = {
            testing::make_source_file(card.path() / "A001.MOV", size, base::MediaKind::Video, 1)};
        const testing::OpenTamperer tamperer(card.path(), "A001.MOV", 2);
        ASSERT_TRUE(tamperer.ready());
        const auto summary = run_now(testing::plan_for(files, dir / "a", dir / "b"),
                                     testing::options_for(card.path(), settings::Verification::Source));
        ASSERT_TRUE(tamperer.tampered());
        ASSERT_EQ(summary.reports.size(), 1u);
        EXPECT_TRUE(summary.reports[0].message.starts_with(
            "Unreadable (the source gave another checksum when read again (XXH64 "))
            << summary.reports[0].message;
        EXPECT_FALSE(std::filesystem::exists(dir / "a/2023/A001.MOV"));
        EXPECT_FALSE(std::filesystem::exists(dir / "b/2023/A001.MOV"));
        EXPECT_FALSE(summary.source_lost);
    }
}

// A card that reads well once and fails while it is read again: no copy is left that a verified one could be
// taken for, on every route that reads a source again.
TEST(TransferRun, ASourceWhoseSecondReadFailsLeavesNoCopyAnywhere) {
    struct Case {
        const char* route;
        const char* name;
        std::size_t size;
        base::MediaKind kind;
    };
    const Case cases[] = {{"batched", "A001.MOV", 8 * 1024, base::MediaKind::Video},
                          {"streamed", "A001.MOV", 6 * 1024 * 1024, base::MediaKind::Video},
                          {"held in memory with a profile", "IMG_0001.JPG", 6 * 1024 * 1024, base::MediaKind::Jpeg}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        std::string why;
        const testing::RefusingFs card(testing::RefusingFs::Refuses::reread, why);
        if (!why.empty()) GTEST_SKIP() << why;
        TempDir dir;
        const auto file = testing::make_source_file(card.root() / c.name, c.size, c.kind, 1);
        // A JPEG header the profile goes into, and its picture data.
        if (c.kind == base::MediaKind::Jpeg)
            testing::write_file(file.path, "\xFF\xD8\xFF\xDA" + testing::random_bytes(c.size - 4, 1));
        auto options = testing::options_for(card.root(), settings::Verification::Source);
        options.embed_profile = color::BuiltinProfile::ProPhotoRgb;
        const auto summary = run_now(testing::plan_for({file}, dir / "a", dir / "b"), options);
        const std::string cause = "Input/output error (os error 5)";
        std::vector<std::string> reported;
        for (const auto& report : summary.reports) reported.push_back(report.message);
        EXPECT_EQ(reported,
                  std::vector<std::string>{fmt::format(
                      "Unreadable ({}). Skipped on every destination.\nNo partial file was left behind.", cause)});
        ASSERT_EQ(summary.rows.size(), 2u);
        for (const auto& row : summary.rows) {
            EXPECT_EQ(row.outcome.kind, FileOutcome::Kind::Failed);
            EXPECT_EQ(row.outcome.failure, "unreadable: " + cause);
        }
        EXPECT_FALSE(std::filesystem::exists(dir / "a/2023" / c.name));
        EXPECT_FALSE(std::filesystem::exists(dir / "b/2023" / c.name));
        EXPECT_TRUE(testing::part_files(dir.path()).empty());
        EXPECT_FALSE(summary.source_lost);
    }
}

TEST(TransferRun, ASourceChangedWhileItIsCopiedFailsTheFileAndLeavesNoCopy) {
    if (!testing::running_as_root()) GTEST_SKIP() << "watching reads with fanotify needs root";
    for (const settings::Verification verification :
         {settings::Verification::Transfer, settings::Verification::SourceAndDestination}) {
        SCOPED_TRACE(static_cast<int>(verification));
        TempDir dir;
        testing::TmpfsMount card(dir / "card", "64m");
        ASSERT_TRUE(card.mounted());
        const auto files = clips(card.path(), 1, 9 * 1024 * 1024);
        // The first chunk has been read when the second read starts; a byte in it changes then.
        const testing::FileHook writer(card.path(), "C0000.MP4", 2, FAN_ACCESS_PERM,
                                       [](int fd) { return testing::flip_byte(fd, 100); });
        ASSERT_TRUE(writer.ready());
        auto options = testing::options_for(card.path(), verification);
        options.checksums = true;
        const auto summary = run_now(testing::plan_for(files, dir / "a", dir / "b"), options);
        ASSERT_TRUE(writer.fired());
        ASSERT_EQ(summary.source_failures.size(), 1u);
        EXPECT_EQ(summary.source_failures[0].text, "the source changed while it was copied");
        EXPECT_TRUE(summary.source_failures[0].source_changed);
        // It was read well: the log says it changed, not that it could not be read.
        ASSERT_EQ(summary.reports.size(), 1u);
        EXPECT_EQ(summary.reports[0].message,
                  "Changed while it was copied. Skipped on every destination.\nNo partial file was left behind.");
        for (const auto& row : summary.rows) {
            EXPECT_EQ(row.outcome.kind, FileOutcome::Kind::Failed);
            EXPECT_EQ(row.outcome.failure, "changed while it was copied");
        }
        EXPECT_FALSE(std::filesystem::exists(dir / "a/2023/C0000.MP4"));
        EXPECT_FALSE(std::filesystem::exists(dir / "b/2023/C0000.MP4"));
        EXPECT_TRUE(testing::part_files(dir.path()).empty());
    }
}

#endif

// Two ingests at once into one folder, each of a card whose files share their names with the other's: two
// cameras' cards of one day with other pictures, or one card ingested twice. Every file of each card is on the
// drive byte for byte, and each run says where: a name the other card's file took leaves this card's file the
// next free one, and the same card's copy there is this file's copy.
TEST(TransferRun, TwoIngestsAtOnceIntoOneFolderLandEveryFileOfBothCards) {
    struct Case {
        const char* name;
        int count;
        std::size_t size;
        std::uint32_t second_seed;  // the first card's seed: the same card twice
    };
    const Case cases[] = {
        {"two cameras' photos, in batches", 150, 200'000, 1000},
        {"two cameras' clips, streamed", 12, 6 * 1024 * 1024, 1000},
        {"one card twice", 40, 200'000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::vector<plan::ScannedFile> cards[] = {clips(dir / "card1", c.count, c.size, 0),
                                                        clips(dir / "card2", c.count, c.size, c.second_seed)};
        const auto options = testing::options_for(dir.path(), settings::Verification::SourceAndDestination);
        TransferSummary summaries[2];
        {
            std::jthread a([&] { summaries[0] = run_now(testing::plan_for(cards[0], dir / "shared"), options); });
            std::jthread b([&] { summaries[1] = run_now(testing::plan_for(cards[1], dir / "shared"), options); });
        }
        std::set<std::filesystem::path> named;  // the copies the two runs name
        for (int k = 0; k < 2; ++k) {
            const TransferSummary& summary = summaries[k];
            const DestinationSummary& ended = summary.destinations[0];
            for (const TransferRow& row : summary.rows) {
                SCOPED_TRACE(row.destination_path.native());
                EXPECT_TRUE(row.outcome.kind == FileOutcome::Kind::Copied ||
                            row.outcome.kind == FileOutcome::Kind::AlreadyThere)
                    << static_cast<int>(row.outcome.kind);
                EXPECT_TRUE(testing::same_bytes(row.destination_path, row.source));
                named.insert(row.destination_path.path());
            }
            EXPECT_TRUE(ended.failures.empty());
            EXPECT_EQ(ended.copied + ended.skipped, cards[k].size());
            EXPECT_TRUE(ended_clean(destination_end_state(summary, 0)));
        }
        std::size_t on_the_drive = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "shared"))
            on_the_drive += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(on_the_drive, named.size());
        EXPECT_EQ(named.size(), c.second_seed == 0 ? cards[0].size() : 2 * cards[0].size());
        EXPECT_TRUE(testing::part_files(dir / "shared").empty());
    }
}

// A file whose part file another ingest holds locked waits for that ingest's copy to end, on every way a file
// is copied, and the other destination gets it as ever. What then stands under the name is judged: the card's
// bytes are its copy, beside other bytes the card's file takes the next free name, and a copy the other
// ingest gave up is made by this run.
TEST(TransferRun, AFileAnotherIngestIsWritingIsJudgedOnceThatCopyEnds) {
    struct Route {
        const char* name;
        std::size_t size;
        settings::Verification verification;
    };
    const Route routes[] = {
        {"small files, in batches", 1000, settings::Verification::SourceAndDestination},
        {"streamed one after the other", 5 * 1024 * 1024, settings::Verification::SourceAndDestination},
        {"streamed, the source read twice", 5 * 1024 * 1024, settings::Verification::Source},
    };
    enum class Theirs { CardsBytes, OtherBytes, GivenUp };
    for (const Route& route : routes) {
        for (const Theirs theirs_end : {Theirs::CardsBytes, Theirs::OtherBytes, Theirs::GivenUp}) {
            SCOPED_TRACE(fmt::format("{}, their copy {}", route.name, static_cast<int>(theirs_end)));
            TempDir dir;
            const auto files = clips(dir / "card", 3, route.size);
            const auto plan = testing::plan_for(files, dir / "a", dir / "b");
            const std::string card_bytes = testing::read_file(files[1].path);
            const std::string other_bytes = testing::random_bytes(route.size, 77);
            auto theirs = PartFile::create(plan.primary[1]);
            ASSERT_TRUE(theirs);
            // Their copy ends only once this run has copied everything else.
            std::jthread other_ingest([&] {
                while (!std::filesystem::exists(plan.backup[2].dest_path) ||
                       !std::filesystem::exists(plan.primary[2].dest_path))
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (theirs_end == Theirs::GivenUp) return theirs->abandon();
                const std::string& bytes = theirs_end == Theirs::CardsBytes ? card_bytes : other_bytes;
                ASSERT_TRUE(theirs->write_all(std::as_bytes(std::span(bytes.data(), bytes.size()))));
                std::atomic<std::uint64_t> unseen{0};
                ASSERT_TRUE(theirs->finish(bytes.size(), std::nullopt, unseen));
            });
            std::vector<TransferEvent> seen;
            const auto summary = run_now(plan, testing::options_for(dir / "card", route.verification), &seen);
            other_ingest.join();

            const DestinationSummary& primary = summary.destinations[0];
            const TransferRow& row = summary.rows[1 * 2 + 0];
            const auto result = std::find_if(seen.begin(), seen.end(),
                                             [](const auto& e) { return is_file_result(e, 1); });
            ASSERT_NE(result, seen.end());
            const DestinationResult& sent = std::get<event::FileResult>(*result).results[0];
            switch (theirs_end) {
                case Theirs::CardsBytes:
                    EXPECT_TRUE(primary.failures.empty());
                    EXPECT_EQ(primary.copied, 2u);
                    EXPECT_EQ(primary.skipped, 1u);
                    EXPECT_EQ(row.outcome.kind, FileOutcome::Kind::AlreadyThere);
                    EXPECT_EQ(sent.kind, DestinationResult::Kind::AlreadyThere);
                    EXPECT_TRUE(ended_clean(destination_end_state(summary, 0)));
                    break;
                case Theirs::OtherBytes:
                    EXPECT_TRUE(primary.failures.empty());
                    EXPECT_EQ(primary.copied, 3u);
                    EXPECT_EQ(row.outcome.kind, FileOutcome::Kind::Copied);
                    EXPECT_EQ(sent.kind, DestinationResult::Kind::Done);
                    EXPECT_TRUE(ended_clean(destination_end_state(summary, 0)));
                    EXPECT_EQ(row.destination_path.path(), plan.primary[1].dest_path.parent_path() / "C0001_1.MP4");
                    EXPECT_EQ(row.sidecar_path.path(), plan.primary[1].sidecar_path.parent_path() / "C0001_1.xmp");
                    EXPECT_EQ(testing::read_file(plan.primary[1].dest_path), other_bytes);
                    ASSERT_EQ(summary.reports.size(), 1u);
                    EXPECT_EQ(summary.reports[0].severity, Severity::Warning);
                    EXPECT_EQ(summary.reports[0].message,
                              "C0001.MP4 on Shuttle A holds another file, put there during this ingest; the card's "
                              "file is C0001_1.MP4");
                    break;
                case Theirs::GivenUp:
                    EXPECT_TRUE(primary.failures.empty());
                    EXPECT_EQ(primary.copied, 3u);
                    EXPECT_EQ(row.outcome.kind, FileOutcome::Kind::Copied);
                    EXPECT_EQ(sent.kind, DestinationResult::Kind::Done);
                    EXPECT_TRUE(ended_clean(destination_end_state(summary, 0)));
                    break;
            }
            EXPECT_EQ(testing::read_file(row.destination_path), card_bytes);
            EXPECT_EQ(summary.destinations[1].copied, 3u);
            EXPECT_TRUE(testing::same_bytes(files[1].path, plan.backup[1].dest_path));
            EXPECT_TRUE(testing::part_files(dir.path()).empty());
        }
    }
}

// A Cancel while the run waits for another ingest's copy on the Backup stops the wait: the Backup lacks that
// file, says so, and does not end clean; what the run copied stays. Their copy never ends by itself: a wait
// that missed the Cancel is ended by the test, failing, rather than hanging it.
TEST(TransferRun, ACancelWhileAnotherIngestStillWritesAFileLeavesItNotCopied) {
    TempDir dir;
    const auto files = clips(dir / "card", 3, 1000);
    BackgroundRun run;
    run.plan = testing::plan_for(files, dir / "a", dir / "b");
    run.options = testing::options_for(dir / "card", settings::Verification::SourceAndDestination);
    auto theirs = PartFile::create(run.plan.backup[1]);
    ASSERT_TRUE(theirs);
    std::mutex mutex;
    std::condition_variable_any never;
    std::jthread watch;
    bool own_copies_through = false;
    run.run([&](const TransferEvent& event) {
        if (is_file_result(event, 2)) own_copies_through = true;
        const auto* started = std::get_if<event::FileStarted>(&event);
        // File 1 announced again after the run's own copies: the run waits for their copy now.
        if (!own_copies_through || !started || started->index != 1 || run.cancel) return;
        run.cancel = true;
        watch = std::jthread([&](std::stop_token ended) {
            std::unique_lock lock(mutex);
            never.wait_for(lock, ended, std::chrono::seconds(10), [] { return false; });
            if (ended.stop_requested()) return;
            ADD_FAILURE() << "the wait for another ingest's copy went on 10 s after Cancel";
            theirs->abandon();
        });
    });
    watch = {};
    ASSERT_TRUE(run.cancel) << "the run never waited for their copy";

    const TransferSummary& summary = run.summary;
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(summary.destinations[0].copied, 3u);
    EXPECT_EQ(summary.destinations[1].copied, 2u);
    EXPECT_EQ(summary.destinations[1].not_copied, 1u);
    EXPECT_EQ(summary.rows[1 * 2 + 1].outcome.kind, FileOutcome::Kind::NotCopied);
    EXPECT_FALSE(ended_clean(destination_end_state(summary, 1)));
    EXPECT_FALSE(std::filesystem::exists(run.plan.backup[1].dest_path));
    EXPECT_TRUE(std::filesystem::exists(part_path_for(run.plan.backup[1].dest_path)));  // still theirs
}

// A camera's RAW+JPEG pairs "IMG_0001.CR3" and ".JPG"... in `folder`: `seed` gives their bytes, sizes and times,
// as two bodies of one model give theirs.
std::vector<plan::ScannedFile> photo_pairs(const std::filesystem::path& folder, int count, std::uint32_t seed) {
    std::vector<plan::ScannedFile> files;
    for (int i = 1; i <= count; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        files.push_back(testing::make_source_file(folder / fmt::format("IMG_{:04}.CR3", i), 40'000 + seed + n,
                                                  base::MediaKind::Raw, seed + 2 * n));
        files.push_back(testing::make_source_file(folder / fmt::format("IMG_{:04}.JPG", i), 12'000 + seed + n,
                                                  base::MediaKind::Jpeg, seed + 2 * n + 1));
    }
    return files;
}

std::string stem_of(const std::filesystem::path& path) { return path.stem().string(); }

// Every pair of a card stands under one name on each destination, its sidecar after it, each copy holding the
// card's bytes; so no name there holds two cameras' shots.
void expect_pairs_together(const TransferSummary& summary, std::size_t destinations) {
    ASSERT_EQ(summary.rows.size() % (2 * destinations), 0u);
    for (std::size_t pair = 0; pair < summary.rows.size() / (2 * destinations); ++pair)
        for (std::size_t d = 0; d < destinations; ++d) {
            const TransferRow& raw = summary.rows[(2 * pair) * destinations + d];
            const TransferRow& jpeg = summary.rows[(2 * pair + 1) * destinations + d];
            SCOPED_TRACE(raw.destination_path.native());
            EXPECT_EQ(stem_of(raw.destination_path), stem_of(jpeg.destination_path));
            EXPECT_EQ(stem_of(raw.sidecar_path), stem_of(raw.destination_path));
            EXPECT_EQ(stem_of(jpeg.sidecar_path), stem_of(jpeg.destination_path));
            for (const TransferRow* row : {&raw, &jpeg}) {
                EXPECT_TRUE(row->outcome.kind == FileOutcome::Kind::Copied ||
                            row->outcome.kind == FileOutcome::Kind::AlreadyThere)
                    << static_cast<int>(row->outcome.kind);
                EXPECT_TRUE(testing::same_bytes(row->destination_path, row->source));
            }
        }
}

// A name group keeps one name on a destination where another ingest took one of its names with other bytes:
// the JPEG this run copied already moves to the number the RAW takes, and a JPEG whose name that ingest gave up
// takes it too. Rows, sidecars, the Log and the transfer log name each copy where it is; the Backup, which no
// other ingest writes, keeps the planned names.
TEST(TransferRun, APairWhoseRawNameAnotherIngestTookTakesTheNextNumberTogether) {
    enum class TheirJpeg { None, GivenUp };
    for (const TheirJpeg their_jpeg : {TheirJpeg::None, TheirJpeg::GivenUp}) {
        SCOPED_TRACE(static_cast<int>(their_jpeg));
        TempDir dir;
        const auto files = photo_pairs(dir / "card", 2, 0);  // IMG_0001.CR3 and .JPG are files 0 and 1
        const auto plan = testing::plan_for(files, dir / "a", dir / "b");
        // A name of the first free number is taken already, by a file of an earlier day.
        testing::write_file(plan.primary[1].dest_path.parent_path() / "IMG_0001_1.JPG", "an earlier file");
        auto their_raw = PartFile::create(plan.primary[0]);
        ASSERT_TRUE(their_raw);
        auto their_jpeg_part = their_jpeg == TheirJpeg::GivenUp ? PartFile::create(plan.primary[1])
                                                                : std::unexpected(platform::FileError{});
        const std::string other_bytes = testing::random_bytes(41'500, 99);
        std::jthread other_ingest([&] {
            while (!std::filesystem::exists(plan.backup[3].dest_path) ||
                   !std::filesystem::exists(plan.primary[3].dest_path))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (their_jpeg_part) their_jpeg_part->abandon();
            ASSERT_TRUE(their_raw->write_all(std::as_bytes(std::span(other_bytes.data(), other_bytes.size()))));
            std::atomic<std::uint64_t> unseen{0};
            ASSERT_TRUE(their_raw->finish(other_bytes.size(), std::nullopt, unseen));
        });
        auto options = testing::options_for(dir / "card", settings::Verification::SourceAndDestination);
        options.log_format = their_jpeg == TheirJpeg::None ? settings::LogFormat::AscMhl : settings::LogFormat::Csv;
        std::vector<TransferEvent> seen;
        const auto summary = run_now(plan, options, &seen);
        other_ingest.join();

        // Each file starts once; the RAW then waits for their copy, and no count passes its whole.
        std::vector<std::pair<std::uint64_t, bool>> started;
        for (const auto& file : testing::events_of<event::FileStarted>(seen))
            started.emplace_back(file.index, file.awaits_another_ingest);
        std::vector<std::pair<std::uint64_t, bool>> expected = {
            {0, false}, {1, false}, {2, false}, {3, false}, {0, true}};
        if (their_jpeg == TheirJpeg::GivenUp) expected.emplace_back(1, true);
        EXPECT_EQ(started, expected);
        const auto start = testing::events_of<event::Start>(seen);
        ASSERT_EQ(start.size(), 1u);
        for (const auto& progress : testing::events_of<event::Progress>(seen)) {
            EXPECT_LE(progress.bytes_done, start[0].bytes);
            for (const std::uint64_t bytes : progress.destination_bytes) EXPECT_LE(bytes, 2 * start[0].bytes);
        }

        const std::filesystem::path folder = plan.primary[0].dest_path.parent_path();
        EXPECT_EQ(summary.rows[0 * 2].destination_path.path(), folder / "IMG_0001_2.CR3");
        EXPECT_EQ(summary.rows[1 * 2].destination_path.path(), folder / "IMG_0001_2.JPG");
        EXPECT_EQ(summary.rows[1 * 2].sidecar_path.path(), folder / "IMG_0001_2.xmp");
        EXPECT_EQ(testing::read_file(folder / "IMG_0001.CR3"), other_bytes);
        EXPECT_FALSE(std::filesystem::exists(folder / "IMG_0001.JPG"));
        EXPECT_EQ(testing::read_file(folder / "IMG_0001_1.JPG"), "an earlier file");
        EXPECT_EQ(summary.rows[0 * 2 + 1].destination_path, plan.backup[0].dest_path);
        EXPECT_EQ(summary.rows[1 * 2 + 1].destination_path, plan.backup[1].dest_path);
        expect_pairs_together(summary, 2);
        for (std::size_t d = 0; d < 2; ++d) {
            EXPECT_EQ(summary.destinations[d].copied, 4u);
            EXPECT_TRUE(ended_clean(destination_end_state(summary, d)));
        }
        std::vector<std::string> jpeg_lines;
        for (const ReportEntry& entry : summary.reports) {
            EXPECT_EQ(entry.severity, Severity::Warning) << entry.message;
            if (entry.file == "IMG_0001.JPG") jpeg_lines.push_back(entry.message);
        }
        EXPECT_EQ(jpeg_lines, std::vector<std::string>{"IMG_0001.JPG on Shuttle A is now IMG_0001_2.JPG, with the rest "
                                                       "of its name group: another ingest put another file under "
                                                       "IMG_0001.CR3"});
        const auto logs = testing::files_with_extension(dir / "a", their_jpeg == TheirJpeg::None ? ".mhl" : ".csv");
        ASSERT_EQ(logs.size(), 1u);
        const std::string log = testing::read_file(logs.front());
        EXPECT_NE(log.find("IMG_0001_2.JPG"), std::string::npos);
        EXPECT_NE(log.find("IMG_0001_2.CR3"), std::string::npos);
        EXPECT_TRUE(testing::part_files(dir.path()).empty());
    }
}

// Two bodies of one model, their RAW+JPEG pairs of the same names but other bytes, sizes and times, ingested at
// once into one folder on both destinations: each pair stays together under one name, and the drives hold
// every photo of both cards once. Some rounds, as the two runs meet each name at other moments.
TEST(TransferRun, TwoCamerasPairsIngestedAtOnceIntoOneFolderStayTogether) {
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        TempDir dir;
        const std::vector<plan::ScannedFile> cards[] = {photo_pairs(dir / "card1", 150, 0),
                                                        photo_pairs(dir / "card2", 150, 500)};
        const auto options = testing::options_for(dir.path(), settings::Verification::SourceAndDestination);
        TransferSummary summaries[2];
        {
            std::jthread a([&] { summaries[0] = run_now(testing::plan_for(cards[0], dir / "a", dir / "b"), options); });
            std::jthread b([&] { summaries[1] = run_now(testing::plan_for(cards[1], dir / "a", dir / "b"), options); });
        }
        std::set<std::filesystem::path> named;
        for (const TransferSummary& summary : summaries) {
            expect_pairs_together(summary, 2);
            for (std::size_t d = 0; d < 2; ++d) {
                EXPECT_TRUE(summary.destinations[d].failures.empty());
                EXPECT_TRUE(ended_clean(destination_end_state(summary, d)));
            }
            for (const TransferRow& row : summary.rows) named.insert(row.destination_path.path());
        }
        EXPECT_EQ(named.size(), 2 * 2 * cards[0].size());
        for (const char* drive : {"a", "b"}) {
            std::size_t photos = 0;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / drive / "2023"))
                photos += entry.is_regular_file() ? 1 : 0;
            EXPECT_EQ(photos, 2 * cards[0].size()) << drive;
        }
        EXPECT_TRUE(testing::part_files(dir.path()).empty());
    }
}

#ifndef _WIN32
// A card whose driver ends while the run judges a name another ingest took, where the card's file is read to
// compare it with their copy or to copy it: a lost card, the run stopped with one Fatal line, never a failure of
// the drives.
TEST(TransferRun, ACardWhoseDriverEndsWhileATakenNameIsJudgedStopsTheRun) {
    enum class Theirs { SameSize, GivenUp };
    for (const Theirs theirs_end : {Theirs::SameSize, Theirs::GivenUp}) {
        SCOPED_TRACE(static_cast<int>(theirs_end));
        std::string why;
        testing::RefusingFs card(testing::RefusingFs::Refuses::nothing, why);
        if (!why.empty()) GTEST_SKIP() << why;
        const auto files = read_through_driver(card, "C{:04}.MP4", 4, 3 * 1024 * 1024, base::MediaKind::Video);
        TempDir dir;
        BackgroundRun run;
        run.plan = testing::plan_for(files, dir / "a", dir / "b");
        run.options = testing::options_for(card.root(), settings::Verification::SourceAndDestination);
        // Another ingest writes files 1 and 2 on the Primary, and ends once this card's driver has.
        std::vector<PartFile> theirs;
        for (const std::size_t i : {1, 2}) {
            auto part = PartFile::create(run.plan.primary[i]);
            ASSERT_TRUE(part);
            theirs.push_back(std::move(*part));
        }
        std::atomic<bool> driver_ended{false};
        std::jthread other_ingest([&] {
            driver_ended.wait(false);
            const std::string bytes = testing::random_bytes(3 * 1024 * 1024, 77);
            for (PartFile& part : theirs) {
                if (theirs_end == Theirs::GivenUp) {
                    part.abandon();
                    continue;
                }
                ASSERT_TRUE(part.write_all(std::as_bytes(std::span(bytes.data(), bytes.size()))));
                std::atomic<std::uint64_t> unseen{0};
                ASSERT_TRUE(part.finish(bytes.size(), std::nullopt, unseen));
            }
        });
        run.run([&](const TransferEvent& event) {
            const auto* started = std::get_if<event::FileStarted>(&event);
            if (!started || !started->awaits_another_ingest || driver_ended) return;
            card.kill_daemon();
            driver_ended = true;
            driver_ended.notify_all();
        });
        if (!driver_ended) {  // never waited: the test's own fault, not to hang on
            driver_ended = true;
            driver_ended.notify_all();
        }
        other_ingest.join();

        const TransferSummary& summary = run.summary;
        EXPECT_TRUE(summary.source_lost);
        ASSERT_FALSE(summary.reports.empty());
        EXPECT_EQ(summary.reports.back().severity, Severity::Fatal);
        EXPECT_EQ(summary.reports.back().message,
                  "CARD disconnected while reading. Transfer stopped.\nThe unfinished .part file was removed from both "
                  "destinations.");
        for (const auto& entry : summary.reports) EXPECT_NE(entry.severity, Severity::Error) << entry.message;
        const DestinationSummary& primary = summary.destinations[0];
        EXPECT_EQ(primary.state, DestinationState::Live);
        EXPECT_EQ(destination_end_state(summary, 0), EndState::Stopped);
        EXPECT_EQ(primary.copied, 2u);
        EXPECT_EQ(primary.failures.size(), 1u);  // file 1: "source disconnected"
        EXPECT_EQ(primary.not_copied, 1u);       // file 2, never judged
        EXPECT_EQ(summary.destinations[1].copied, 4u);
        EXPECT_EQ(summary.rows[2 * 2].outcome.kind, FileOutcome::Kind::NotCopied);
        EXPECT_TRUE(testing::part_files(dir.path()).empty());
    }
}

// Two cards at once into one folder of a drive that cannot lock, and an ext4 Backup: a part file the other
// ingest took for a stale one and replaced is a name that ingest took, judged as on a drive that locks, so every
// photo of both cards lands on both drives and both runs end clean.
TEST(TransferRun, TwoIngestsAtOnceIntoAFolderOfADriveThatCannotLockLandEveryFile) {
    std::string why;
    const testing::RefusingFs fuse(testing::RefusingFs::Refuses::flock, why);
    if (!why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    const std::vector<plan::ScannedFile> cards[] = {clips(dir / "card1", 60, 20'000, 0),
                                                    clips(dir / "card2", 60, 20'000, 1000)};
    const auto options = testing::options_for(dir.path(), settings::Verification::SourceAndDestination);
    TransferSummary summaries[2];
    {
        std::jthread a(
            [&] { summaries[0] = run_now(testing::plan_for(cards[0], fuse.root() / "day", dir / "b"), options); });
        std::jthread b(
            [&] { summaries[1] = run_now(testing::plan_for(cards[1], fuse.root() / "day", dir / "b"), options); });
    }
    std::set<std::filesystem::path> named;
    for (const TransferSummary& summary : summaries)
        for (std::size_t d = 0; d < 2; ++d) {
            const DestinationSummary& ended = summary.destinations[d];
            EXPECT_TRUE(ended.failures.empty()) << ended.failures.front().text;
            EXPECT_EQ(ended.copied + ended.skipped, cards[0].size());
            EXPECT_TRUE(ended_clean(destination_end_state(summary, d)));
            for (std::size_t i = 0; i < cards[0].size(); ++i) {
                const TransferRow& row = summary.rows[i * 2 + d];
                EXPECT_TRUE(testing::same_bytes(row.destination_path, row.source)) << row.destination_path;
                named.insert(row.destination_path.path());
            }
        }
    EXPECT_EQ(named.size(), 2 * 2 * cards[0].size());
    EXPECT_TRUE(testing::part_files(fuse.folder()).empty());
    EXPECT_TRUE(testing::part_files(dir / "b").empty());
}

// The openings of `name` in `folder` for reading, as inotify sees them, counted as they are taken.
class OpeningsOf {
public:
    OpeningsOf(const std::filesystem::path& folder, std::string name)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::move(name)) {
        if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CLOSE_NOWRITE);
    }
    ~OpeningsOf() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpeningsOf(const OpeningsOf&) = delete;
    OpeningsOf& operator=(const OpeningsOf&) = delete;
    bool watching() const { return fd_ >= 0; }
    // The openings seen so far.
    int count() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0) return openings_;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_OPEN) && event->len > 0 && name_ == event->name) ++openings_;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int fd_;
    std::string name_;
    int openings_ = 0;
};

// A file whose names another ingest held on both drives, and gave up, is copied to both with one read of the
// card: it was read again for each drive alone. Small files and streamed ones alike.
TEST(TransferRun, AFileWhoseNamesAnotherIngestGaveUpOnBothDrivesIsReadOnceForBoth) {
    for (const std::size_t size : {std::size_t{1000}, std::size_t{5 * 1024 * 1024}}) {
        SCOPED_TRACE(size);
        TempDir dir;
        BackgroundRun run;
        const auto files = clips(dir / "card", 3, size);
        run.plan = testing::plan_for(files, dir / "a", dir / "b");
        run.options = testing::options_for(dir / "card", settings::Verification::SourceAndDestination);
        std::vector<PartFile> theirs;
        for (const auto* list : {&run.plan.primary, &run.plan.backup}) {
            auto part = PartFile::create((*list)[1]);
            ASSERT_TRUE(part);
            theirs.push_back(std::move(*part));
        }
        OpeningsOf openings(dir / "card", "C0001.MP4");
        ASSERT_TRUE(openings.watching());
        std::optional<int> before_judging;
        run.run([&](const TransferEvent& event) {
            const auto* started = std::get_if<event::FileStarted>(&event);
            if (!started || !started->awaits_another_ingest || before_judging) return;
            before_judging = openings.count();  // the run waits for their copies meanwhile
            for (PartFile& part : theirs) part.abandon();
        });
        ASSERT_TRUE(before_judging);
        EXPECT_EQ(openings.count() - *before_judging, 1);
        for (std::size_t d = 0; d < 2; ++d) {
            EXPECT_EQ(run.summary.destinations[d].copied, 3u);
            EXPECT_TRUE(ended_clean(destination_end_state(run.summary, d)));
        }
        EXPECT_TRUE(testing::same_bytes(files[1].path, run.plan.primary[1].dest_path));
        EXPECT_TRUE(testing::same_bytes(files[1].path, run.plan.backup[1].dest_path));
        EXPECT_TRUE(testing::part_files(dir.path()).empty());
    }
}
#endif

// Built where drives compare names without regard to case, Windows: on Linux exFAT does, which this kernel
// lacks (as it lacks vfat and ext4's casefold), and FUSE FAT gives the other name a file of its own.
#ifdef _WIN32
// Two files of one run under names a drive takes for one (IMG_0001.JPG and img_0001.jpg): the first is copied,
// the second is a problem of the run, named in the Log, and never left quietly to "another ingest", whether
// the two are copied side by side in a batch or one after the other.
TEST(TransferRun, TwoFilesUnderNamesTheDriveTakesForOneAreAProblemOfTheRun) {
    TempDir drive;
    const std::filesystem::path root = drive.path();
    for (const std::size_t size : {std::size_t{20'000}, std::size_t{6 * 1024 * 1024}}) {
        SCOPED_TRACE(size);
        TempDir dir;
        const std::vector<plan::ScannedFile> files = {
            testing::make_source_file(dir / "card/A/IMG_0001.JPG", size, base::MediaKind::Jpeg, 1),
            testing::make_source_file(dir / "card/B/img_0001.jpg", size, base::MediaKind::Jpeg, 2)};
        const std::filesystem::path day = root / fmt::format("Day {}", size);
        const auto plan = testing::plan_for(files, day);
        const auto summary = run_now(plan, testing::options_for(dir / "card", settings::Verification::Transfer));

        const DestinationSummary& ended = summary.destinations[0];
        EXPECT_EQ(ended.copied, 1u);
        ASSERT_EQ(ended.failures.size(), 1u);
        EXPECT_EQ(ended.failures[0].path, files[1].path);
        ASSERT_EQ(summary.reports.size(), 1u);
        EXPECT_EQ(summary.reports[0].severity, Severity::Error);
        EXPECT_EQ(summary.reports[0].file, "img_0001.jpg");
        EXPECT_EQ(summary.rows[1].outcome.kind, FileOutcome::Kind::Failed);
        EXPECT_TRUE(testing::same_bytes(plan.primary[0].dest_path, files[0].path));
        EXPECT_TRUE(testing::part_files(day).empty());
    }
}
#endif

#ifdef _WIN32
// A backup on a network share that goes away during the write is Disconnected at once, as a pulled drive is,
// never a failure file after file; and when the share answers again no part file of the run is on it.
TEST(TransferRun, ABackupOnAShareThatGoesAwayBecomesDisconnected) {
    TempDir dir;
    testing::WineShare share(dir / "share", "footage");
    if (share.refused()) GTEST_SKIP() << *share.refused();
    const auto files = clips(dir / "card", 24, 4 * 1024 * 1024 + 1);
    BackgroundRun run;
    run.plan = testing::plan_for(files, dir / "a", share.root() / "day");
    run.options = testing::options_for(dir / "card", settings::Verification::SourceAndDestination);
    bool taken_away = false;
    run.run([&](const TransferEvent& event) {
        if (is_file_result(event, 1)) taken_away = share.take_away();
    });
    ASSERT_TRUE(taken_away);
    ASSERT_TRUE(share.bring_back());

    const auto& backup = run.summary.destinations[1];
    EXPECT_EQ(backup.state, DestinationState::Disconnected);
    EXPECT_GT(backup.not_copied, 0u);
    EXPECT_EQ(run.summary.destinations[0].copied, files.size());
    ASSERT_EQ(run.summary.reports.size(), 1u) << fmt::format("{}", fmt::join(run.messages(), "\n"));
    const std::string& message = run.summary.reports[0].message;
    EXPECT_TRUE(message.starts_with("Shuttle B disconnected during the write (")) << message;
    EXPECT_TRUE(message.ends_with(").\nBackup stopped. Shuttle A continues; re-run the ingest later to complete it."))
        << message;
    EXPECT_EQ(testing::part_files(dir / "share"), std::vector<std::filesystem::path>{});
    // What reached its name on the share is whole.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (std::filesystem::exists(run.plan.backup[i].dest_path)) {
            EXPECT_TRUE(testing::same_bytes(run.plan.backup[i].dest_path, files[i].path)) << i;
        }
    }
}
#endif

#ifndef _WIN32  // drives mounted below /mnt and /media
TEST(TransferRun, ADestinationWhoseDriveIsNotMountedIsRefused) {
    TempDir dir;
    const auto files = clips(dir / "card", 2, 1000);
    const std::string unique = dir.path().filename().string();
    const auto here = platform::device_of(dir.path());
    const auto elsewhere = platform::device_of("/proc");
    ASSERT_TRUE(here && elsewhere && *here != *elsewhere);
    struct Case {
        std::string name;
        std::filesystem::path root;
        std::optional<std::uint64_t> chosen_device;
        bool refused;
    };
    const Case cases[] = {
        {"missing drive in /mnt", std::filesystem::path("/mnt") / unique / "Day 1", std::nullopt, true},
        {"missing drive in /media/<user>", std::filesystem::path("/media") / unique / "DISK" / "Day 1", std::nullopt,
         true},
        {"chosen on another drive", dir / "backup/Day 1", elsewhere, true},
        {"a new folder on the drive it was chosen on", dir / "backup/Day 1", here, false},
        {"a new folder where nothing was chosen", dir / "other/Day 1", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.root.string().starts_with("/media") && !std::filesystem::is_directory("/media")) continue;
        auto options = testing::options_for(dir / "card", settings::Verification::Transfer);
        options.destination_devices = {here, c.chosen_device};
        const auto summary = run_now(testing::plan_for(files, dir / "primary" / c.name, c.root), options);
        EXPECT_EQ(summary.destinations[0].copied, 2u);
        if (c.refused) {
            EXPECT_EQ(summary.destinations[1].state, DestinationState::Disconnected);
            ASSERT_FALSE(summary.reports.empty());
            EXPECT_EQ(summary.reports[0].message, c.root.string() + " is not reachable: its drive is not mounted.");
            EXPECT_EQ(summary.destinations[1].not_copied, 2u);
        } else {
            EXPECT_EQ(summary.destinations[1].copied, 2u);
        }
        EXPECT_EQ(std::filesystem::exists(c.root), !c.refused);
    }
    for (const char* mount_folder : {"/mnt", "/media"})
        std::filesystem::remove_all(std::filesystem::path(mount_folder) / unique);

    // With the only destination refused, nothing is left to copy to.
    auto options = testing::options_for(dir / "card", settings::Verification::Transfer);
    const auto summary = run_now(testing::plan_for(files, std::filesystem::path("/mnt") / unique / "Day 1"), options);
    EXPECT_TRUE(summary.no_destination_left);
    EXPECT_EQ(summary.destinations[0].not_copied, 2u);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path("/mnt") / unique));
}
#endif

TEST(TransferRun, TheAscMhlHistoryCoversCopiesAlreadyThere) {
    TempDir dir;
    const auto files = clips(dir / "card", 3, 100'000);
    auto plan = testing::plan_for(files, dir / "a");
    auto options = testing::options_for(dir / "card", settings::Verification::Transfer);
    options.log_format = settings::LogFormat::AscMhl;
    // An ingest that died before its logs left two copies and no history; the second copy went bad since.
    testing::write_file(plan.primary[0].dest_path, testing::read_file(files[0].path));
    std::string damaged = testing::read_file(files[1].path);
    damaged[500] = static_cast<char>(damaged[500] ^ 1);
    testing::write_file(plan.primary[1].dest_path, damaged);
    plan.primary[0].already_there = plan.primary[1].already_there = true;

    const auto summary = run_now(plan, options);
    EXPECT_EQ(reports::history_paths(dir / "a/ascmhl"), (std::set<std::string>{"2023/C0000.MP4", "2023/C0002.MP4"}));
    std::atomic<std::uint64_t> unseen{0};
    const auto manifests = testing::files_with_extension(dir / "a/ascmhl", ".mhl");
    ASSERT_EQ(manifests.size(), 1u);
    const std::string manifest = testing::read_file(manifests[0]);
    EXPECT_NE(manifest.find(base::checksum_text(*xxh64_file(files[0].path, unseen))), std::string::npos);
    ASSERT_EQ(summary.reports.size(), 1u);
    EXPECT_EQ(summary.reports[0].message,
              "2023/C0001.MP4 was left out of the ASC MHL manifest: the copy already there differs from the source.");
    EXPECT_EQ(summary.reports[0].severity, Severity::Error);  // the history does not cover the drive

    // Once listed, copies already there are not read again and make no new generation.
    plan.primary[2].already_there = true;
    run_now(plan, options);
    EXPECT_EQ(testing::files_with_extension(dir / "a/ascmhl", ".mhl").size(), 1u);
}

// A Cancel stops the history's check of copies already there that it does not list yet (each one read back
// whole, with its source): those not checked are named as left out of the generation, problems of the run.
TEST(TransferRun, ACancelStopsTheHistorysCheckOfCopiesAlreadyThere) {
    TempDir dir;
    const auto files = clips(dir / "card", 3, 100'000);
    auto plan = testing::plan_for(files, dir / "a");
    for (std::size_t i = 0; i < files.size(); ++i) {
        testing::write_file(plan.primary[i].dest_path, testing::read_file(files[i].path));
        plan.primary[i].already_there = true;
    }
    auto options = testing::options_for(dir / "card", settings::Verification::Transfer);
    options.log_format = settings::LogFormat::AscMhl;
    std::atomic<bool> cancel{true};
    auto [sender, events] = base::make_channel<TransferEvent>();
    const auto summary = *run_transfer(plan, options, cancel, std::move(sender), reports::write_transfer_logs);

    EXPECT_TRUE(reports::history_paths(dir / "a/ascmhl").empty());
    ASSERT_EQ(summary.reports.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(summary.reports[i].severity, Severity::Error);
        EXPECT_EQ(summary.reports[i].message,
                  fmt::format("2023/C{:04}.MP4 was left out of the ASC MHL manifest: the check of the copy already "
                              "there against the source was stopped.",
                              i));
    }
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(destination_end_state(summary, 0), EndState::Stopped);
}

#ifndef _WIN32
// A clip of `size` bytes as a camera writes it, made fast: its first and last MiB bytes of its own, a hole
// between them that reads as zeros, every byte of which a check still reads.
plan::ScannedFile large_clip(const std::filesystem::path& path, std::uint64_t size, std::uint32_t seed) {
    constexpr std::size_t end = 1024 * 1024;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    const std::string head = testing::random_bytes(end, seed), tail = testing::random_bytes(end, seed + 1);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    out.seekp(static_cast<std::streamoff>(size - end));
    out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
    out.close();
    plan::ScannedFile file;
    file.path = path;
    file.stem = path.stem().string();
    file.ext = "MP4";
    file.size = size;
    file.kind = base::MediaKind::Video;
    return file;
}

// A Cancel while the history checks one large copy already there (1 GB, the drive answering its read only
// once the Cancel came) stops that check within the read under way, the drive reading little more: the run
// ends cancelled, and each drive's generation holds what this run copied and what was checked before the
// Cancel, the Backup's, never checked, only its own copy; every copy left unchecked is named.
TEST(TransferRun, ACancelStopsTheHistorysCheckWithinALargeCopy) {
    std::string why;
    testing::RefusingFs drive(testing::RefusingFs::Refuses::nothing, why, {}, {}, {},
                              testing::RefusingFs::Flip{"C0002.MP4", 256LL * 1024 * 1024});
    if (!why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    BackgroundRun run;
    std::vector<plan::ScannedFile> files = clips(dir / "card", 4, 100'000);
    files[2] = large_clip(dir / "card/C0002.MP4", 1'000'000'000, 7);
    run.plan = testing::plan_for(files, drive.root() / "a", dir / "b");
    for (auto* list : {&run.plan.primary, &run.plan.backup})
        for (std::size_t i = 1; i < files.size(); ++i) {  // left by an ingest that ended before its logs
            const std::filesystem::path copy = (*list)[i].dest_path.path();
            if (i == 2)
                large_clip(copy, files[i].size, 7);
            else
                testing::write_file(copy, testing::read_file(files[i].path.path()));
            (*list)[i].already_there = true;
        }
    run.options = testing::options_for(dir / "card", settings::Verification::Transfer);
    run.options.log_format = settings::LogFormat::AscMhl;
    bool held = false;
    std::uint64_t read_when_held = 0;
    run.run([&](const TransferEvent& event) {
        const auto* check = std::get_if<event::HistoryCheck>(&event);
        if (!check || check->destination != 0 || check->name != "2023/C0002.MP4") return;
        held = drive.wait_until_held();  // a quarter of the copy read
        read_when_held = drive.bytes_read();
        run.cancel = true;
        drive.resume();
    });
    ASSERT_TRUE(held);
    EXPECT_LT(drive.bytes_read() - read_when_held, 64u * 1024 * 1024);  // of the 750 MB left to read

    EXPECT_TRUE(run.summary.cancelled);
    EXPECT_EQ(reports::history_paths(drive.root() / "a/ascmhl"),
              (std::set<std::string>{"2023/C0000.MP4", "2023/C0001.MP4"}));
    EXPECT_EQ(reports::history_paths(dir / "b/ascmhl"), std::set<std::string>{"2023/C0000.MP4"});
    std::vector<std::pair<ReportPlace, std::string>> reported;
    for (const ReportEntry& report : run.summary.reports) {
        EXPECT_EQ(report.severity, Severity::Error) << report.message;
        reported.emplace_back(report.place, report.message);
    }
    const auto stopped = [](std::size_t d, int clip) {
        return std::pair{ReportPlace::dest(d),
                         fmt::format("2023/C{:04}.MP4 was left out of the ASC MHL manifest: the check of the copy "
                                     "already there against the source was stopped.",
                                     clip)};
    };
    EXPECT_EQ(reported, (std::vector{stopped(0, 2), stopped(0, 3), stopped(1, 1), stopped(1, 2), stopped(1, 3)}));
    const std::uint64_t there = 200'000 + files[2].size;
    std::vector<event::HistoryCheck> ends;
    for (const auto& check : testing::events_of<event::HistoryCheck>(run.seen))
        if (check.name.empty()) ends.push_back(check);
    EXPECT_EQ(ends, (std::vector<event::HistoryCheck>{{0, 1, 3, 100'000, there, ""}, {1, 0, 3, 0, there, ""}}));
    for (std::size_t d : {0, 1}) EXPECT_EQ(destination_end_state(run.summary, d), EndState::Stopped);
}
#endif

// The history's check of copies already there is shown as it goes, destination by destination: as each copy's
// check begins (which copy, how many are done of how many, the bytes) and once it has ended.
TEST(TransferRun, TheHistorysCheckOfCopiesAlreadyThereIsShownAsItGoes) {
    TempDir dir;
    const auto files = clips(dir / "card", 2, 100'000);
    auto plan = testing::plan_for(files, dir / "a", dir / "b");
    for (auto* list : {&plan.primary, &plan.backup})
        for (auto& entry : *list) {
            testing::write_file(entry.dest_path, testing::read_file(entry.source->path.path()));
            entry.already_there = true;
        }
    auto options = testing::options_for(dir / "card", settings::Verification::Transfer);
    options.log_format = settings::LogFormat::AscMhl;
    std::atomic<bool> cancel{false};
    auto [sender, events] = base::make_channel<TransferEvent>();
    const auto summary = *run_transfer(plan, options, cancel, std::move(sender), reports::write_transfer_logs);

    std::vector<event::HistoryCheck> checks;
    while (auto got = events.try_recv())
        if (const auto* check = std::get_if<event::HistoryCheck>(&*got)) checks.push_back(*check);
    std::vector<event::HistoryCheck> expected;
    for (std::uint64_t d : {0, 1}) {
        expected.push_back({d, 0, 2, 0, 200'000, "2023/C0000.MP4"});
        expected.push_back({d, 1, 2, 100'000, 200'000, "2023/C0001.MP4"});
        expected.push_back({d, 2, 2, 200'000, 200'000, ""});
    }
    EXPECT_EQ(checks, expected);
    EXPECT_TRUE(summary.reports.empty());
    EXPECT_EQ(reports::history_paths(dir / "b/ascmhl"), (std::set<std::string>{"2023/C0000.MP4", "2023/C0001.MP4"}));
}

#ifndef _WIN32
// Names that are not UTF-8 cannot go into an ASC MHL manifest: each copy left out is a problem of the run,
// named so that two such files read apart, and a re-run with nothing else to list adds no empty generation.
TEST(TransferRun, CopiesLeftOutOfTheHistoryAreProblemsNamedApart) {
    TempDir dir;
    const std::vector<plan::ScannedFile> files = {
        testing::make_source_file(dir / "card/\xE9t\xE9.jpg", 30'000, base::MediaKind::Jpeg, 1),
        testing::make_source_file(dir / "card/\xE8t\xE8.jpg", 40'000, base::MediaKind::Jpeg, 2),
        testing::make_source_file(dir / "card/good.jpg", 50'000, base::MediaKind::Jpeg, 3)};
    auto plan = testing::plan_for(files, dir / "a");
    auto options = testing::options_for(dir / "card", settings::Verification::SourceAndDestination);
    options.log_format = settings::LogFormat::AscMhl;
    const auto left_out = [](const TransferSummary& summary) {
        std::vector<std::string> messages;
        for (const ReportEntry& report : summary.reports) {
            EXPECT_EQ(report.severity, Severity::Error) << report.message;
            EXPECT_EQ(report.place, ReportPlace::dest(0));
            messages.push_back(report.message);
        }
        return messages;
    };
    const std::vector<std::string> expected = {
        "2023/\\xE9t\\xE9.jpg was left out of the ASC MHL manifest: its name is not valid UTF-8.",
        "2023/\\xE8t\\xE8.jpg was left out of the ASC MHL manifest: its name is not valid UTF-8."};

    const auto summary = run_now(plan, options);
    EXPECT_EQ(summary.destinations[0].copied, 3u);
    EXPECT_EQ(left_out(summary), expected);
    EXPECT_EQ(reports::history_paths(dir / "a/ascmhl"), std::set<std::string>{"2023/good.jpg"});

    // The re-run finds every copy there: the two are still outside the history, and nothing new is listed.
    for (auto& entry : plan.primary) entry.already_there = true;
    const auto again = run_now(plan, options);
    EXPECT_EQ(left_out(again), expected);
    EXPECT_EQ(testing::files_with_extension(dir / "a/ascmhl", ".mhl").size(), 1u);
}
#endif

TEST(TransferRun, NamesTooLongForThePartSuffixAreCopied) {
    TempDir dir;
    const std::string accented = "\xC3\xA9";  // two bytes, one character
    const std::vector<std::string> names = {
        std::string(247, 'a') + ".MOV",  // 251 bytes
        std::string(251, 'b') + ".MOV",  // 255 bytes
        std::string(1, 'c') +
            [&] {
                std::string s;
                for (int i = 0; i < 125; ++i) s += accented;
                return s;
            }() +
            ".MOV",
    };
    std::vector<plan::ScannedFile> files;
    for (std::size_t i = 0; i < names.size(); ++i)
        files.push_back(testing::make_source_file(dir / "card" / names[i], 5 * 1024 * 1024 + i, base::MediaKind::Video,
                                                  static_cast<std::uint32_t>(i)));
    const auto summary = run_now(testing::plan_for(files, dir / "a"),
                                 testing::options_for(dir / "card", settings::Verification::SourceAndDestination));
    EXPECT_TRUE(summary.reports.empty()) << summary.reports.front().message;
    for (const auto& file : files)
        EXPECT_TRUE(testing::same_bytes(dir / "a/2023" / file.path.filename(), file.path)) << file.path.filename();
    EXPECT_TRUE(testing::part_files(dir / "a").empty());
}

// ---- FAT drives ----

#ifndef _WIN32  // a FAT image mounted through FUSE
TEST(TransferRun, CopiesOnAFatDriveKeepTheirTimesAndTooLargeFilesFailBeforeWriting) {
    std::string why;
    const auto drive = testing::MountedImage::create(testing::MountedImage::Format::Fat, "CARD", why);
    if (!drive) GTEST_SKIP() << "no FAT drive: " << why;
    TempDir dir;
    auto files = clips(dir / "card", 2, 100'000);
    // A clip over 4 GiB, sparse, so nothing of it has to be read.
    const auto big = dir / "card/C0099.MP4";
    testing::write_file(big, "");
    std::filesystem::resize_file(big, (4ULL << 30) + 1);
    plan::ScannedFile large = files[0];
    large.path = big;
    large.stem = "C0099";
    large.size = (4ULL << 30) + 1;
    files.push_back(large);
    const auto plan = testing::plan_for(files, drive->root() / "Day 1");
    std::vector<TransferEvent> seen;
    const auto summary = run_now(plan, testing::options_for(dir / "card", settings::Verification::SourceAndDestination),
                                 &seen);

    EXPECT_EQ(summary.destinations[0].copied, 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(testing::same_bytes(plan.primary[i].dest_path, files[i].path));
        // FAT keeps write times to 2 seconds.
        const base::FileTime kept = testing::modified_time_of(plan.primary[i].dest_path);
        EXPECT_LE(kept > files[i].modified ? kept - files[i].modified : files[i].modified - kept,
                  2 * base::file_time_units_per_second);
    }
    ASSERT_EQ(summary.reports.size(), 1u);
    EXPECT_EQ(summary.reports[0].message,
              "Not copied (the file is larger than 4 GiB, the most a FAT drive holds in one file). "
              "No partial file was left behind.");
    EXPECT_FALSE(std::filesystem::exists(plan.primary[2].dest_path));
    EXPECT_TRUE(testing::part_files(drive->root()).empty());
    EXPECT_EQ(testing::events_of<event::Progress>(seen).back().bytes_done, 200'000 + (4ULL << 30) + 1);

    // With the times kept, the next ingest's plan finds both copies there.
    plan::PlanRequest request;
    request.primary_root = drive->root() / "Day 1";
    request.video.folder = "2023";
    files.pop_back();
    const auto again = plan::build_ingest_plan(files, {}, request);
    ASSERT_TRUE(again);
    for (const auto& entry : again->primary) EXPECT_TRUE(entry.already_there) << entry.dest_path;
}

// A camera name that FAT cannot hold fails there with that reason, whether the file is copied from memory
// or streamed; the other files are copied.
TEST(TransferRun, ANameAFatDriveCannotHoldSaysSo) {
    std::string why;
    const auto drive = testing::MountedImage::create(testing::MountedImage::Format::Fat, "CARD", why);
    if (!drive) GTEST_SKIP() << "no FAT drive: " << why;
    TempDir dir;
    const std::vector<plan::ScannedFile> files = {
        testing::make_source_file(dir / "card/what?.JPG", 20'000, base::MediaKind::Jpeg, 1),
        testing::make_source_file(dir / "card/co:lon.MOV", 9 * 1024 * 1024, base::MediaKind::Video, 2),
        testing::make_source_file(dir / "card/fine.JPG", 20'000, base::MediaKind::Jpeg, 3)};
    const auto plan = testing::plan_for(files, drive->root() / "Day 1");
    const auto summary = run_now(plan, testing::options_for(dir / "card", settings::Verification::Transfer));

    EXPECT_EQ(summary.destinations[0].copied, 1u);
    EXPECT_TRUE(testing::same_bytes(plan.primary[2].dest_path, files[2].path));
    ASSERT_EQ(summary.reports.size(), 2u);
    EXPECT_EQ(summary.reports[0].message,
              "Not copied (the drive's FAT16 file system cannot hold a name with ?). No partial file was left behind.");
    EXPECT_EQ(summary.reports[1].message,
              "Not copied (the drive's FAT16 file system cannot hold a name with :). No partial file was left behind.");
    EXPECT_EQ(summary.destinations[0].failures[0].text, "the drive's FAT16 file system cannot hold a name with ?");
    EXPECT_TRUE(testing::part_files(drive->root()).empty());
}
#endif

#ifdef _WIN32  // no Windows drive holds a name with : or *; on Linux the drive's file system decides (above)
// A camera name that no drive of this system holds (written on another system, or read through a share) fails
// on every destination with that reason before the file is read, whether it would be copied from memory or
// streamed; the other files are copied. A kept camera folder is held to the same rule as the file's name.
TEST(TransferRun, ANameNoDriveHoldsIsRefusedBeforeTheFileIsRead) {
    ASSERT_TRUE(platform::refused_in_every_name(':'));
    TempDir dir;
    const std::vector<plan::ScannedFile> files = {
        testing::make_source_file(dir / "card/A.JPG", 20'000, base::MediaKind::Jpeg, 1),
        testing::make_source_file(dir / "card/B.MOV", 9 * 1024 * 1024, base::MediaKind::Video, 2),
        testing::make_source_file(dir / "card/fine.JPG", 20'000, base::MediaKind::Jpeg, 3),
        testing::make_source_file(dir / "card/kept.JPG", 20'000, base::MediaKind::Jpeg, 4)};
    auto plan = testing::plan_for(files, dir / "primary", dir / "backup");
    // The names such a card gives them, kept on the way to the destinations.
    for (std::vector<plan::PlannedFile>* list : {&plan.primary, &plan.backup}) {
        (*list)[0].dest_path = (*list)[0].dest_path.parent_path() / "colon:star*.JPG";
        (*list)[1].dest_path = (*list)[1].dest_path.parent_path() / "what?.MOV";
        (*list)[3].dest_path = (*list)[3].dest_path.parent_path() / "100CANON" / "sub:dir" / "IMG_0001.JPG";
    }
    const auto summary = run_now(plan, testing::options_for(dir / "card", settings::Verification::Transfer));

    for (std::size_t d = 0; d < 2; ++d) {
        EXPECT_EQ(summary.destinations[d].copied, 1u);
        EXPECT_TRUE(testing::same_bytes(plan.destination_lists()[d][2].dest_path, files[2].path));
        ASSERT_EQ(summary.destinations[d].failures.size(), 3u);
        EXPECT_EQ(summary.destinations[d].failures[0].text,
                  "the name is not allowed on that drive: no name there can hold : or *");
        EXPECT_EQ(summary.destinations[d].failures[1].text,
                  "the name is not allowed on that drive: no name there can hold ?");
        EXPECT_EQ(summary.destinations[d].failures[2].text,
                  "the name of its folder sub:dir is not allowed on that drive: no name there can hold :");
        EXPECT_TRUE(testing::part_files(plan.destinations[d]).empty());
        EXPECT_FALSE(platform::path_exists(plan.destination_lists()[d][3].dest_path.parent_path().parent_path()))
            << "nothing is made for a refused folder";
    }
    ASSERT_EQ(summary.reports.size(), 6u);
    EXPECT_EQ(summary.reports[0].message,
              "Not copied (the name is not allowed on that drive: no name there can hold : or *). No partial file "
              "was left behind.");
}
#endif

// ---- Re-runs ----

// The card scan's view of the files below `root`, in name order.
std::vector<plan::ScannedFile> scanned(const std::filesystem::path& root) {
    std::vector<plan::ScannedFile> files;
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file()) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        plan::ScannedFile file;
        file.path = path;
        file.camera_folder = path.parent_path().lexically_relative(root).generic_string();
        const auto parts = plan::split_file_name(path.filename().string());
        file.stem = parts.stem;
        file.ext = parts.ext;
        file.size = std::filesystem::file_size(path);
        file.modified = testing::modified_time_of(path);
        file.kind = base::media_kind_of_path(path).value_or(base::MediaKind::Video);
        files.push_back(std::move(file));
    }
    return files;
}

TEST(TransferRun, AReRunWithTheDefaultSettingsCopiesNothingAgain) {
    TempDir dir;
    // Two camera folders of one card with the same names, flattened into one folder by the default templates.
    for (const char* folder : {"DCIM/100CANON", "DCIM/101CANON"})
        for (const char* name : {"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0002.JPG"})
            testing::make_source_file(
                dir / "card" / folder / name, 3000, base::MediaKind::Raw,
                static_cast<std::uint32_t>(std::hash<std::string>{}(std::string(folder) + name) % 1000));
    plan::PlanRequest request;
    request.primary_root = dir / "a";
    request.backup_root = dir / "b";
    const auto options = testing::options_for(dir / "card", settings::Verification::Transfer);
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        const auto plan = plan::build_ingest_plan(scanned(dir / "card"), {}, request);
        ASSERT_TRUE(plan);
        const auto summary = run_now(*plan, options);
        for (const auto& destination : summary.destinations) {
            EXPECT_TRUE(destination.failures.empty());
            EXPECT_EQ(destination.copied, run == 0 ? 6u : 0u);
            EXPECT_EQ(destination.skipped, run == 0 ? 0u : 6u);
        }
    }
    std::size_t copies = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "a"))
        copies += entry.is_regular_file();
    EXPECT_EQ(copies, 6u);
}

// A copy on the primary whose end changed since the first run still has the card file's size and time: the
// re-run copies the card's file beside it, and the Log says so, as a problem of the run. The run after that
// finds the copy beside it and says nothing more.
TEST(TransferRun, AReRunSaysWhichCopyDiffersFromTheCard) {
    TempDir dir;
    for (const char* name : {"IMG_0001.CR2", "IMG_0002.CR2", "IMG_0003.CR2"})
        testing::make_source_file(dir / "card/DCIM/100CANON" / name, 64 * 1024, base::MediaKind::Raw,
                                  static_cast<std::uint32_t>(std::hash<std::string>{}(name) % 1000));
    plan::PlanRequest request;
    request.primary_root = dir / "a";
    request.backup_root = dir / "b";
    auto options = testing::options_for(dir / "card", settings::Verification::SourceAndDestination);
    options.destination_names = {"PRIMARY", "BACKUP"};
    const auto first = plan::build_ingest_plan(scanned(dir / "card"), {}, request);
    ASSERT_TRUE(first);
    ASSERT_EQ(run_now(*first, options).destinations[0].copied, 3u);
    const std::filesystem::path damaged = first->primary[1].dest_path;
    const auto time = std::filesystem::last_write_time(damaged);
    std::string bytes = testing::read_file(damaged);
    bytes[bytes.size() - 100] = static_cast<char>(bytes[bytes.size() - 100] ^ 1);
    testing::write_file(damaged, bytes);
    std::filesystem::last_write_time(damaged, time);

    const auto again = plan::build_ingest_plan(scanned(dir / "card"), {}, request);
    ASSERT_TRUE(again);
    const auto summary = run_now(*again, options);
    EXPECT_EQ(summary.destinations[0].copied, 1u);
    EXPECT_EQ(summary.destinations[0].skipped, 2u);
    EXPECT_EQ(summary.destinations[1].skipped, 3u);
    EXPECT_EQ(summary.destinations[0].differing, (std::vector<std::filesystem::path>{damaged}));
    std::vector<ReportEntry> problems;
    for (const ReportEntry& entry : summary.reports)
        if (entry.severity != Severity::Warning) problems.push_back(entry);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].place, ReportPlace::dest(0));
    EXPECT_EQ(problems[0].file, "IMG_0002.CR2");
    EXPECT_EQ(problems[0].message,
              "IMG_0002.CR2 on PRIMARY differs from the card; the card's file is copied as IMG_0002_1.CR2");
    EXPECT_EQ(testing::read_file(damaged), bytes) << "the copy that differs stays as it was";
    EXPECT_TRUE(testing::same_bytes(dir / "card/DCIM/100CANON/IMG_0002.CR2", damaged.parent_path() / "IMG_0002_1.CR2"));

    const auto third = plan::build_ingest_plan(scanned(dir / "card"), {}, request);
    ASSERT_TRUE(third);
    const auto quiet = run_now(*third, options);
    EXPECT_EQ(quiet.destinations[0].copied, 0u);
    for (const ReportEntry& entry : quiet.reports) EXPECT_EQ(entry.severity, Severity::Warning) << entry.message;
}

// A copy already on the primary that cannot be read (held open without sharing by another program on
// Windows, unreadable to its user on Linux) is not said to differ, as nothing was compared: the re-run copies
// the card's file beside it and says the copy could not be read, with the system's reason.
TEST(TransferRun, AReRunSaysWhichCopyCouldNotBeRead) {
    TempDir dir;
    testing::make_source_file(dir / "card/DCIM/100CANON/IMG_0001.CR2", 64 * 1024, base::MediaKind::Raw, 7);
    plan::PlanRequest request;
    request.primary_root = dir / "a";
    auto options = testing::options_for(dir / "card", settings::Verification::Transfer);
    options.destination_names = {"PRIMARY"};
    const auto first = plan::build_ingest_plan(scanned(dir / "card"), {}, request);
    ASSERT_TRUE(first);
    ASSERT_EQ(run_now(*first, options).destinations[0].copied, 1u);
    const std::filesystem::path held = first->primary[0].dest_path;
#ifdef _WIN32
    const std::string reason = "(os error 32)";  // a sharing violation
    HANDLE holder = CreateFileW(testing::long_form(held).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
#else
    const std::string reason = "Permission denied (os error 13)";
    std::filesystem::permissions(held, std::filesystem::perms::none);
    // Root reads every file: the refusal is the one an ordinary user meets among their own files.
    std::optional<testing::UnprivilegedFiles> user;
    if (testing::running_as_root()) user.emplace(dir.path());
#endif
    const auto again = plan::build_ingest_plan(scanned(dir / "card"), {}, request);
#ifdef _WIN32
    CloseHandle(holder);
#else
    user.reset();
#endif
    ASSERT_TRUE(again);
    const auto summary = run_now(*again, options);
    EXPECT_EQ(summary.destinations[0].copied, 1u);
    EXPECT_TRUE(summary.destinations[0].differing.empty());
    EXPECT_EQ(summary.destinations[0].unread_copies, (std::vector<std::filesystem::path>{held}));
    std::vector<ReportEntry> problems;
    for (const ReportEntry& entry : summary.reports)
        if (entry.severity != Severity::Warning) problems.push_back(entry);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(
        problems[0].message.starts_with("IMG_0001.CR2 on PRIMARY could not be read to compare it with the "
                                        "card ("))
        << problems[0].message;
    EXPECT_TRUE(problems[0].message.ends_with(reason + "); the card's file is copied as IMG_0001_1.CR2"))
        << problems[0].message;
    EXPECT_TRUE(testing::same_bytes(dir / "card/DCIM/100CANON/IMG_0001.CR2", held.parent_path() / "IMG_0001_1.CR2"));
}

using ReportLines = std::vector<std::pair<std::string, std::string>>;

// The report's lines (file, message) and the summary of a run of one clip of `card`, whose preparation left
// `left` on the card.
std::pair<ReportLines, TransferSummary> report_of_what_stays(const TempDir& dir, const std::filesystem::path& card,
                                                             base::LeftOnCard left) {
    plan::PlanRequest request;
    request.primary_root = dir / "a";
    auto options = testing::options_for(card, settings::Verification::Transfer);
    options.left_on_card = std::move(left);
    const auto plan = plan::build_ingest_plan(clips(card / "CLIPS", 1, 10), {}, request);
    EXPECT_TRUE(plan);
    if (!plan) return {};
    TransferSummary summary = run_now(*plan, options);
    ReportLines lines;
    for (const ReportEntry& entry : summary.reports) lines.emplace_back(entry.file, entry.message);
    return {std::move(lines), std::move(summary)};
}

// What stays on the card is said for what it is, in the same words on every system: a file that could not be
// read is a file that was not copied, a folder's files were not copied, a link out of the card stays there.
TEST(TransferRun, WhatStaysOnTheSourceIsSaidForWhatItIs) {
    TempDir dir;
    const auto card = dir / "card";
    const std::string refused = "Windows cannot read the name z:same.jpg: a name there cannot begin with a drive (z:)";
    const base::LeftOnCard left{
        .unread = {{card / "PRIVATE", "Permission denied"}, {card, refused, "z:same.jpg", true}},
        .leading_out = {card / "DCIM/100CANON/IMG_0003.JPG"}};
    const auto [lines, summary] = report_of_what_stays(dir, card, left);
    const ReportLines expected = {{"PRIVATE", "Could not be read: Permission denied. The files in it were not copied."},
                                  {"z:same.jpg", "Could not be read: " + refused + ". It was not copied."},
                                  {"DCIM/100CANON/IMG_0003.JPG", "Stays on CARD: a link that leads out of the card."}};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(summary.unread_folders, left.unread);
}

#ifndef _WIN32
// What stays on the card is named as it is: Latin-1 names of an old card and a name that spells an escape
// read apart in the run's report, as everywhere names are shown.
TEST(TransferRun, WhatStaysOnTheSourceIsNamedAsItIs) {
    TempDir dir;
    const auto card = dir / "card";
    const ReportLines expected = {
        {"caf\\xE8", "Could not be read: Permission denied. The files in it were not copied."},
        {"caf\\xE9/notes.txt", "Stays on CARD: outside the camera's folders."},
        {"DCIM/caf\\xE9.THM", "Stays on CARD: no photo, video or audio."},
        {"DCIM/caf\\xE8.THM", "Stays on CARD: no photo, video or audio."},
        {"DCIM/caf\\\\xE9.THM", "Stays on CARD: no photo, video or audio."}};
    EXPECT_EQ(report_of_what_stays(
                  dir, card,
                  {.without_kind = {card / "DCIM/caf\xE9.THM", card / "DCIM/caf\xE8.THM", card / "DCIM/caf\\xE9.THM"},
                   .outside_layout = {card / "caf\xE9/notes.txt"},
                   .unread = {{card / "caf\xE8", "Permission denied"}}})
                  .first,
              expected);
}
#endif

TEST(TransferRun, StalePartFilesNeitherTakeANameNorStay) {
    TempDir dir;
    const auto files = clips(dir / "card", 2, 5000);
    plan::PlanRequest request;
    request.primary_root = dir / "a";
    request.video.folder.clear();
    request.video.rename = true;
    request.video.name = "CLIP_{counter}";
    // Left by ingests that were killed: one of a name still free, one beside a copy already there.
    testing::write_file(dir / "a/CLIP_001.MP4.part", "half a clip");
    testing::write_file(dir / "a/CLIP_002.MP4", testing::read_file(files[1].path));
    testing::set_modified(dir / "a/CLIP_002.MP4", files[1].modified);
    ASSERT_EQ(testing::modified_time_of(dir / "a/CLIP_002.MP4"), files[1].modified);
    testing::write_file(dir / "a/CLIP_002.MP4.part", "half a clip");
    const auto plan = plan::build_ingest_plan(files, {}, request);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->primary[0].dest_path, dir / "a/CLIP_001.MP4");
    EXPECT_EQ(plan->primary[1].dest_path, dir / "a/CLIP_002.MP4");
    EXPECT_TRUE(plan->primary[1].already_there);
    const auto summary = run_now(*plan, testing::options_for(dir / "card", settings::Verification::Transfer));
    EXPECT_EQ(summary.destinations[0].copied, 1u);
    EXPECT_TRUE(testing::same_bytes(dir / "a/CLIP_001.MP4", files[0].path));
    EXPECT_TRUE(testing::part_files(dir / "a").empty());
}

// ---- A process killed mid-copy ----

#ifndef _WIN32  // the copy killed in a forked child
TEST(TransferRun, AKillDuringTheReadBackLeavesOnlyThePartFile) {
    if (!testing::running_as_root()) GTEST_SKIP() << "watching opens with fanotify needs root";
    // A file that streams, and a small one that goes to its writer in a batch.
    for (const std::size_t size : {std::size_t{6 * 1024 * 1024}, std::size_t{8 * 1024}}) {
        SCOPED_TRACE(size);
        TempDir dir;
        testing::TmpfsMount drive(dir / "drive", "64m");
        ASSERT_TRUE(drive.mounted());
        const auto files = clips(dir / "card", 1, size);
        const auto plan = testing::plan_for(files, drive.path() / "a");
        const auto options = testing::options_for(dir / "card", settings::Verification::SourceAndDestination);
        // The copy is read back either as the part file (its second open, after its creation) or under its
        // final name.
        pid_t copier = 0;
        const auto kill_copier = [&](int) { return ::kill(copier, SIGKILL) == 0; };
        std::optional<testing::FileHook> at_part, at_final;
        const bool killed = killed_in_child(
            [&] {
                std::atomic<bool> cancel{false};
                run_transfer(plan, options, cancel, base::make_channel<TransferEvent>().first,
                             reports::write_transfer_logs);
            },
            [&](pid_t child) {
                copier = child;
                at_part.emplace(drive.path(), "C0000.MP4.part", 2, FAN_OPEN_PERM, kill_copier);
                at_final.emplace(drive.path(), "C0000.MP4", 1, FAN_OPEN_PERM, kill_copier);
                ASSERT_TRUE(at_part->ready() && at_final->ready());
            });
        ASSERT_TRUE(killed) << "the copy ended before its read-back";
        EXPECT_FALSE(std::filesystem::exists(plan.primary[0].dest_path)) << "an unverified copy has its final name";
        const auto part = part_path_for(plan.primary[0].dest_path);
        ASSERT_TRUE(std::filesystem::exists(part));
        EXPECT_TRUE(testing::same_bytes(part, files[0].path));
    }
}
#endif

#ifndef _WIN32  // the copy killed in a forked child
TEST(TransferRun, AKilledProcessLeavesOnlyPartFilesNeverAShortCopy) {
    TempDir dir;
    const auto files = clips(dir / "card", 4, 24 * 1024 * 1024);
    const auto plan = testing::plan_for(files, dir / "a", dir / "b");
    const auto options = testing::options_for(dir / "card", settings::Verification::SourceAndDestination);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::atomic<bool> cancel{false};
        run_transfer(plan, options, cancel, base::make_channel<TransferEvent>().first, reports::write_transfer_logs);
        ::_exit(0);
    }
    // Kill it while the second file is on its way.
    const auto second_part = part_path_for(plan.primary[1].dest_path);
    for (int waited = 0; waited < 20'000 && !std::filesystem::exists(second_part); ++waited) ::usleep(500);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the copy ended before it could be killed";

    for (const auto& list : {plan.primary, plan.backup}) {
        for (const auto& entry : list) {
            if (std::filesystem::exists(entry.dest_path)) {
                EXPECT_EQ(testing::read_file(entry.dest_path), testing::read_file(entry.source->path))
                    << entry.dest_path;
            }
        }
    }
    EXPECT_FALSE(std::filesystem::exists(plan.primary.back().dest_path));

    // The next run (whose plan finds the finished copies already there) replaces the stale part files.
    auto again = plan;
    for (auto* list : {&again.primary, &again.backup})
        for (auto& entry : *list) entry.already_there = std::filesystem::exists(entry.dest_path);
    const auto summary = run_now(again, options);
    for (const auto& destination : summary.destinations) {
        EXPECT_TRUE(destination.failures.empty());
        EXPECT_EQ(destination.copied + destination.skipped, files.size());
    }
    for (const auto& list : {plan.primary, plan.backup})
        for (const auto& entry : list)
            EXPECT_EQ(testing::read_file(entry.dest_path), testing::read_file(entry.source->path));
    EXPECT_TRUE(testing::part_files(dir / "a").empty());
    EXPECT_TRUE(testing::part_files(dir / "b").empty());
}
#endif

// Whether each copy the summary counts is in place with the source's bytes, and nothing else is.
void expect_copies_as_counted(const TransferSummary& summary) {
    for (const auto& row : summary.rows) {
        if (row.outcome.kind == FileOutcome::Kind::Copied) {
            EXPECT_TRUE(testing::same_bytes(row.destination_path, row.source)) << row.destination_path;
        } else if (row.outcome.kind == FileOutcome::Kind::NotCopied) {
            EXPECT_FALSE(std::filesystem::exists(row.destination_path)) << row.destination_path;
        }
    }
}

// Small files go to each destination's writer in batches, the next handed over before the last is recorded.
#ifndef _WIN32  // a small tmpfs
TEST(TransferRun, SmallFilesStopAtAFullDestinationAndGoOnToTheOther) {
    if (!testing::running_as_root()) GTEST_SKIP() << "mounting a small tmpfs needs root";
    TempDir dir;
    // Room for a batch and a half of the files.
    testing::TmpfsMount small(dir / "small", fmt::format("{}k", max_batch_files * 3 / 2 * 16));
    ASSERT_TRUE(small.mounted());
    const auto files = clips(dir / "card", 5 * max_batch_files, 16 * 1024);
    BackgroundRun run;
    run.plan = testing::plan_for(files, dir / "a", small.path() / "Backup");
    run.options = testing::options_for(dir / "card", settings::Verification::Transfer);
    run.run();

    EXPECT_EQ(run.summary.destinations[0].copied, files.size());
    const auto& backup = run.summary.destinations[1];
    EXPECT_EQ(backup.state, DestinationState::Full);
    EXPECT_GT(backup.copied, max_batch_files);
    EXPECT_EQ(backup.failures.size(), 1u);
    EXPECT_EQ(backup.copied + backup.failures.size() + backup.not_copied, files.size());
    EXPECT_EQ(testing::events_of<event::DestinationState>(run.seen),
              (std::vector<event::DestinationState>{{1, DestinationState::Full}}));
    expect_copies_as_counted(run.summary);
    EXPECT_TRUE(testing::part_files(small.path()).empty());
}
#endif

TEST(TransferRun, SmallFilesGoOnAfterAFailureThatLeavesTheDestinationLive) {
    TempDir dir;
    const auto files = clips(dir / "card", 3 * max_batch_files + 8, 8 * 1024);
    const auto plan = testing::plan_for(files, dir / "a", dir / "b");
    // Names a folder took on the backup once the plan was made, which no copy can take nor be compared with:
    // in the first batch, in the one handed over before that failure was recorded, and in a later one.
    const std::set<std::size_t> taken = {10, max_batch_files + 6, 2 * max_batch_files + 22};
    for (const std::size_t i : taken) std::filesystem::create_directories(plan.backup[i].dest_path);
    const auto summary = run_now(plan, testing::options_for(dir / "card", settings::Verification::Transfer));

    EXPECT_EQ(summary.destinations[0].copied, files.size());
    const auto& backup = summary.destinations[1];
    EXPECT_EQ(backup.state, DestinationState::Live);
    EXPECT_EQ(backup.failures.size(), taken.size());
    EXPECT_EQ(backup.copied, files.size() - taken.size());
    for (const std::size_t i : taken) EXPECT_TRUE(std::filesystem::is_directory(plan.backup[i].dest_path));
    expect_copies_as_counted(summary);
    EXPECT_TRUE(testing::part_files(dir.path()).empty());
}

#ifndef _WIN32  // fanotify
TEST(TransferRun, SmallFilesInBatchesAreReadBackBeforeTheyTakeTheirNames) {
    if (!testing::running_as_root()) GTEST_SKIP() << "watching opens with fanotify needs root";
    TempDir dir;
    testing::TmpfsMount drive(dir / "drive", "64m");
    ASSERT_TRUE(drive.mounted());
    const auto files = clips(dir / "card", 2 * max_batch_files, 8 * 1024);
    // Its second open is the read-back (the first created it).
    const testing::OpenTamperer tamperer(drive.path(), "C0037.MP4.part", 2);
    ASSERT_TRUE(tamperer.ready());
    const auto plan = testing::plan_for(files, dir / "a", drive.path() / "Backup");
    const auto summary = run_now(plan,
                                 testing::options_for(dir / "card", settings::Verification::SourceAndDestination));

    ASSERT_TRUE(tamperer.tampered());
    EXPECT_EQ(summary.destinations[0].copied, files.size());
    EXPECT_EQ(summary.destinations[1].state, DestinationState::Live);
    EXPECT_EQ(summary.destinations[1].copied, files.size() - 1);
    ASSERT_EQ(summary.reports.size(), 1u);
    EXPECT_TRUE(summary.reports[0].message.starts_with("Checksum mismatch: XXH64 ")) << summary.reports[0].message;
    EXPECT_FALSE(std::filesystem::exists(plan.backup[37].dest_path));
    expect_copies_as_counted(summary);
    EXPECT_TRUE(testing::part_files(drive.path()).empty());
}
#endif

#ifndef _WIN32  // fanotify
// The writers reach the files of a batch at their own pace; a cancel still takes effect before the next
// file, the same one on every destination, and what was started finishes everywhere.
TEST(TransferRun, ACancelAmongSmallFilesStopsEveryDestinationBeforeTheSameFile) {
    if (!testing::running_as_root()) GTEST_SKIP() << "watching opens with fanotify needs root";
    TempDir dir;
    testing::TmpfsMount main_drive(dir / "a", "64m");
    testing::TmpfsMount backup_drive(dir / "b", "64m");
    ASSERT_TRUE(main_drive.mounted() && backup_drive.mounted());
    const auto files = clips(dir / "card", 2 * max_batch_files, 8 * 1024);
    BackgroundRun run;
    run.plan = testing::plan_for(files, main_drive.path(), backup_drive.path());
    run.options = testing::options_for(dir / "card", settings::Verification::Transfer);
    // The backup's writer is held at its third copy until the main one, at its fourth, has been cancelled.
    const testing::FileHook canceller(main_drive.path(), "C0003.MP4.part", 1, FAN_OPEN_PERM,
                                      [&](int) { return !run.cancel.exchange(true); });
    const testing::FileHook laggard(backup_drive.path(), "C0002.MP4.part", 1, FAN_OPEN_PERM, [&](int) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!run.cancel.load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return run.cancel.load();
    });
    ASSERT_TRUE(canceller.ready() && laggard.ready());
    run.run();

    ASSERT_TRUE(canceller.fired());
    ASSERT_TRUE(laggard.fired());
    EXPECT_TRUE(run.summary.cancelled);
    constexpr std::size_t started = 4;
    for (const auto& destination : run.summary.destinations) {
        EXPECT_EQ(destination.copied, started);
        EXPECT_EQ(destination.not_copied, files.size() - started);
    }
    for (const auto& row : run.summary.rows) {
        const bool before_the_cancel = row.source.filename().string() < fmt::format("C{:04}.MP4", started);
        EXPECT_EQ(row.outcome.kind, before_the_cancel ? FileOutcome::Kind::Copied : FileOutcome::Kind::NotCopied)
            << row.destination_path;
        EXPECT_EQ(std::filesystem::exists(row.destination_path), before_the_cancel) << row.destination_path;
    }
    EXPECT_EQ(testing::events_of<event::FileResult>(run.seen).size(), started);
    expect_copies_as_counted(run.summary);
    EXPECT_TRUE(testing::part_files(dir.path()).empty());
}
#endif

#ifndef _WIN32  // fanotify
// The next streamed file's source is opened and read while the writers finish the file before it; a cancel
// that comes then stops the run before that file, which starts nowhere.
TEST(TransferRun, ACancelWhileTheNextFileIsReadAheadStopsBeforeIt) {
    if (!testing::running_as_root()) GTEST_SKIP() << "watching opens with fanotify needs root";
    TempDir dir;
    testing::TmpfsMount card(dir / "card", "64m");
    ASSERT_TRUE(card.mounted());
    const auto files = clips(card.path(), 3, max_small_file + 1);  // each streamed, not copied from memory
    BackgroundRun run;
    run.plan = testing::plan_for(files, dir / "a", dir / "b");
    // The file after the first goes to a folder of its own, which must not be left behind either.
    for (auto* list : {&run.plan.primary, &run.plan.backup})
        (*list)[1].dest_path = (*list)[1].dest_path.parent_path().parent_path() / "2024" / "C0001.MP4";
    run.options = testing::options_for(card.path(), settings::Verification::SourceAndDestination);
    const testing::FileHook canceller(card.path(), "C0001.MP4", 1, FAN_OPEN_PERM,
                                      [&](int) { return !run.cancel.exchange(true); });
    ASSERT_TRUE(canceller.ready());
    run.run();

    ASSERT_TRUE(canceller.fired());
    EXPECT_TRUE(run.summary.cancelled);
    for (const auto& row : run.summary.rows) {
        const bool first = row.source.filename() == "C0000.MP4";
        EXPECT_EQ(row.outcome.kind, first ? FileOutcome::Kind::Copied : FileOutcome::Kind::NotCopied)
            << row.destination_path;
        EXPECT_EQ(std::filesystem::exists(row.destination_path), first) << row.destination_path;
    }
    EXPECT_EQ(testing::events_of<event::FileResult>(run.seen).size(), 1u);
    EXPECT_EQ(testing::events_of<event::FileStarted>(run.seen).size(), 1u);
    EXPECT_TRUE(testing::part_files(dir.path()).empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "a/2024"));
    EXPECT_FALSE(std::filesystem::exists(dir / "b/2024"));
}

// A destination that fills up stops there, also for the file written to it while the full one was being
// finished: that file fits, but lands only on the destinations still live (on none, when the primary has it).
TEST(TransferRun, AFileWrittenAheadDoesNotLandOnADestinationThatFilledUpMeanwhile) {
    if (!testing::running_as_root()) GTEST_SKIP() << "mounting a small tmpfs needs root";
    TempDir dir;
    // Each streamed, not copied from memory: the third does not fit beside the first two, the fourth does.
    testing::TmpfsMount small(dir / "small", "20m");
    ASSERT_TRUE(small.mounted());
    auto files = clips(dir / "card", 3, 7 * 1024 * 1024);
    files.push_back(testing::make_source_file(dir / "card/C0003.MP4", 5 * 1024 * 1024, base::MediaKind::Video, 9));
    for (const settings::Verification verification :
         {settings::Verification::Transfer, settings::Verification::SourceAndDestination})
        for (const bool on_the_primary_already : {false, true}) {
            SCOPED_TRACE(fmt::format("verification {}, on the primary already {}", static_cast<int>(verification),
                                     on_the_primary_already));
            std::filesystem::remove_all(small.path() / "Backup");
            std::filesystem::remove_all(dir / "a");
            BackgroundRun run;
            run.plan = testing::plan_for(files, dir / "a", small.path() / "Backup");
            run.plan.primary[3].already_there = on_the_primary_already;
            run.options = testing::options_for(dir / "card", verification);
            run.run();

            EXPECT_EQ(run.summary.destinations[0].copied, on_the_primary_already ? 3u : 4u);
            const auto& backup = run.summary.destinations[1];
            EXPECT_EQ(backup.state, DestinationState::Full);
            EXPECT_EQ(backup.copied, 2u);
            EXPECT_EQ(backup.failures.size(), 1u);
            EXPECT_EQ(backup.not_copied, 1u);
            EXPECT_EQ(run.summary.rows.back().outcome.kind, FileOutcome::Kind::NotCopied);
            EXPECT_EQ(testing::events_of<event::FileResult>(run.seen).size(), files.size());
            EXPECT_FALSE(std::filesystem::exists(small.path() / "Backup/2023/C0003.MP4"));
            EXPECT_TRUE(testing::part_files(small.path()).empty());
            EXPECT_EQ(run.messages(), std::vector<std::string>{"Shuttle B is full. Backup stopped."});
        }
}
#endif

}  // namespace
}  // namespace reelwarden::transfer
