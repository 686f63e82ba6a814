/*
 * Checks that transfer logs still pending at a quit survive a save and a restore into a new upload
 * queue. Saving joins each log with the outcome rows its batch has in the old queue, so outcomes
 * must be recorded before the logs are gathered. Restoring puts those rows into the new queue and
 * returns the logs whose account is still configured. The other tests alter the serialized text to
 * fix how a log without its versions, a repeated key and an unreadable file are treated.
 */
#include "cloud/pending_log_file.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/key_given_twice.h"
#include "support/log_capture.h"
#include "support/test_support.h"
#include "support/upload_fixture.h"

namespace reelwarden::cloud {
namespace {

// No queue file and no restored jobs: two queues made here share nothing, so what the second one
// knows of a batch came through the log file.
std::shared_ptr<UploadQueue> queue_for(const std::vector<settings::CloudAccount>& accounts) {
    return std::make_shared<UploadQueue>(
        std::nullopt, accounts, [](const std::string&) -> std::expected<std::string, std::string> { return "s"; },
        RestoredQueue{});
}

// What a quit leaves pending comes back as it was, names that are not UTF-8 included, with the outcomes its
// batch had recorded again in the queue; a log of an account since removed does not.
TEST(PendingLogFile, ALogAndItsOutcomesOutliveARestart) {
    testing::TempDir dir;
    const settings::CloudAccount account{.id = "a", .label = "Archive", .bucket = "bkt", .connected = true};
    const settings::CloudAccount gone{.id = "g", .bucket = "old", .connected = true};
    auto before = queue_for({account, gone});
    const std::uint64_t batch = before->new_batch();
    // The path holds a raw byte that is not UTF-8, which JSON text cannot carry as it is, while
    // the key is already in its escaped form. Both must come back unchanged.
    const Job done{.account = "a",
                   .path = "/card/caf\xe9.JPG",
                   .key = "d/caf%E9.JPG",
                   .size = 5,
                   .xxh64 = std::string("00000000000000aa"),
                   .batch = batch};
    const Job failed{.account = "a", .path = "/card/b.JPG", .key = "d/b.JPG", .size = 6, .batch = batch};
    // Gets no outcome, so the log has three jobs but only two rows. A job without a row must
    // survive the save too.
    const Job waiting{.account = "a", .path = "/card/c.JPG", .key = "d/c.JPG", .size = 7, .batch = batch};
    before->record_outcome(done, {UploadOutcome::Kind::Uploaded, {}});
    before->record_outcome(failed, {UploadOutcome::Kind::Failed, "HTTP 403"});
    // The second log has the same batch number but another account and no jobs. It must get no
    // rows, which shows that the batch number alone does not select them.
    const std::vector<PendingCloudLog> pending{{account,
                                                "Card \xe9",
                                                {done, failed, waiting},
                                                dir / "logs\xe9",
                                                batch,
                                                true,
                                                "an earlier text",
                                                "a.csv",
                                                {"00000000000000aa", "00000000000000bb"}},
                                               {gone, "Card", {}, std::nullopt, batch, false}};
    const auto saved = logs_to_save(pending, *before);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].rows.size(), 2u);
    EXPECT_TRUE(saved[1].rows.empty());
    save_pending_logs(dir / "cloud-logs.json", saved);
    EXPECT_EQ(parse_pending_logs(testing::read_file(dir / "cloud-logs.json")).value()[0].log.jobs, pending[0].jobs);

    // Same id, new label: the saved log has to find its account by id and take the account as it
    // is configured now, not as it was when saved.
    settings::CloudAccount renamed = account;
    renamed.label = "Studio";
    auto after = queue_for({renamed});
    const auto restored = restore_pending_logs(dir / "cloud-logs.json", {renamed}, *after);
    // Two logs were saved and one comes back, because the new list of accounts has no "g".
    ASSERT_EQ(restored.size(), 1u);
    PendingCloudLog expected = pending[0];
    expected.account = renamed;
    EXPECT_EQ(restored[0], expected);
    EXPECT_EQ(after->batch_rows(batch), before->batch_rows(batch));
    // Of the three jobs only the uploaded one counts as done; the failed one has a row but does
    // not count, and the waiting one has no row.
    EXPECT_EQ(after->batch_summary(batch, "a").done, 1u);
}

// A log saved before its versions were knows the one written last, the object its next version replaces.
TEST(PendingLogFile, ALogSavedWithoutItsVersionsKnowsTheLastOne) {
    const std::string text = "destination,path\n";
    auto saved = nlohmann::json::parse(serialize_pending_logs(
        {{PendingCloudLog{{.id = "a"}, "Card", {}, "/logs", 1, true, text, "a.csv", {"00000000000000aa"}}, {}}}));
    // With the saved list gone, the one version expected below can come only from the log's text:
    // it is the checksum of that text.
    saved[0].erase("versions");
    const auto logs = parse_pending_logs(saved.dump());
    ASSERT_TRUE(logs) << logs.error();
    EXPECT_EQ(logs->at(0).log.versions, std::vector{testing::checksum_of(text)});
}

// A log, one of its jobs or one of its rows that gives a key twice fails the whole file, as the program's
// other files do, whichever value would have been taken.
TEST(PendingLogFile, AKeyGivenTwiceIsRefused) {
    const Job job{.account = "a", .path = "/card/b.JPG", .key = "d/b.JPG", .size = 6, .batch = 1};
    const BatchRow row{"a", "/card/b.JPG", "d/b.JPG", std::nullopt, {UploadOutcome::Kind::Cancelled, {}}, 6};
    const std::string text = serialize_pending_logs(
        {{PendingCloudLog{{.id = "a"}, "Card", {job}, "/logs", 1, true, "text", "a.csv", {}}, {row}}});
    // The unaltered text must be readable first, or the refusals below would prove nothing about
    // the repeated key.
    ASSERT_TRUE(parse_pending_logs(text));
    struct Case {
        const char* given;
        const char* twice;
        const char* key;
    };
    // The repeated keys belong to a log, a row and a size. Each first value differs from the true
    // one and the last equals it, so keeping the first would change the record and keeping the
    // last would hide the repetition.
    const Case cases[] = {
        {"\"upload_log\": true", "\"upload_log\": false, \"upload_log\": true", "upload_log"},
        {"\"outcome\": \"cancelled\"", "\"outcome\": \"uploaded\", \"outcome\": \"cancelled\"", "outcome"},
        {"\"size\": 6,", "\"size\": 7, \"size\": 6,", "size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twice);
        const std::string doubled = testing::with_a_key_twice(text, c.given, c.twice);
        const auto logs = parse_pending_logs(doubled);
        // The error may be read only when there is no value, so the test must stop here if the
        // text was accepted.
        ASSERT_FALSE(logs);
        EXPECT_EQ(logs.error(), fmt::format("duplicate field `{}`", c.key));
    }
}

TEST(PendingLogFile, AnUnreadableFileGivesNoneAndSaysSo) {
    testing::TempDir dir;
    auto queue = queue_for({});
    // A file that does not exist gives no logs and is not set aside: the count at the end finds
    // one entry, that of the unreadable file.
    EXPECT_TRUE(restore_pending_logs(dir / "none.json", {}, *queue).empty());
    // Well-formed JSON and a list, so the refusal comes from the record's fields and not from the
    // JSON parser.
    testing::write_file(dir / "cloud-logs.json", "[{\"account\": 3}]");
    testing::LogCapture log("reelwarden::cloud::upload");
    EXPECT_TRUE(restore_pending_logs(dir / "cloud-logs.json", {}, *queue).empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("cannot read the record of pending cloud transfer logs"), std::string::npos);
    // The restore returns only logs, so the file it could not read is reported through the queue
    // it was given.
    ASSERT_EQ(queue->set_aside_files().size(), 1u);
    EXPECT_EQ(queue->set_aside_files()[0].reason, "a log without its source_name");
}

}  // namespace
}  // namespace reelwarden::cloud
