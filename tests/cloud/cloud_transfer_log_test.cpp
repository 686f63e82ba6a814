/*
 * Tests the CSV logs that record what became of each ingest's uploads, with one pending log per
 * account and batch. write_cloud_transfer_logs is called again and again: it leaves logs with
 * waiting jobs alone, asks for a name where the log is to be uploaded too, and writes once
 * naming_done has supplied it. free_log_names finds such names by looking in the local folder and
 * in the bucket. A batch is reported as finished when its last log has left the pending list. Some
 * tests settle jobs by hand; others run an upload thread against a local S3 server.
 */
#include "cloud/cloud_transfer_log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/utf8_path.h"
#include "cloud/object_key.h"
#include "cloud/sigv4.h"
#include "cloud/upload_thread.h"
#include "platform/file_ops.h"
#include "support/command_output.h"
#include "support/local_s3.h"
#include "support/log_capture.h"
#include "support/test_support.h"
#include "support/upload_fixture.h"

namespace reelwarden::cloud {
namespace {

// The rows of a CSV file as Python's csv module reads them.
std::vector<std::vector<std::string>> read_csv(const std::filesystem::path& file) {
    // Reading the file with another CSV implementation checks the quoting independently. The empty
    // newline argument leaves line breaks to the csv module. The path stands in single quotes, so
    // it must not contain one.
    const std::string out = testing::capture_output(
        "python3 -c 'import csv, json, sys; print(json.dumps(list(csv.reader(open(sys.argv[1], newline=\"\")))))' '" +
        file.string() + "'");
    return nlohmann::json::parse(out).get<std::vector<std::vector<std::string>>>();
}

// Output and failure are both dropped, so callers must check the effect themselves, as by
// comparing a fetched file.
void capture_output_of_aws(const testing::LocalS3Server& server, const std::string& arguments) {
    static_cast<void>(testing::capture_output(server.aws(arguments) + " >/dev/null 2>&1"));
}

// Holds a queue with a file of its own in a temporary folder, and one batch number. The zone is
// set to UTC because the log's name and its modified column are written in local time.
struct LogQueue {
    testing::TimeZone zone{"UTC"};
    testing::TempDir dir;
    std::shared_ptr<cloud::UploadQueue> queue;
    std::uint64_t batch = 0;

    explicit LogQueue(std::vector<settings::CloudAccount> accounts) {
        queue = std::make_shared<cloud::UploadQueue>(
            dir / "uploads.json", std::move(accounts),
            [](const std::string&) -> std::expected<std::string, std::string> { return "secret"; },
            cloud::RestoredQueue{});
        batch = queue->new_batch();
    }
    // The queue gives each job an id of its own when it is added, and finish_attempt needs a job
    // that carries it. The account is compared as well as the path, because one file can be queued
    // for two accounts. A job that isn't queued comes back unchanged.
    cloud::Job queued(const cloud::Job& job) const {
        for (const auto& row : queue->snapshot_all().rows)
            if (row.path == job.path && row.account == job.account) {
                cloud::Job copy = job;
                copy.id = row.id;
                return copy;
            }
        return job;
    }
};

constexpr std::time_t tick = 1'741'947'302;  // 2025-03-14 10:15:02 UTC

// The local S3 server and its account, labelled Local; skipped without the server or the aws command line.
class CloudTransferLogInABucket : public ::testing::Test {
protected:
    void SetUp() override {
        // A missing program skips the tests, but a server that is installed and doesn't run fails
        // them.
        if (!testing::LocalS3Server::program())
            GTEST_SKIP() << "s3rver is not installed (scripts/install-deps puts it in the build folder)";
        ASSERT_TRUE(server.running());
        if (!testing::have_program("aws")) GTEST_SKIP() << "the aws command line is not installed";
        account = testing::test_account(server.endpoint(), "S3RVER");
        // The label appears in the log's file name, so the names expected below depend on it.
        account.label = "Local";
    }
    testing::LocalS3Server server;
    settings::CloudAccount account;
};

TEST(CloudTransferLog, NamesKeysAndColumnsPerAccountPath) {
    struct Case {
        const char* why;
        settings::CloudAccount account;
        std::string key;
        const char* name;
        const char* destination;
        const char* path;
        const char* log_key;
    };
    // Slashes of the account path become underscores in the file name but stay in the destination
    // column. The path column has the account's path taken off the key:
    // footage/2025/A001/C0001.MP4 is listed as A001/C0001.MP4. A label, trimmed of its spaces,
    // replaces bucket and path in the name but not in the destination.
    const std::vector<Case> cases{
        {"path with slashes",
         {.id = "a", .bucket = "media", .path = "/footage/2025/", .connected = true},
         "footage/2025/A001/C0001.MP4",
         "2025-03-14_101502 A001 to media _ _footage_2025_.csv",
         "media / /footage/2025/",
         "A001/C0001.MP4",
         "footage/2025/Transfer logs/"},
        {"no path",
         {.id = "a", .bucket = "media", .connected = true},
         "A001/C0001.MP4",
         "2025-03-14_101502 A001 to media.csv",
         "media",
         "A001/C0001.MP4",
         "Transfer logs/"},
        {"labelled",
         {.id = "a", .label = " Studio archive ", .bucket = "b1", .path = "p", .connected = true},
         "p/A001/C0001.MP4",
         "2025-03-14_101502 A001 to Studio archive.csv",
         "b1 / p",
         "A001/C0001.MP4",
         "p/Transfer logs/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        LogQueue q({c.account});
        // The comma and the quotes in the name make the source column need CSV quoting.
        const std::filesystem::path source = q.dir / "card/C0001, \"take 2\".MP4";
        testing::write_file(source, "x");
        cloud::Job job{.account = "a",
                       .path = source,
                       .key = c.key,
                       .size = 1234,
                       .mtime_ms = 1'741'947'302'500,
                       .xxh64 = std::string("00000000000000aa"),
                       .batch = q.batch};
        // The job has to be queued before it can be settled, since the id comes from the queue.
        q.queue->enqueue({job});
        q.queue->finish_attempt(q.queued(job), cloud::UploadOutcome::Kind::Uploaded);
        std::vector<PendingCloudLog> pending{{c.account, "A001", {job}, q.dir / "logs", q.batch, true}};
        const auto name = cloud_log_file_name(tick, "A001", c.account);
        EXPECT_EQ(name, c.name);
        // Its name is looked up in the bucket first: the tick asks for it and writes nothing yet.
        const LogTick asked = write_cloud_transfer_logs(pending, *q.queue, tick);
        EXPECT_EQ(asked, (LogTick{{}, {{q.batch, c.account, q.dir / "logs", name}}}));
        EXPECT_FALSE(std::filesystem::exists(q.dir / "logs"));
        EXPECT_EQ(write_cloud_transfer_logs(pending, *q.queue, tick), asked) << "asked again until named";
        // Hands the name to the pending log that asked for it; the next tick can then write the
        // file.
        naming_done(pending, asked.to_name, {name});
        // The tick is four seconds later, but the file keeps the name settled from the first tick.
        EXPECT_EQ(write_cloud_transfer_logs(pending, *q.queue, tick + 4), (LogTick{{q.batch}, {}}));
        EXPECT_TRUE(pending.empty());
        const auto file = q.dir / "logs" / name;
        ASSERT_TRUE(std::filesystem::exists(file));
        const auto rows = read_csv(file);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0],
                  (std::vector<std::string>{"destination", "path", "size", "modified", "xxh64", "result", "source"}));
        EXPECT_EQ(rows[1], (std::vector<std::string>{c.destination, c.path, "1234", "2025-03-14 10:15:02",
                                                     "00000000000000aa", "uploaded", source.string()}));
        // The media file's row is gone after its upload, so the one row left is the log itself,
        // queued for upload once written.
        const auto upload = q.queue->snapshot_all().rows;
        ASSERT_EQ(upload.size(), 1u);
        EXPECT_EQ(upload[0].path, file);
        // The log's own upload counts under batch 0, not under the ingest's batch, so it doesn't
        // hold that batch open.
        EXPECT_EQ(q.queue->batch_summary(0, "a").pending, 1u);
        EXPECT_EQ(cloud_log_key(c.account, name), std::string(c.log_key) + name);
    }
}

// A log waits while its batch has a job waiting for a connection; once that job has failed, the next tick
// writes it with the failure, and keeps it while the failed job is queued: a retry that settles writes its
// next version over the first, under its name, saying how the file went up. The staging folder may go once no log of the batch is left. A
// run without a log folder writes nothing but still frees its batch.
TEST(CloudTransferLog, KeptWhileAJobWaits) {
    settings::CloudAccount account{.id = "a", .label = "B2", .bucket = "bkt", .connected = true};
    settings::CloudAccount second{.id = "b", .label = "S3", .bucket = "bkt", .connected = true};
    LogQueue q({account, second});
    cloud::Job first{.account = "a", .path = "/card/A.MP4", .key = "A.MP4", .size = 5, .batch = q.batch};
    cloud::Job other{.account = "b", .path = "/card/A.MP4", .key = "A.MP4", .size = 5, .batch = q.batch};
    // This job is listed in the log but never queued, which gives the row that says not uploaded.
    cloud::Job never{.account = "a", .path = "/card/B.MP4", .key = "B.MP4", .size = 5, .batch = q.batch};
    q.queue->enqueue({first, other});
    // The first log is kept locally and not uploaded, so it needs no name from the bucket. The
    // second has no folder and is there to hold the batch.
    std::vector<PendingCloudLog> pending{{account, "CARD", {first, never}, q.dir / "logs", q.batch, false},
                                         {second, "CARD", {other}, std::nullopt, q.batch, true}};
    EXPECT_EQ(write_cloud_transfer_logs(pending, *q.queue, tick), LogTick{});
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(q.dir / "logs"));

    // A permanent failure settles the first account's job for the log, though its row stays in the
    // queue for a retry.
    q.queue->finish_attempt(q.queued(first), std::unexpected(cloud::UploadFailure::permanent("403 Forbidden")));
    EXPECT_EQ(write_cloud_transfer_logs(pending, *q.queue, tick), LogTick{});  // the other account's log still waits
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[1].account.id, "b");
    const auto rows = read_csv(q.dir / "logs/2025-03-14_101502 CARD to B2.csv");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][5], "failed: 403 Forbidden");
    EXPECT_EQ(rows[2][5], "not uploaded");
    // The job was given no modification time, and zero is written as the start of 1970.
    EXPECT_EQ(rows[2][3], "1970-01-01 00:00:00");
    EXPECT_EQ(q.queue->snapshot_all().rows.size(), 2u);  // no upload of the log without upload_log

    // This settles the second account's log, which leaves the list unwritten. The batch is still
    // not reported, because the first log remains.
    q.queue->finish_attempt(q.queued(other), cloud::UploadOutcome::Kind::Uploaded);
    EXPECT_EQ(write_cloud_transfer_logs(pending, *q.queue, tick + 2), LogTick{}) << "the failed job is still queued";
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].account.id, "a");
    EXPECT_EQ(q.queue->snapshot_all().rows.size(), 1u);  // nothing written, so nothing uploaded
    EXPECT_EQ(write_cloud_transfer_logs(pending, *q.queue, tick + 4), LogTick{});
    // Had the log been written again under the current time, tick + 4, its name would end in
    // 101506.
    EXPECT_FALSE(std::filesystem::exists(q.dir / "logs/2025-03-14_101506 CARD to B2.csv")) << "nothing changed";

    q.queue->retry_failed();
    // A retried job is waiting again, so the log already written is left as it is until the new
    // attempt settles.
    EXPECT_EQ(write_cloud_transfer_logs(pending, *q.queue, tick + 6), LogTick{}) << "waits while it is retried";
    q.queue->finish_attempt(q.queued(first), cloud::UploadOutcome::Kind::Uploaded);
    EXPECT_EQ(write_cloud_transfer_logs(pending, *q.queue, tick + 8), (LogTick{{q.batch}, {}}));
    EXPECT_TRUE(pending.empty());
    // The name is still that of the first version, and the folder holds this one file, so the new
    // rows replaced the old ones.
    const auto next = read_csv(q.dir / "logs/2025-03-14_101502 CARD to B2.csv");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(q.dir / "logs"), {}), 1);
    ASSERT_EQ(next.size(), 3u);
    EXPECT_EQ(next[1][5], "uploaded");
    EXPECT_EQ(next[2][5], "not uploaded");
}

// Two ingests of cards of one name (every camera of a make names its cards alike), held until the bucket is
// reached and then settling in one tick: each log keeps a file of its own, locally and in the bucket, and
// lists its own ingest's files alone.
TEST_F(CloudTransferLogInABucket, TwoCardsOfOneNameSettlingInOneTickKeepTheirOwnLogs) {
    LogQueue q({account});
    const std::uint64_t second_batch = q.queue->new_batch();
    std::vector<PendingCloudLog> pending;
    // Both logs get the same card name and account, so they differ in batch and file alone.
    for (const auto& [batch, name] : {std::pair{q.batch, "IMG_1001.JPG"}, std::pair{second_batch, "IMG_2001.JPG"}}) {
        testing::write_file(q.dir / "primary" / name, testing::varied_bytes(3000, batch));
        cloud::Job job = testing::job_for(q.dir / "primary" / name, name);
        job.batch = batch;
        q.queue->enqueue({job});
        pending.push_back({account, "EOS_DIGITAL", {job}, q.dir / "logs", batch, true});
    }
    // Started after both jobs are queued, so that both are settled before the first tick looks at
    // them.
    const cloud::UploadThread thread(q.queue);
    ASSERT_TRUE(testing::wait_until([&] { return q.queue->snapshot_all().rows.empty(); }));

    const std::string first_name = "2025-03-14_101502 EOS_DIGITAL to Local.csv";
    const std::string second_name = "2025-03-14_101502 EOS_DIGITAL to Local (2).csv";
    const LogTick asked = write_cloud_transfer_logs(pending, *q.queue, tick);
    ASSERT_EQ(asked.to_name.size(), 2u);
    // Neither log exists yet, in the folder or in the bucket, so the (2) comes from the names
    // already handed out within this one call.
    const auto names = free_log_names(*q.queue, asked.to_name);
    EXPECT_EQ(names, (std::vector{first_name, second_name}));
    naming_done(pending, asked.to_name, names);
    EXPECT_EQ(write_cloud_transfer_logs(pending, *q.queue, tick + 2), (LogTick{{q.batch, second_batch}, {}}));
    for (const auto& [name, listed] : {std::pair{first_name, "IMG_1001.JPG"}, std::pair{second_name, "IMG_2001.JPG"}}) {
        SCOPED_TRACE(name);
        const auto rows = read_csv(q.dir / "logs" / name);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1][1], listed);
        EXPECT_EQ(rows[1][5], "uploaded");
    }
    // The logs went into the queue when they were written; an empty queue now means that their
    // uploads are over.
    ASSERT_TRUE(testing::wait_until([&] { return q.queue->snapshot_all().rows.empty(); }));
    for (const std::string& name : {first_name, second_name}) {
        const auto local = q.dir / "logs" / name;
        const auto fetched = q.dir / "fetched.csv";
        // The word ok is printed only if the download succeeded, so a missing object shows as an
        // empty string.
        const std::string get = testing::capture_output(
            server.aws("s3api get-object --bucket bkt --key 'Transfer logs/" + name + "' '" + fetched.string() +
                       "' >/dev/null 2>&1 && echo ok"));
        EXPECT_EQ(get, "ok\n") << name << " is in the bucket";
        EXPECT_EQ(testing::read_file(fetched), testing::read_file(local)) << name;
    }
    const auto snapshot = q.queue->snapshot_all();
    // Two logs under one key would have had one upload replace the other, which would leave a
    // cancelled entry.
    EXPECT_TRUE(snapshot.cancelled.empty()) << "no log's upload gave way to another's";
}

// A new log's name must be free in the bucket too: another computer's log of the same account path, card and
// second is there (recording the same local path, as two computers set up alike do), and is kept; the log
// takes the next name free in its folder and in the bucket, the same there and here. Where the bucket
// cannot be asked (the account switched off, no answer), the name free in the folder.
TEST_F(CloudTransferLogInABucket, ANewLogTakesANameFreeInTheBucketToo) {
    // Both are copies of the working account: one is switched off, the other points to a local
    // port where no server is expected to answer.
    settings::CloudAccount off = account, unreachable = account;
    off.id = "off";
    off.connected = false;
    unreachable.id = "far";
    unreachable.endpoint = "http://127.0.0.1:1";
    LogQueue q({account, off, unreachable});
    const std::string name = cloud_log_file_name(tick, "EOS_DIGITAL", account);
    const auto logs = q.dir / "logs";
    const auto numbered = [&](int n) {
        return base::utf8_path(platform::numbered_name(base::path_from_utf8(name), n));
    };
    testing::write_file(q.dir / "other.csv", "another computer's log");
    // The object carries the very local path that this computer's log would have. A check that
    // took a matching path for its own earlier upload would therefore wrongly reuse the name.
    capture_output_of_aws(server, "s3api put-object --bucket bkt --key 'Transfer logs/" + name + "' --body '" +
                                      (q.dir / "other.csv").string() + "' --metadata 'path=" +
                                      sigv4_uri_encode(percent_escaped_name(base::utf8_path(logs / name)), true) + "'");
    testing::write_file(logs / numbered(2), "an earlier log here");

    testing::write_file(q.dir / "elsewhere" / name, "");
    const std::vector<LogToName> asked{{q.batch, account, logs, name},
                                       {q.batch + 1, account, logs, name},
                                       {q.batch, off, q.dir / "elsewhere", name},
                                       {q.batch, unreachable, q.dir / "elsewhere", name}};
    testing::LogCapture said("reelwarden::ingest::trail");
    // The first name is in the bucket and (2) is in the folder, so the first request gets (3) and
    // the second (4). In the other folder the plain name is taken, so the account that is off gets
    // (2). The unreachable one then gets (3), because (2) has just been handed out.
    EXPECT_EQ(free_log_names(*q.queue, asked), (std::vector{numbered(3), numbered(4), numbered(2), numbered(3)}));
    ASSERT_EQ(said.lines().size(), 1u) << "the account switched off is not asked";
    EXPECT_NE(said.lines()[0].find("cannot ask the bucket whether it holds a log named " + numbered(3) +
                                   ": no answer from 127.0.0.1:1"),
              std::string::npos)
        << said.lines()[0];

    // Written and uploaded under it, the other log kept.
    testing::write_file(q.dir / "IMG_1001.JPG", testing::varied_bytes(3000, 1));
    cloud::Job job = testing::job_for(q.dir / "IMG_1001.JPG", "IMG_1001.JPG");
    job.batch = q.batch;
    q.queue->enqueue({job});
    const cloud::UploadThread thread(q.queue);
    ASSERT_TRUE(testing::wait_until([&] { return q.queue->snapshot_all().rows.empty(); }));
    std::vector<PendingCloudLog> pending{{account, "EOS_DIGITAL", {job}, logs, q.batch, true}};
    const LogTick first = write_cloud_transfer_logs(pending, *q.queue, tick);
    // The answer is (3) again, since names handed out by the earlier call were not used and left
    // nothing in the folder or the bucket.
    naming_done(pending, first.to_name, free_log_names(*q.queue, first.to_name));
    EXPECT_EQ(write_cloud_transfer_logs(pending, *q.queue, tick + 2), (LogTick{{q.batch}, {}}));
    ASSERT_TRUE(std::filesystem::exists(logs / numbered(3)));
    ASSERT_TRUE(testing::wait_until([&] { return q.queue->snapshot_all().rows.empty(); }));
    EXPECT_TRUE(q.queue->snapshot_all().rows.empty()) << "the log went up";
    const auto fetched = q.dir / "fetched.csv";
    // The plain name must still hold the other computer's text, and (3) must hold the log written
    // here.
    for (const auto& [key, local] :
         {std::pair{name, q.dir / "other.csv"}, std::pair{numbered(3), logs / numbered(3)}}) {
        SCOPED_TRACE(key);
        // A failed download is not reported, so the last round's file has to go first or it could
        // be compared by mistake.
        std::filesystem::remove(fetched);
        capture_output_of_aws(
            server, "s3api get-object --bucket bkt --key 'Transfer logs/" + key + "' '" + fetched.string() + "'");
        EXPECT_EQ(testing::read_file(fetched), testing::read_file(local));
    }
}

TEST(CloudTransferLog, UnwritableFolderDropsTheLog) {
    settings::CloudAccount account{.id = "a", .bucket = "bkt", .connected = true};
    LogQueue q({account});
    // A plain file has the folder's name, so the folder can't be created, whatever rights the test
    // runs with.
    testing::write_file(q.dir / "logs", "a file where the folder should be");
    // A log without jobs has nothing to wait for and asks for its name on the first tick.
    std::vector<PendingCloudLog> pending{{account, "CARD", {}, q.dir / "logs", q.batch, true}};
    const LogTick asked = write_cloud_transfer_logs(pending, *q.queue, tick);
    naming_done(pending, asked.to_name, {cloud_log_file_name(tick, "CARD", account)});
    // The failed write still frees the batch and removes the log from the list. It isn't tried
    // again, and no upload is queued for a file that doesn't exist.
    EXPECT_EQ(write_cloud_transfer_logs(pending, *q.queue, tick), (LogTick{{q.batch}, {}}));
    EXPECT_TRUE(pending.empty());
    EXPECT_TRUE(q.queue->snapshot_all().rows.empty());
}

}  // namespace
}  // namespace reelwarden::cloud
