// Destinations whose file systems refuse what a copy needs, on real file systems: a FUSE layer of the
// tests' own that refuses locks, a daemon that died, a power cut on ext4, a read-only tmpfs, a root below
// a plain file.
#include "transfer/run_state.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fmt/format.h>
#include <map>
#include <random>
#include <sys/ioctl.h>
#include <unistd.h>

#include "support/engine_fixture.h"
#include "support/refusing_fs.h"
#include "support/volume_fixture.h"
#include "transfer/part_file.h"
#include "transfer/run_transfer.h"

namespace reelwarden::transfer {
namespace {

using testing::MountedImage;
using testing::MountedTmpfs;
using testing::RefusingFs;
using testing::TempDir;

// What ext4 does at a power cut: every later write fails with an I/O error (the kernel's own ioctl).
constexpr unsigned long ext4_shutdown = _IOR('X', 125, std::uint32_t);
constexpr std::uint32_t ext4_shutdown_without_log_flush = 2;

bool cut_power(const std::filesystem::path& root) {
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    std::uint32_t how = ext4_shutdown_without_log_flush;
    const bool cut = ::ioctl(fd, ext4_shutdown, &how) == 0;
    ::close(fd);
    return cut;
}

TransferSummary run_now(const plan::TransferPlan& plan, const TransferOptions& options) {
    auto [sender, events] = base::make_channel<TransferEvent>();
    std::atomic<bool> cancel{false};
    return *run_transfer(plan, options, cancel, std::move(sender));
}

std::vector<std::string> messages(const TransferSummary& summary) {
    std::vector<std::string> texts;
    for (const auto& entry : summary.reports) texts.push_back(entry.message);
    return texts;
}

// Small files, which go in batches, and one large enough to be streamed chunk by chunk.
std::vector<plan::ScannedFile> card_files(const std::filesystem::path& card, int small) {
    std::vector<plan::ScannedFile> files;
    for (int i = 0; i < small; ++i)
        files.push_back(testing::make_source_file(card / fmt::format("IMG_{:04}.CR2", i), 1000 + i,
                                                  base::MediaKind::Raw, static_cast<std::uint32_t>(i)));
    files.push_back(testing::make_source_file(card / "C0001.MP4", 9 * 1024 * 1024 + 7, base::MediaKind::Video, 99));
    return files;
}

TEST(LockRefusingDestination, GetsEveryCopyUnlockedWithOneWarningAndNoPartFile) {
    std::string why;
    const RefusingFs fuse(RefusingFs::Refuses::flock, why);
    if (!why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    const auto files = card_files(dir / "card", 4);
    const auto plan = testing::plan_for(files, dir / "primary", fuse.root() / "Backup");
    // A part file left by an ingest that ended: without locks it counts as stale.
    testing::write_file(part_path_for(plan.backup.back().dest_path), "left by a killed ingest");

    const TransferSummary summary = run_now(
        plan, testing::options_for(dir / "card", settings::Verification::SourceAndDestination));

    EXPECT_EQ(messages(summary),
              std::vector<std::string>{"Shuttle B cannot lock files, so another ingest writing the same folders at "
                                       "the same time cannot be detected there."});
    EXPECT_EQ(summary.reports.at(0).severity, Severity::Warning);
    EXPECT_EQ(summary.reports.at(0).place, ReportPlace::dest(1));
    for (const auto& destination : summary.destinations) {
        EXPECT_EQ(destination.state, DestinationState::Live);
        EXPECT_EQ(destination.copied, files.size());
    }
    for (const plan::PlannedFile& copy : plan.backup)
        EXPECT_TRUE(testing::same_bytes(copy.dest_path, copy.source->path));
    EXPECT_TRUE(testing::part_files(fuse.folder()).empty());
}

// After a power cut, on a read-only file system, below a plain file, or where no flush succeeds, every file
// would fail with the same error: the destination stops after a few, with one line that says why, and the other goes on.
TEST(DeadDestination, StopsAfterAFewFilesInARowFailWithTheSameDriveError) {
    if (!testing::running_as_root()) GTEST_SKIP() << "mounting needs root";
    struct Case {
        std::string name;
        std::function<std::optional<std::filesystem::path>(const TempDir&, std::string& why)> backup;
    };
    std::unique_ptr<MountedImage> ext4;
    std::unique_ptr<MountedTmpfs> read_only;
    std::unique_ptr<RefusingFs> unflushable;
    const Case cases[] = {
        // Copies flushed together each get the error of their own flush.
        {"every flush refused",
         [&](const TempDir&, std::string& why) -> std::optional<std::filesystem::path> {
             unflushable = std::make_unique<RefusingFs>(RefusingFs::Refuses::fsync, why);
             if (!why.empty()) return std::nullopt;
             return unflushable->root() / "Backup";
         }},
        {"power cut on ext4",
         [&](const TempDir&, std::string& why) -> std::optional<std::filesystem::path> {
             ext4 = MountedImage::create(MountedImage::Format::Ext4, "SHUTTLE", why);
             if (!ext4) return std::nullopt;
             if (!cut_power(ext4->root())) return why = "this kernel cannot shut ext4 down", std::nullopt;
             return ext4->root() / "Backup";
         }},
        {"read-only file system",
         [&](const TempDir&, std::string& why) -> std::optional<std::filesystem::path> {
             read_only = MountedTmpfs::create(8, why, true);
             if (!read_only) return std::nullopt;
             return read_only->root() / "Backup";
         }},
        {"below a plain file",
         [](const TempDir& dir, std::string&) -> std::optional<std::filesystem::path> {
             testing::write_file(dir / "shuttle", "a file, not a folder");
             return dir / "shuttle" / "Backup";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string why;
        const auto backup = c.backup(dir, why);
        if (!backup) {
            ADD_FAILURE() << "cannot make the destination: " << why;
            continue;
        }
        const auto files = card_files(dir / "card", 6);
        const TransferSummary summary = run_now(testing::plan_for(files, dir / "primary", *backup),
                                                testing::options_for(dir / "card", settings::Verification::Transfer));

        EXPECT_EQ(summary.destinations[0].copied, files.size());
        const DestinationSummary& dead = summary.destinations[1];
        EXPECT_EQ(dead.state, DestinationState::Disconnected);
        ASSERT_EQ(dead.failures.size(), 3u);
        EXPECT_EQ(dead.not_copied, files.size() - 3);
        const std::string& error = dead.failures[0].text;
        const std::string not_copied = fmt::format("Not copied ({}). No partial file was left behind.", error);
        EXPECT_EQ(messages(summary),
                  (std::vector<std::string>{not_copied, not_copied,
                                            fmt::format("Shuttle B cannot be written to: 3 files in a row failed with "
                                                        "the same error ({}).\nBackup stopped. Shuttle A continues; "
                                                        "re-run the ingest later to complete it.",
                                                        error)}));
        EXPECT_FALSE(summary.no_destination_left);
    }
}

// A clip streamed to a drive that refuses its flush is not named as a copy: the drive may not hold what it
// was given, so the clip counts as not copied there and its part file goes.
TEST(UnflushableDestination, AStreamedClipWhoseFlushIsRefusedIsNotCopied) {
    std::string why;
    const RefusingFs fuse(RefusingFs::Refuses::fsync, why);
    if (!why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    const auto files = card_files(dir / "card", 0);  // the clip alone
    const auto plan = testing::plan_for(files, dir / "primary", fuse.root() / "Backup");
    const TransferSummary summary = run_now(plan, testing::options_for(dir / "card", settings::Verification::Transfer));

    EXPECT_EQ(summary.destinations[0].copied, 1u);
    const DestinationSummary& backup = summary.destinations[1];
    EXPECT_EQ(backup.copied, 0u);
    ASSERT_EQ(backup.failures.size(), 1u);
    EXPECT_EQ(backup.failures[0].text, "Input/output error (os error 5)");
    EXPECT_EQ(messages(summary), std::vector<std::string>{"Not copied (Input/output error (os error 5)). No partial "
                                                          "file was left behind."});
    EXPECT_FALSE(
        std::filesystem::exists(fuse.folder() / std::filesystem::relative(plan.backup[0].dest_path, fuse.root())));
    EXPECT_TRUE(testing::part_files(fuse.folder()).empty());
}

// A drive that takes the copies but cannot give them back: a copy whose read-back fails is never verified,
// so neither a batched photo nor a streamed clip takes its final name there.
TEST(UnreadableDestination, ACopyWhoseReadBackFailsIsNotCopied) {
    std::string why;
    const RefusingFs fuse(RefusingFs::Refuses::every_read, why);
    if (!why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    const auto files = card_files(dir / "card", 1);
    const auto plan = testing::plan_for(files, dir / "primary", fuse.root() / "Backup");
    const TransferSummary summary = run_now(
        plan, testing::options_for(dir / "card", settings::Verification::SourceAndDestination));

    EXPECT_EQ(summary.destinations[0].copied, files.size());
    const DestinationSummary& backup = summary.destinations[1];
    EXPECT_EQ(backup.copied, 0u);
    ASSERT_EQ(backup.failures.size(), files.size());
    EXPECT_EQ(backup.failures[0].text, "Input/output error (os error 5)");
    const std::string not_copied = "Not copied (Input/output error (os error 5)). No partial file was left behind.";
    EXPECT_EQ(messages(summary), (std::vector<std::string>{not_copied, not_copied}));
    for (const plan::PlannedFile& copy : plan.backup)
        EXPECT_FALSE(std::filesystem::exists(fuse.folder() / std::filesystem::relative(copy.dest_path, fuse.root())))
            << copy.dest_path;
    EXPECT_TRUE(testing::part_files(fuse.folder()).empty());
}

// A plain file where the plan puts a folder fails the files below it, not the drive.
TEST(DeadDestination, AFileInPlaceOfAFolderInsideTheDestinationLeavesItLive) {
    TempDir dir;
    const auto files = card_files(dir / "card", 6);
    auto plan = testing::plan_for(files, dir / "primary");
    testing::write_file(dir / "primary/2023/taken", "");
    for (std::size_t i = 0; i < 4; ++i)
        plan.primary[i].dest_path = dir / "primary/2023/taken" / plan.primary[i].dest_path.filename();
    const TransferSummary summary = run_now(plan, testing::options_for(dir / "card", settings::Verification::Transfer));
    EXPECT_EQ(summary.destinations[0].state, DestinationState::Live);
    EXPECT_EQ(summary.destinations[0].failures.size(), 4u);
    EXPECT_EQ(summary.destinations[0].copied, files.size() - 4);
}

TEST(DeadDestination, AMountWhoseDaemonDiedIsRefusedAtTheStart) {
    std::string why;
    RefusingFs fuse(RefusingFs::Refuses::nothing, why);
    if (!why.empty()) GTEST_SKIP() << why;
    fuse.kill_daemon();
    TempDir dir;
    const auto files = card_files(dir / "card", 2);
    const TransferSummary summary = run_now(testing::plan_for(files, dir / "primary", fuse.root() / "Backup"),
                                            testing::options_for(dir / "card", settings::Verification::Transfer));
    EXPECT_EQ(messages(summary),
              std::vector<std::string>{(fuse.root() / "Backup").string() +
                                       " is not reachable: its drive does not answer (Transport endpoint is not "
                                       "connected (os error 107))."});
    EXPECT_EQ(summary.destinations[1].state, DestinationState::Disconnected);
    EXPECT_TRUE(summary.destinations[1].failures.empty());
    EXPECT_EQ(summary.destinations[1].not_copied, files.size());
    EXPECT_EQ(summary.destinations[0].copied, files.size());
}

// Small files in batches, photos of a megabyte flushed in groups, and clips streamed on their own, in one run
// whose drive loses its power after some file: the journal is not written out, so nothing reaches the medium
// after that. Once the drive is mounted again, every file under its final name is whole. The seed picks the
// file: fixed ones that cut at the edges every run, and one new one, named in any failure to be tried again.
TEST(PowerCut, LeavesOnlyWholeCopiesUnderTheirNames) {
    if (!testing::running_as_root()) GTEST_SKIP() << "mounting needs root";
    const std::vector<unsigned> seeds{
        742,   // before the first file
        414,   // after ten files, among the photos of a megabyte
        1214,  // after 119 files, as the first clip streams
        218,   // after 120
        319,   // after the last
        std::random_device{}(),
    };
    for (const unsigned seed : seeds) {
        SCOPED_TRACE(fmt::format("seed {}", seed));
        std::mt19937 random(seed);
        std::string why;
        auto ext4 = MountedImage::create(MountedImage::Format::Ext4, "SHUTTLE", why, 160);
        if (!ext4) GTEST_SKIP() << why;
        TempDir dir;
        std::vector<plan::ScannedFile> files;
        std::map<std::string, std::filesystem::path> sources;
        for (std::uint32_t i = 0; i < 360; ++i) {
            const bool clip = i % 120 == 119;
            const std::size_t size = clip ? 6 * 1024 * 1024 + i : i % 10 == 0 ? 1024 * 1024 + i : 8 * 1024 + i;
            const auto name = fmt::format("{}_{:04}.{}", clip ? "C" : "IMG", i, clip ? "MP4" : "JPG");
            files.push_back(testing::make_source_file(dir / "card" / name, size,
                                                      clip ? base::MediaKind::Video : base::MediaKind::Jpeg, i));
            sources[name] = files.back().path;
        }
        const plan::TransferPlan plan = testing::plan_for(files, ext4->root() / "in");
        const std::size_t cut_after = std::uniform_int_distribution<std::size_t>(0, files.size() - 1)(random);
        SCOPED_TRACE(fmt::format("power cut after {} files", cut_after));

        auto [sender, events] = base::make_channel<TransferEvent>();
        std::atomic<bool> cancel{false};
        const TransferOptions options = testing::options_for(dir / "card", settings::Verification::Transfer);
        std::jthread worker(
            [&, sender = std::move(sender)]() mutable { run_transfer(plan, options, cancel, std::move(sender)); });
        std::size_t results = 0;
        bool cut = cut_after == 0 && cut_power(ext4->root());
        while (auto event = events.recv()) {
            if (std::holds_alternative<event::FileResult>(*event) && ++results == cut_after)
                cut = cut_power(ext4->root());
            if (std::holds_alternative<event::Finished>(*event)) break;
        }
        worker.join();
        ASSERT_TRUE(cut) << "this kernel cannot shut ext4 down";
        // A cut leaves nothing of the kernel's memory: the drive comes back on a new device.
        ASSERT_TRUE(ext4->unmount());
        ASSERT_TRUE(ext4->attach_anew());
        ASSERT_TRUE(ext4->mount());

        // The folders may not have reached the medium either.
        std::error_code none_yet;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(ext4->root() / "in", none_yet)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || name.ends_with(".part")) continue;
            ASSERT_TRUE(sources.contains(name)) << name;
            EXPECT_TRUE(testing::same_bytes(entry.path(), sources.at(name))) << name;
        }
    }
}

}  // namespace
}  // namespace reelwarden::transfer
