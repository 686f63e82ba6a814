#include "transfer/destination_writer.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "base/media_kind.h"
#include "support/engine_fixture.h"

namespace reelwarden::transfer {
namespace {

using testing::TempDir;

// A batch of small files for the Primary, their bytes held as the run holds them.
struct HeldBatch {
    plan::TransferPlan plan;
    std::vector<std::string> bytes;
    std::atomic<bool> cancel{false};
    StartGate gate{cancel, 0};
    BatchJob job;

    HeldBatch(const std::filesystem::path& dir, int count) {
        std::vector<plan::ScannedFile> files;
        for (int i = 0; i < count; ++i)
            files.push_back(testing::make_source_file(dir / "card" / fmt::format("IMG_{:04}.JPG", i), 5000 + i,
                                                      base::MediaKind::Jpeg, static_cast<std::uint32_t>(i)));
        plan = testing::plan_for(files, dir / "a");
        for (const auto& file : files) bytes.push_back(testing::read_file(file.path));
        for (std::size_t i = 0; i < files.size(); ++i)
            job.copies.push_back(
                {i, &plan.primary[i], std::as_bytes(std::span(bytes[i].data(), bytes[i].size())), std::nullopt});
        job.gate = &gate;
    }
};

// A batch goes on past a copy whose name another ingest holds: every other copy is written once and put in place,
// the held one left to the run with its reason and their part file untouched. Ended there, the batch was written
// again from that copy on by the run, so a batch of such names was written and flushed about N²/2 times.
TEST(BatchCopies, GoOnPastANameAnotherIngestHolds) {
    TempDir dir;
    HeldBatch batch(dir.path(), 5);
    auto first_held = PartFile::create(batch.plan.primary[1]);
    auto second_held = PartFile::create(batch.plan.primary[3]);
    ASSERT_TRUE(first_held && second_held);

    write_batch_copies(batch.job, 0);

    ASSERT_EQ(batch.job.results.size(), 5u);
    ASSERT_EQ(batch.job.progress.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const std::filesystem::path copy = batch.plan.primary[i].dest_path;
        if (i == 1 || i == 3) {
            ASSERT_TRUE(batch.job.results[i]);
            EXPECT_EQ(batch.job.results[i]->kind, platform::FileErrorKind::locked_elsewhere);
            EXPECT_EQ(batch.job.results[i]->text, fmt::format("{} is being written by another ingest", copy.string()));
            EXPECT_FALSE(std::filesystem::exists(copy));
            EXPECT_TRUE(std::filesystem::exists(part_path_for(copy)));  // still theirs
        } else {
            EXPECT_FALSE(batch.job.results[i]) << batch.job.results[i]->text;
            EXPECT_EQ(testing::read_file(copy), batch.bytes[i]);
        }
    }
}

// A copy that fails for a reason of the drive still ends the batch there, the rest left to the run.
TEST(BatchCopies, EndAtACopyThatFails) {
    TempDir dir;
    HeldBatch batch(dir.path(), 4);
    testing::write_file(dir / "a/day", "a file where the third copy's folder would be");
    batch.plan.primary[2].dest_path = dir / "a/day/IMG_0002.JPG";

    write_batch_copies(batch.job, 0);

    ASSERT_EQ(batch.job.results.size(), 3u);
    EXPECT_FALSE(batch.job.results[0]);
    EXPECT_FALSE(batch.job.results[1]);
    ASSERT_TRUE(batch.job.results[2]);
    EXPECT_FALSE(is_taken_by_another_ingest(*batch.job.results[2]));
    EXPECT_FALSE(std::filesystem::exists(batch.plan.primary[3].dest_path));
    EXPECT_TRUE(testing::part_files(dir / "a").empty());
}

}  // namespace
}  // namespace reelwarden::transfer
