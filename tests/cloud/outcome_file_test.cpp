#include "cloud/outcome_file.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "support/test_support.h"

namespace reelwarden::cloud {
namespace {

// Every outcome kind and a name that is not UTF-8 come back as they went; a file that is not a list of
// outcomes gives none and says so.
TEST(OutcomeFile, KeepsEveryOutcomeAndRefusesWhatItCannotRead) {
    testing::TempDir dir;
    const BatchOutcomes outcomes = {
        {3,
         {{"acc", "/media/caf\xe9.mov", "day1/caf%E9.mov", "0123456789abcdef", {UploadOutcome::Kind::Uploaded, {}}, 7},
          {"acc", "/media/b.mov", "b.mov", std::nullopt, {UploadOutcome::Kind::AlreadyThere, {}}, 8}}},
        {4,
         {{"other", "/media/c.mov", "c.mov", std::nullopt, {UploadOutcome::Kind::Failed, "HTTP 403: no"}, 9},
          {"acc", "/media/d.mov", "d.mov", std::nullopt, {UploadOutcome::Kind::Cancelled, {}}, 0}}},
    };
    const auto file = outcome_file_for(dir / "uploads.json");
    EXPECT_EQ(file, dir / "uploads-outcomes.json");
    save_outcomes(file, outcomes);
    EXPECT_EQ(restore_outcomes(file), outcomes);
    EXPECT_TRUE(restore_outcomes(dir / "missing.json").empty());

    testing::write_file(file, "{\"not\": \"a list\"}");
    testing::LogCapture log("reelwarden::cloud::upload");
    EXPECT_TRUE(restore_outcomes(file).empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with("warning: cannot read the upload outcomes")) << log.lines()[0];
}

}  // namespace
}  // namespace reelwarden::cloud
