#include "ingest/run_ingest.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace reelwarden::ingest {
namespace {

using testing::TempDir;

// A real run on the job's own thread: the request comes back unchanged with the summary, the copies are
// there, and the event stream has ended by the time the result is handed over.
TEST(TransferJob, RunsTheRequestAndEndsTheEventStream) {
    TempDir dir;
    std::vector<plan::ScannedFile> files{
        testing::make_source_file(dir / "card/A.MP4", 300'000, base::MediaKind::Video, 1),
        testing::make_source_file(dir / "card/B.JPG", 2'000, base::MediaKind::Jpeg, 2)};
    transfer::TransferRequest request;
    request.source_root = dir / "card";
    request.source_name = "CARD";
    request.destination_names = {"A", "B"};
    request.plan = testing::plan_for(files, dir / "a", dir / "b");
    request.source_files = files;
    request.verification = settings::Verification::SourceAndDestination;
    request.log_format = settings::LogFormat::Csv;
    const transfer::TransferRequest sent = request;

    auto [sender, events] = base::make_channel<transfer::TransferEvent>();
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    std::optional<TransferJobResult> result;
    std::vector<transfer::TransferEvent> seen;
    std::jthread job([&, sender = std::move(sender)]() mutable {
        result = run_ingest(std::move(request), std::nullopt, nullptr, cancel, std::move(sender));
        seen = testing::drain(events);
        EXPECT_TRUE(events.closed());  // every sender released before the result goes out
    });
    job.join();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->request, sent);
    ASSERT_EQ(result->summary->destinations.size(), 2u);
    EXPECT_EQ(result->summary->destinations[1].copied, 2u);
    EXPECT_EQ(result->summary->photo_folders, (std::set<std::filesystem::path>{dir / "a/2023"}));
    EXPECT_TRUE(testing::same_bytes(dir / "card/A.MP4", dir / "b/2023/A.MP4"));
    EXPECT_EQ(testing::files_with_extension(dir / "a", ".csv").size(), 1u);
    EXPECT_EQ(cancel.use_count(), 1);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::holds_alternative<transfer::event::Finished>(seen.back()));
}

}  // namespace
}  // namespace reelwarden::ingest
