// Destinations whose file systems refuse what a copy needs, on real file systems: a FUSE layer of the
// tests' own that refuses locks, a daemon that died, a power cut on ext4, a read-only tmpfs, a root below
// a plain file.
#include "transfer/transfer_run.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "support/engine_fixture.h"
#include "support/refusing_fs.h"
#include "transfer/part_file.h"
#include "transfer/run.h"

namespace reelwarden::transfer {
namespace {

using testing::RefusingFs;
using testing::TempDir;

TransferSummary run_now(const plan::TransferPlan& plan, const TransferOptions& options) {
    auto [sender, events] = make_channel<TransferEvent>();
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
        files.push_back(testing::make_source_file(card / fmt::format("IMG_{:04}.CR2", i), 1000 + i, MediaKind::Raw,
                                                  static_cast<std::uint32_t>(i)));
    files.push_back(testing::make_source_file(card / "C0001.MP4", 9 * 1024 * 1024 + 7, MediaKind::Video, 99));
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

    const TransferSummary summary = run_now(plan, testing::options_for(dir / "card", Verification::SourceAndDestination));

    EXPECT_EQ(messages(summary), std::vector<std::string>{
                                     "Shuttle B cannot lock files, so another ingest writing the same folders at "
                                     "the same time cannot be detected there."});
    EXPECT_EQ(summary.reports.at(0).severity, Severity::Warning);
    EXPECT_EQ(summary.reports.at(0).place, ReportPlace::dest(1));
    for (const auto& destination : summary.destinations) {
        EXPECT_EQ(destination.state, DestinationState::Live);
        EXPECT_EQ(destination.copied, files.size());
    }
    for (const plan::PlannedFile& copy : plan.backup) EXPECT_TRUE(testing::same_bytes(copy.dest_path, copy.source.path));
    EXPECT_TRUE(testing::part_files(fuse.folder()).empty());
}

}  // namespace
}  // namespace reelwarden::transfer
