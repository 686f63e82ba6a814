#include "cloud/outcome_file.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/key_given_twice.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace reelwarden::cloud {
namespace {

// Every outcome kind and a name that is not UTF-8 come back as they went; a file that is not a list of
// outcomes gives none and is set aside.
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
    EXPECT_EQ(restore_outcomes(file).outcomes, outcomes);
    EXPECT_TRUE(restore_outcomes(dir / "missing.json").outcomes.empty());

    testing::write_file(file, "{\"not\": \"a list\"}");
    testing::LogCapture log("reelwarden::cloud::upload");
    const RestoredOutcomes restored = restore_outcomes(file);
    EXPECT_TRUE(restored.outcomes.empty());
    ASSERT_TRUE(restored.set_aside);
    EXPECT_EQ(restored.set_aside->reason, "not a list of outcomes");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with("warning: cannot read the record of upload outcomes")) << log.lines()[0];
}

// A row that gives a key twice is refused with the whole file, as the program's other files are, whichever
// value would have been taken: the file is not read to say another outcome than the one written.
TEST(OutcomeFile, AKeyGivenTwiceIsRefused) {
    const BatchOutcomes outcomes = {
        {3, {{"acc", "/media/caf\xe9.mov", "caf%E9.mov", std::nullopt, {UploadOutcome::Kind::Cancelled, {}}, 7}}}};
    const std::string text = serialize_outcomes(outcomes);
    ASSERT_EQ(parse_outcomes(text), outcomes);
    struct Case {
        const char* given;
        const char* twice;
        const char* key;
    };
    const Case cases[] = {
        {"\"outcome\": \"cancelled\"", "\"outcome\": \"uploaded\", \"outcome\": \"cancelled\"", "outcome"},
        {"\"outcome\": \"cancelled\"", "\"outcome\": \"cancelled\", \"outcome\": \"cancelled\"", "outcome"},
        {"\"escaped\": ", "\"escaped\": \"other\", \"escaped\": ", "escaped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twice);
        const std::string doubled = testing::with_a_key_twice(text, c.given, c.twice);
        EXPECT_EQ(parse_outcomes(doubled), std::unexpected(fmt::format("duplicate field `{}`", c.key)));
    }
}

}  // namespace
}  // namespace reelwarden::cloud
