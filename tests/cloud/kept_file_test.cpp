/*
 * Damages the JSON files the cloud backup keeps, one at a time, and starts an upload queue over
 * them to check that the start reads no record and saves the bytes under a new name. The sound
 * texts come from the program's own serializers, so a case differs from a readable file only by
 * its damage. A start builds the queue from the queue file and then restores the pending logs into
 * it, so the queue must exist before the logs are read. The queue also lists what was set aside,
 * whichever file it was.
 */
#include "cloud/kept_file.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

#include "cloud/outcome_file.h"
#include "cloud/pending_log_file.h"
#include "support/key_given_twice.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace reelwarden::cloud {
namespace {

const settings::CloudAccount account{.id = "a", .bucket = "bkt", .connected = true};
const Job photo{.account = "a", .path = "/card/b.JPG", .key = "d/b.JPG", .size = 6, .mtime_ms = 1000, .batch = 1};
const BatchRow uploaded{"a", "/card/b.JPG", "d/b.JPG", std::nullopt, {UploadOutcome::Kind::Uploaded, {}}, 6};

// Goes through a parsed tree, so the result is still well-formed JSON and a refusal can come only
// from the erased field. Text that is not JSON makes the parse throw.
std::string without(const std::string& text, const std::function<void(nlohmann::json&)>& erase) {
    nlohmann::json tree = nlohmann::json::parse(text);
    erase(tree);
    return tree.dump(2);
}

struct Restored {
    std::unique_ptr<UploadQueue> queue;
    // One sum over three sources: it is zero only if none of them gave anything.
    std::size_t records = 0;  // jobs, outcome rows or pending logs read
};

Restored start(const std::filesystem::path& folder) {
    const auto file = folder / "uploads.json";
    Restored restored;
    RestoredQueue queue = restore_queue_file(file);
    // Counted before the move below, which leaves the jobs of this local in no state to rely on.
    restored.records = queue.jobs.size();
    restored.queue = std::make_unique<UploadQueue>(
        file, std::vector{account}, [](const std::string&) -> std::expected<std::string, std::string> { return "s"; },
        std::move(queue));
    // The outcome file is not opened by name here; its rows show only through the queue. Batch 1
    // is the batch of both sample records, and rows of another batch would go uncounted.
    restored.records += restored.queue->batch_rows(1).size();
    // Rows saved with a log enter the queue in this call, after the rows were counted, so a log
    // adds one to the sum and not its rows as well.
    restored.records += restore_pending_logs(folder / "cloud-logs.json", {account}, *restored.queue).size();
    return restored;
}

// Every file the cloud backup keeps, cut in half by a power cut, with a field given twice or a record lacking a
// field it needs: nothing of it is read, it is set aside beside it with its bytes and named in the main window's
// words, and what the program writes next leaves that copy alone.
TEST(KeptFile, EachKeptFileThatCannotBeReadIsSetAsideAndNamed) {
    const std::string queue = *serialize_jobs({photo});
    const std::string outcomes = serialize_outcomes({{1, {uploaded}}});
    const std::string logs = serialize_pending_logs(
        {{PendingCloudLog{account, "Card", {photo}, "/logs", 1, true}, {uploaded}}});
    struct Case {
        const char* file;
        const char* damage;
        std::string text;
        const char* reason;  // the start of it
    };
    // In each doubled field the value given last is the one first written, such as size 7 and then
    // size 6. A reader that quietly kept the last would return a good record, so only a check for
    // duplicates can refuse it.
    const std::vector<Case> cases{
        {"uploads.json", "cut in half", queue.substr(0, queue.size() / 2), ""},
        {"uploads.json", "a field twice", testing::with_a_key_twice(queue, "\"size\": 6", "\"size\": 7, \"size\": 6"),
         "duplicate field `size`"},
        {"uploads-outcomes.json", "cut in half", outcomes.substr(0, outcomes.size() / 2), ""},
        {"uploads-outcomes.json", "a field twice",
         testing::with_a_key_twice(outcomes, "\"key\": \"d/b.JPG\"", "\"key\": \"x\", \"key\": \"d/b.JPG\""),
         "duplicate field `key`"},
        {"uploads-outcomes.json", "a row without its key", without(outcomes, [](auto& t) { t[0].erase("key"); }),
         "an outcome without its key"},
        {"uploads-outcomes.json", "a row without its size", without(outcomes, [](auto& t) { t[0].erase("size"); }),
         "an outcome without its size"},
        {"cloud-logs.json", "cut in half", logs.substr(0, logs.size() / 2), ""},
        {"cloud-logs.json", "a field twice",
         testing::with_a_key_twice(logs, "\"upload_log\": true", "\"upload_log\": false, \"upload_log\": true"),
         "duplicate field `upload_log`"},
        {"cloud-logs.json", "a log without its batch", without(logs, [](auto& t) { t[0].erase("batch"); }),
         "a log without its batch"},
        {"cloud-logs.json", "a row without its key", without(logs, [](auto& t) { t[0]["rows"][0].erase("key"); }),
         "an outcome without its key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", " + c.damage);
        // A new folder for each case: no other kept file exists in it, so the single set-aside
        // entry expected below belongs to this case.
        testing::TempDir dir;
        testing::write_file(dir / c.file, c.text);
        // Takes the first backup name, so the damaged file has to go to the next one: uploads.json
        // becomes uploads.json.bak.2.
        testing::write_file(dir / (std::string(c.file) + ".bak"), "an earlier copy");
        // Must be in place before the start, which is when the line counted below is logged.
        testing::LogCapture log("reelwarden::cloud::upload");
        const Restored restored = start(dir.path());
        EXPECT_EQ(restored.records, 0u);
        const auto kept_as = dir / (std::string(c.file) + ".bak.2");
        EXPECT_EQ(testing::read_file(kept_as), c.text);
        EXPECT_EQ(testing::read_file(dir / (std::string(c.file) + ".bak")), "an earlier copy");
        const std::vector<SetAside> set_aside = restored.queue->set_aside_files();
        // Stops the test here on another count, since the lines below index the first entry.
        ASSERT_EQ(set_aside.size(), 1u);
        EXPECT_EQ(set_aside[0].file, dir / c.file);
        EXPECT_EQ(set_aside[0].kept_as, kept_as);
        EXPECT_TRUE(set_aside[0].reason.starts_with(c.reason)) << set_aside[0].reason;
        const std::string notice = set_aside_notice(set_aside[0]);
        EXPECT_NE(notice.find((dir / c.file).string() + " ("), std::string::npos) << notice;
        EXPECT_TRUE(notice.ends_with("The file was kept as " + kept_as.string() + ".")) << notice;
        EXPECT_EQ(
            std::ranges::count_if(
                log.lines(), [&](const std::string& line) { return line.ends_with("kept it as " + kept_as.string()); }),
            1);

        // The next change of the queue writes its files anew beside the copy.
        restored.queue->enqueue({Job{.account = "a", .path = "/card/c.JPG", .key = "d/c.JPG", .size = 1, .batch = 2}});
        restored.queue->cancel_jobs(std::nullopt);
        // Read again after the writes: a save that reused the name of the copy would show here.
        EXPECT_EQ(testing::read_file(kept_as), c.text);
    }
}

}  // namespace
}  // namespace reelwarden::cloud
