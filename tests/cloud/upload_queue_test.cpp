#include "cloud/upload_queue.h"
#include "cloud/outcome_file.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "support/test_support.h"

namespace reelwarden::cloud {
namespace {

settings::CloudAccount account(std::string id, bool connected = true) {
    settings::CloudAccount a;
    a.id = std::move(id);
    a.provider = settings::CloudProvider::S3Compatible;
    a.endpoint = "http://127.0.0.1:1";
    a.bucket = "bkt";
    a.key_id = "K";
    a.connected = connected;
    return a;
}

Job job(std::string key, std::uint64_t size = 10, std::string path = "/media/a.mov") {
    Job j;
    j.account = "acc";
    j.path = std::move(path);
    j.key = std::move(key);
    j.size = size;
    j.mtime_ms = 1000;
    return j;
}

struct QueueFixture {
    testing::TempDir dir;
    std::filesystem::path file = dir / "uploads.json";
    int secret_reads = 0;
    std::shared_ptr<UploadQueue> queue;

    explicit QueueFixture(RestoredQueue restored = {}) {
        queue = std::make_shared<UploadQueue>(
            file, std::vector{account("acc"), account("off", false)},
            [this](const std::string& id) -> std::expected<std::string, std::string> {
                ++secret_reads;
                if (id == "nokey") return std::unexpected(std::string("No key saved: Edit… to enter it"));
                return "secret-" + id;
            },
            std::move(restored));
    }
    std::vector<Job> saved() const { return *parse_jobs(testing::read_file(file)); }
    std::vector<std::uint64_t> ids() const {
        std::vector<std::uint64_t> out;
        for (const JobRow& row : queue->snapshot_all().rows) out.push_back(row.id);
        return out;
    }
};

TEST(UploadQueue, EnqueueNumbersJobsAndSaves) {
    QueueFixture f;
    f.queue->enqueue({});
    EXPECT_FALSE(std::filesystem::exists(f.file));
    f.queue->enqueue({job("a"), job("b")});
    EXPECT_EQ(f.ids(), (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(f.saved().size(), 2u);
}

TEST(UploadQueue, SameFileFoldsIntoTheRestoredJob) {
    Job restored = job("a", 10, "C:\\media\\a.mov");
    restored.id = 3;
    restored.held = true;
    restored.batch = 1;
    Job other = job("z");
    other.id = 7;
    other.held = true;
    QueueFixture f(RestoredQueue{{restored, other}, 8, 2, true});
    Job again = job("a", 10, "C:/media/a.mov");
    again.batch = 5;
    again.keep_existing = true;
    f.queue->enqueue({again});
    const auto snapshot = f.queue->snapshot_all();
    ASSERT_EQ(snapshot.rows.size(), 2u);
    EXPECT_EQ(snapshot.rows[0].id, 3u);
    EXPECT_FALSE(snapshot.rows[0].held);
    EXPECT_TRUE(snapshot.rows[1].held);
    EXPECT_EQ(f.saved()[0].batch, 5u);
    EXPECT_TRUE(f.saved()[0].keep_existing);
    f.queue->enqueue({job("new")});
    EXPECT_EQ(f.ids(), (std::vector<std::uint64_t>{3, 7, 8}));
}

// The jobs a start makes for the uploads the last run left unqueued wait for Resume with the ones it restored,
// also when one folds into a restored job.
TEST(UploadQueue, HeldJobsQueuedWaitForResume) {
    Job restored = job("a");
    restored.id = 3;
    restored.held = true;
    QueueFixture f(RestoredQueue{{restored}, 4, 2, true});
    Job made = job("b", 10, "/media/b.mov");
    made.held = true;
    Job again = job("a");
    again.held = true;
    f.queue->enqueue({made, again});
    auto rows = f.queue->snapshot_all().rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].held && rows[1].held);
    f.queue->resume();
    rows = f.queue->snapshot_all().rows;
    EXPECT_FALSE(rows[0].held || rows[1].held);
}

// A job for the same account and key but another file replaces the queued one; an open multipart
// upload of the replaced job is scheduled for abort so the provider does not keep it.
TEST(UploadQueue, ReplacingAJobSchedulesTheAbortOfItsUpload) {
    QueueFixture f;
    f.queue->enqueue({job("a", 10)});
    Job progress = f.saved()[0];
    progress.upload_id = "up-1";
    progress.parts = {{1, "\"e\""}};
    f.queue->record_progress(progress);
    f.queue->enqueue({job("a", 20), job("b"), job("b", 30)});
    EXPECT_EQ(f.ids(), (std::vector<std::uint64_t>{2, 4}));
    const auto aborts = f.queue->due_aborts();
    ASSERT_EQ(aborts.size(), 1u);
    EXPECT_EQ(aborts[0].upload_id, "up-1");
    EXPECT_EQ(parse_queue(testing::read_file(f.file))->aborts, (std::vector{StoredAbort{aborts[0], false}}))
        << "kept in the file until it is confirmed, as no cancel of the user's";
    f.queue->settle_abort(aborts[0], {AbortOutcome::Kind::Settled, {}});
    EXPECT_TRUE(f.queue->due_aborts().empty());
    EXPECT_TRUE(parse_queue(testing::read_file(f.file))->aborts.empty());
}

// Another local file under a queued key is refused, never joined with the queued one: the bucket would
// keep one of the two. It is queued failed, saying which file holds the key, in the log and as its batch's
// failed outcome, so the batch does not read as uploaded and a retry can try it; the queued job stays as it
// was. The same path with another size, or the same bytes at another path, still replaces.
TEST(UploadQueue, AFileForAKeyAnotherFileIsQueuedUnderIsRefused) {
    QueueFixture f;
    const std::uint64_t batch = f.queue->new_batch();
    auto in_batch = [&](std::string path, std::optional<std::string> checksum = std::nullopt) {
        Job j = job("DCIM/IMG%E9.JPG", 10, std::move(path));
        j.batch = batch;
        j.xxh64 = std::move(checksum);
        return j;
    };
    f.queue->enqueue({in_batch("/m/IMG%E9.JPG", "00000000000000aa")});
    Job progress = f.saved()[0];
    progress.upload_id = "up-1";
    f.queue->record_progress(progress);
    testing::LogCapture log("reelwarden::cloud::upload");
    f.queue->enqueue({in_batch("/m/IMG\xe9.JPG", "00000000000000bb"), in_batch("/n/IMG%E9.JPG")});
    EXPECT_EQ(f.ids(), (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(f.saved()[0].upload_id, "up-1");
    EXPECT_FALSE(f.saved()[0].error);
    EXPECT_TRUE(f.queue->due_aborts().empty());
    const std::string message = "another file, /m/IMG%E9.JPG, is queued under this name in the bucket";
    EXPECT_EQ(f.saved()[1].error, message);
    EXPECT_EQ(f.saved()[2].error, message);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"warning: /m/IMG\\xE9.JPG is not uploaded as DCIM/IMG%E9.JPG: " + message,
                                        "warning: /n/IMG%E9.JPG is not uploaded as DCIM/IMG%E9.JPG: " + message}));
    const auto rows = f.queue->batch_rows(batch);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].path, "/m/IMG\xe9.JPG");
    EXPECT_EQ(rows[0].outcome, (UploadOutcome{UploadOutcome::Kind::Failed, message}));

    f.queue->finish_attempt(f.saved()[0], UploadOutcome::Kind::Uploaded);
    const BatchSummary summary = f.queue->batch_summary(batch, "acc");
    EXPECT_EQ(summary.done, 1u);
    EXPECT_EQ(summary.failed, 2u);
    EXPECT_EQ(summary.pending, 0u);
    EXPECT_EQ(f.queue->batch_rows(batch).size(), 3u) << "each file keeps its own outcome";

    struct Case {
        const char* name;
        Job queued, next;
    };
    const Case replacing[] = {
        {"same path, other size", in_batch("/m/a.JPG"), job("DCIM/IMG%E9.JPG", 20, "/m/a.JPG")},
        {"same bytes elsewhere", in_batch("/m/a.JPG", "00000000000000cc"), in_batch("/n/a.JPG", "00000000000000CC")},
    };
    for (const Case& c : replacing) {
        SCOPED_TRACE(c.name);
        QueueFixture g;
        g.queue->enqueue({c.queued});
        g.queue->enqueue({c.next});
        ASSERT_EQ(g.saved().size(), 1u);
        EXPECT_EQ(g.saved()[0].id, 2u);
        EXPECT_EQ(g.saved()[0].path, c.next.path);
    }
}

// Every cancelled job with an open upload, the running one too, leaves a pending abort in the file in the
// same save that removes the job, so nothing is lost between the cancel and the abort.
TEST(UploadQueue, CancelRecordsOutcomesAndKeepsEveryOpenUploadToAbort) {
    QueueFixture f;
    const std::uint64_t batch = f.queue->new_batch();
    Job a = job("a"), b = job("b"), c = job("c");
    for (Job* j : {&a, &b, &c}) j->batch = batch;
    f.queue->enqueue({a, b, c});
    for (const std::uint64_t id : {1, 2}) {
        Job progress = f.saved()[id - 1];
        progress.upload_id = "up-" + std::to_string(id);
        f.queue->record_progress(progress);
    }
    f.queue->cancel_jobs(99);
    EXPECT_EQ(f.ids().size(), 3u);
    f.queue->set_running(1);
    f.queue->cancel_jobs(std::nullopt);
    EXPECT_EQ(f.ids(), std::vector<std::uint64_t>{1}) << "the running job is shown until its attempt ends";
    EXPECT_EQ(f.queue->batch_summary(batch, "acc").pending, 1u);
    EXPECT_EQ(f.queue->batch_rows(batch).size(), 2u) << "the running job has no outcome yet";
    const auto stored = parse_queue(testing::read_file(f.file));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->jobs.empty());
    ASSERT_EQ(stored->aborts.size(), 2u);
    EXPECT_EQ(stored->aborts[0].job.upload_id, "up-2");
    EXPECT_EQ(stored->aborts[1].job.upload_id, "up-1") << "a quit before the attempt ends still aborts it";
    EXPECT_TRUE(stored->aborts[0].cancelled && stored->aborts[1].cancelled) << "a restart knows they were cancelled";
    // Its attempt goes on to a new upload before it sees the cancel: that one is kept to abort.
    Job running = stored->aborts[1].job;
    running.upload_id = "up-1b";
    f.queue->record_progress(running);
    EXPECT_EQ(parse_queue(testing::read_file(f.file))->aborts.at(1).job.upload_id, "up-1b");
    // The running job's run ends as removed and keeps its upload id: one abort for it still.
    f.queue->finish_attempt(running, std::unexpected(UploadFailure::removed()));
    EXPECT_TRUE(f.ids().empty());
    EXPECT_EQ(f.queue->due_aborts(), (std::vector{stored->aborts[0].job, running}));
    const auto rows = f.queue->batch_rows(batch);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(
        std::ranges::all_of(rows, [](const BatchRow& r) { return r.outcome.kind == UploadOutcome::Kind::Cancelled; }));
    EXPECT_EQ(f.queue->batch_summary(batch, "acc").cancelled, 3u);
    EXPECT_EQ(f.queue->job_state(1), UploadFailure::removed());
}

// A cancelled job whose PUT or completion went out may be in the bucket, whatever its attempt saw: the one
// running when the program ends (the file holds it so from the cancel on, for a crash), and one queued whose
// completion went out before (a restored job). Neither gets a row or an abort until the bucket is asked;
// until then the batch counts them as uploading, so that its cloud transfer log waits. One whose request
// did not go out is cancelled at once, and its upload aborted.
TEST(UploadQueue, ACancelledJobWhoseRequestWentOutWaitsForTheBucket) {
    QueueFixture f;
    const std::uint64_t batch = f.queue->new_batch();
    Job put = job("put", 10, "/m/put.jpg"), clip = job("clip", 10, "/m/clip.mov"), parts = job("parts", 10, "/m/p.mov");
    for (Job* j : {&put, &clip, &parts}) j->batch = batch;
    f.queue->enqueue({put, clip, parts});
    std::vector<Job> queued = f.saved();
    queued[1].upload_id = "up-clip";
    queued[1].sent = true;
    queued[2].upload_id = "up-parts";
    for (const Job& progress : queued) f.queue->record_progress(progress);

    // The PUT goes out, Cancel all lands, and the program ends before the answer.
    const auto running = f.queue->wait_for_job();
    ASSERT_TRUE(running && running->key == "put");
    Job attempt = *running;
    attempt.sent = true;
    f.queue->record_progress(attempt);
    f.queue->cancel_jobs(std::nullopt);
    ASSERT_EQ(f.queue->batch_rows(batch).size(), 1u);
    EXPECT_EQ(f.queue->batch_rows(batch)[0].key, "parts") << "only the file whose request did not go out";
    const std::vector<StoredAbort> records{{queued[1], true, true}, {queued[2], true, false}, {attempt, true, true}};
    EXPECT_EQ(parse_queue(testing::read_file(f.file))->aborts, records) << "a crash now leaves the two to the bucket";

    f.queue->stop();
    f.queue->finish_attempt(attempt, std::unexpected(UploadFailure::transient("no answer: the program is ending")));
    EXPECT_EQ(f.queue->batch_rows(batch).size(), 1u) << "no row for the PUT yet";
    EXPECT_EQ(f.queue->batch_summary(batch, "acc").pending, 2u) << "the two sent files still count as uploading";
    EXPECT_EQ(f.queue->due_look_ups(), (std::vector{queued[1], attempt}));
    EXPECT_EQ(f.queue->due_aborts(), std::vector{queued[2]});
    const auto snapshot = f.queue->snapshot_all();
    EXPECT_TRUE(snapshot.rows.empty());
    EXPECT_EQ(snapshot.cancelled.size(), 1u);
    EXPECT_TRUE(snapshot.refused_aborts.empty());
    EXPECT_EQ(parse_queue(testing::read_file(f.file))->aborts, records) << "the quit leaves the same";
    EXPECT_EQ(restore_queue_file(f.file).aborts, records);
}

// The bucket's word on a cancelled file settles it: its copy there makes it uploaded, with nothing to abort
// and nothing under Failed; its copy missing after its upload was aborted makes it cancelled. An abort the
// provider refused keeps the record, shown under Failed, and its retry looks at the bucket first, as its
// cloud transfer log follows it. A look-up that fails for a passing reason keeps the record, asked again
// after the wait for passing failures; one that fails for good is failed with its reason until a retry.
TEST(UploadQueue, TheBucketsWordSettlesACancelledFile) {
    const AbortOutcome refused{AbortOutcome::Kind::Unsupported, "the provider aborts no uploads"};
    struct Case {
        const char* name;
        std::optional<std::string> upload_id;
        CancelledLookUp look_up;
        std::optional<UploadOutcome> row;
        bool kept;  // the record stays, shown under Failed, its abort or look-up tried at the next retry
    };
    const Case cases[] = {
        {"stored", "up", {CancelledLookUp::Kind::Stored, {}}, UploadOutcome{UploadOutcome::Kind::Uploaded, {}}, false},
        {"not stored, upload aborted",
         "up",
         {CancelledLookUp::Kind::NotStored, {}},
         UploadOutcome{UploadOutcome::Kind::Cancelled, {}},
         false},
        {"not stored, abort refused",
         "up",
         {CancelledLookUp::Kind::NotStored, {}, refused},
         UploadOutcome{UploadOutcome::Kind::Cancelled, {}},
         true},
        {"not stored, one PUT",
         std::nullopt,
         {CancelledLookUp::Kind::NotStored, {}},
         UploadOutcome{UploadOutcome::Kind::Cancelled, {}},
         false},
        {"no answer", "up", {CancelledLookUp::Kind::Transient, "no answer from host"}, std::nullopt, false},
        {"refused",
         "up",
         {CancelledLookUp::Kind::Permanent, "No key saved: Edit… to enter it"},
         UploadOutcome{UploadOutcome::Kind::Failed,
                       "the bucket couldn't be asked whether it went up: No key saved: Edit… to enter it"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job sent = job("k", 10, "/m/k.mov");
        sent.id = 4;
        sent.batch = 2;
        sent.sent = true;
        sent.upload_id = c.upload_id;
        const StoredAbort record{sent, true, true};
        QueueFixture f(RestoredQueue{.next_id = 5, .next_batch = 3, .aborts = {record}});
        save_queue_file(f.file, {}, {record});  // as the start read it
        ASSERT_EQ(f.queue->due_look_ups(), std::vector{sent});
        ASSERT_EQ(f.queue->batch_summary(2, "acc").pending, 1u);
        f.queue->settle_cancelled(sent, c.look_up);

        const auto rows = f.queue->batch_rows(2);
        ASSERT_EQ(rows.size(), c.row ? 1u : 0u);
        if (c.row) {
            EXPECT_EQ(rows[0].outcome, *c.row);
        }
        const bool failed_look_up = c.look_up.kind == CancelledLookUp::Kind::Permanent;
        const bool refused_abort = c.kept && !failed_look_up;
        const BatchSummary summary = f.queue->batch_summary(2, "acc");
        EXPECT_EQ(summary.pending, c.row ? 0u : 1u) << "its cloud transfer log waits only for the bucket's word";
        EXPECT_EQ(summary.failed, failed_look_up ? 1u : 0u);
        EXPECT_EQ(summary.may_change, refused_abort ? 1u : 0u) << "its cloud transfer log follows its retry";
        EXPECT_TRUE(f.queue->due_aborts().empty()) << "no abort goes out without a look at the bucket first";
        EXPECT_TRUE(f.queue->due_look_ups().empty());
        const auto snapshot = f.queue->snapshot_all();
        EXPECT_EQ(snapshot.refused_aborts.size(), refused_abort ? 1u : 0u);
        const std::vector<LookUpRow> look_ups =
            c.row && !failed_look_up
                ? std::vector<LookUpRow>{}
                : std::vector<LookUpRow>{
                      {"acc", "/m/k.mov", 10, failed_look_up ? std::optional(c.look_up.answer) : std::nullopt, 4}};
        EXPECT_EQ(snapshot.look_ups, look_ups) << "shown until the bucket has answered, failed when it cannot";
        const bool uploaded = c.row && c.row->kind == UploadOutcome::Kind::Uploaded;
        const bool cancelled = c.row && c.row->kind == UploadOutcome::Kind::Cancelled;
        EXPECT_EQ(snapshot.finished.size(), uploaded ? 1u : 0u);
        EXPECT_EQ(snapshot.cancelled.size(), cancelled ? 1u : 0u);
        const auto stored = parse_queue(testing::read_file(f.file));
        ASSERT_TRUE(stored);
        if (refused_abort) {
            EXPECT_EQ(stored->aborts, (std::vector{StoredAbort{sent, true, false}})) << "kept until aborted";
        } else if (c.row && !failed_look_up) {
            EXPECT_TRUE(stored->aborts.empty());
        } else {
            EXPECT_EQ(stored->aborts, std::vector{record});
        }
        if (c.kept || !c.row) {
            f.queue->retry_failed();
            EXPECT_EQ(f.queue->due_look_ups(), std::vector{sent}) << "a retry asks the bucket again";
            const BatchSummary asking = f.queue->batch_summary(2, "acc");
            EXPECT_EQ(asking.pending + asking.failed + asking.cancelled, 1u) << "counted once while it is asked";
            EXPECT_TRUE(f.queue->due_aborts().empty());
        }
    }
}

// A cancelled row the bucket contradicts at a retry of its refused abort is written again, and the file is
// one of the uploaded ones; its batch's rows outlive later ingests meanwhile; a record of an account switched
// off is not looked up until it is switched on.
TEST(UploadQueue, ACancelledRowTheBucketContradictsIsWrittenAgain) {
    Job sent = job("k", 10, "/m/k.mov");
    sent.id = 4;
    sent.batch = 2;
    sent.sent = true;
    sent.upload_id = "up";
    QueueFixture f(RestoredQueue{.next_id = 5, .next_batch = 3, .aborts = {StoredAbort{sent, true, true}}});
    f.queue->settle_cancelled(
        sent, {CancelledLookUp::Kind::NotStored, {}, {AbortOutcome::Kind::Permanent, "AccessDenied (HTTP 403)"}});
    ASSERT_EQ(f.queue->batch_rows(2).at(0).outcome.kind, UploadOutcome::Kind::Cancelled);
    ASSERT_EQ(f.queue->snapshot_all().cancelled.size(), 1u);
    // Later ingests keep its rows, which its cloud transfer log is written again from.
    for (int ingest = 0; ingest < 5; ++ingest) f.queue->new_batch();
    ASSERT_EQ(f.queue->batch_rows(2).size(), 1u);

    f.queue->set_accounts({account("acc", false)});
    f.queue->retry_failed();
    EXPECT_TRUE(f.queue->due_look_ups().empty()) << "a switched-off account is not asked";
    f.queue->set_accounts({account("acc")});
    ASSERT_EQ(f.queue->due_look_ups(), std::vector{sent});
    f.queue->settle_cancelled(sent, {CancelledLookUp::Kind::Stored, {}});

    EXPECT_EQ(f.queue->batch_rows(2).at(0).outcome.kind, UploadOutcome::Kind::Uploaded);
    EXPECT_EQ(restore_outcomes(outcome_file_for(f.file)).outcomes.at(2).at(0).outcome.kind, UploadOutcome::Kind::Uploaded);
    const auto snapshot = f.queue->snapshot_all();
    EXPECT_TRUE(snapshot.refused_aborts.empty());
    EXPECT_TRUE(snapshot.cancelled.empty());
    EXPECT_EQ(snapshot.finished.size(), 1u);
    const BatchSummary summary = f.queue->batch_summary(2, "acc");
    EXPECT_EQ(summary.done, 1u);
    EXPECT_EQ(summary.cancelled + summary.failed + summary.may_change, 0u);
    EXPECT_EQ(testing::read_file(f.file), "[]");
}

// After a restart the ingest whose cancel the bucket still settles goes on: the files it uploaded or
// cancelled in the last session are in the lists beside the one it settles; another ingest's are not.
TEST(UploadQueue, TheIngestStillSettlingKeepsItsListsAcrossARestart) {
    testing::TempDir dir;
    Job clip = job("clip", 30, "/m/clip.mov");
    clip.id = 4;
    clip.batch = 2;
    clip.sent = true;
    const auto row = [](std::string name, UploadOutcome::Kind kind, std::uint64_t size) {
        return BatchRow{"acc", "/m/" + name, name, std::nullopt, {kind, {}}, size};
    };
    save_outcomes(outcome_file_for(dir / "uploads.json"),
                  {{1, {row("old.jpg", UploadOutcome::Kind::Cancelled, 1)}},
                   {2,
                    {row("a.jpg", UploadOutcome::Kind::Cancelled, 10), row("b.jpg", UploadOutcome::Kind::Cancelled, 20),
                     row("c.jpg", UploadOutcome::Kind::Uploaded, 40), row("d.jpg", UploadOutcome::Kind::Failed, 50)}}});
    UploadQueue queue(
        dir / "uploads.json", {account("acc")},
        [](const std::string&) -> std::expected<std::string, std::string> { return "s"; },
        RestoredQueue{.next_id = 5, .next_batch = 3, .aborts = {StoredAbort{clip, true, true}}});
    const QueueSnapshot snapshot = queue.snapshot_all();
    EXPECT_EQ(snapshot.cancelled, (std::vector<FinishedRow>{{"acc", "/m/a.jpg", 10, 2}, {"acc", "/m/b.jpg", 20, 2}}));
    EXPECT_EQ(snapshot.finished, (std::vector<FinishedRow>{{"acc", "/m/c.jpg", 40, 2}}));
    EXPECT_EQ(snapshot.look_ups.size(), 1u);
}

// The view of one batch and account: queued jobs by state, outcomes counted, a file queued again after
// its cancel shown live and not counted as cancelled.
TEST(UploadQueue, BatchSummaryCountsOneBatchAndAccount) {
    QueueFixture f;
    const std::uint64_t batch = f.queue->new_batch();
    auto in_batch = [&](std::string key, std::uint64_t size, std::string path, std::string account_id = "acc") {
        Job j = job(std::move(key), size, std::move(path));
        j.batch = batch;
        j.account = std::move(account_id);
        return j;
    };
    f.queue->enqueue({in_batch("up", 100, "/m/up.mov"), in_batch("run", 40, "/m/run.mov"),
                      in_batch("bad", 7, "/m/bad.mov"), in_batch("gone", 5, "/m/gone.mov"),
                      in_batch("again", 9, "/m/again.mov"), in_batch("other", 3, "/m/o.mov", "off")});
    const auto queued = f.saved();
    f.queue->finish_attempt(queued[0], UploadOutcome::Kind::Uploaded);
    f.queue->finish_attempt(queued[2], std::unexpected(UploadFailure::permanent("403 Forbidden")));
    f.queue->cancel_jobs(queued[3].id);
    f.queue->cancel_jobs(queued[4].id);
    f.queue->enqueue({in_batch("again", 9, "/m/again.mov")});
    f.queue->set_running(queued[1].id);
    f.queue->set_running_bytes(10);

    const BatchSummary summary = f.queue->batch_summary(batch, "acc");
    EXPECT_EQ(summary.pending, 2u);  // running, and the one queued again
    EXPECT_EQ(summary.failed, 1u);
    EXPECT_EQ(summary.done, 1u);
    EXPECT_EQ(summary.cancelled, 1u);
    EXPECT_EQ(summary.bytes_left, 30u + 9u);
    EXPECT_TRUE(summary.connected);
    EXPECT_FALSE(summary.paused);
    ASSERT_EQ(summary.files.size(), 3u);
    EXPECT_EQ(summary.files.at("/m/run.mov"), (FileState{FileState::Kind::Uploading, 0.25F, {}}));
    EXPECT_EQ(summary.files.at("/m//again.mov"), FileState{});
    EXPECT_EQ(summary.files.at("/m/bad.mov"), (FileState{FileState::Kind::Failed, 0.0F, "403 Forbidden"}));

    const BatchSummary other = f.queue->batch_summary(batch, "off");
    EXPECT_EQ(other.pending, 1u);
    EXPECT_FALSE(other.connected);
    f.queue->pause();
    EXPECT_TRUE(f.queue->batch_summary(batch, "acc").paused);
    EXPECT_EQ(f.queue->batch_summary(batch + 7, "acc"), (BatchSummary{.paused = true, .connected = true}));
}

TEST(UploadQueue, PauseResumeAndHeldJobs) {
    Job held = job("h");
    held.id = 1;
    held.held = true;
    QueueFixture f(RestoredQueue{{held}, 2, 1, true});
    f.queue->pause();
    const auto first = f.queue->snapshot_all().paused_at;
    f.queue->pause();
    EXPECT_EQ(f.queue->snapshot_all().paused_at, first);
    EXPECT_EQ(f.queue->job_state(1), UploadFailure::paused());
    EXPECT_EQ(f.queue->job_state(5), UploadFailure::removed());
    f.queue->resume();
    const auto snapshot = f.queue->snapshot_all();
    EXPECT_FALSE(snapshot.paused_at);
    EXPECT_FALSE(snapshot.rows[0].held);
    EXPECT_EQ(f.queue->job_state(1), std::nullopt);
}

TEST(UploadQueue, RecordProgressCopiesOnlyTheUploadState) {
    QueueFixture f;
    f.queue->enqueue({job("a")});
    Job copy = f.saved()[0];
    copy.xxh64 = "00000000000000ff";
    copy.upload_id = "u";
    copy.part_size = 8388608;
    copy.parts = {{1, "e1"}};
    copy.error = "not copied";
    copy.key = "not copied";
    f.queue->record_progress(copy);
    const Job saved = f.saved()[0];
    EXPECT_EQ(saved.xxh64, copy.xxh64);
    EXPECT_EQ(saved.parts, copy.parts);
    EXPECT_EQ(saved.key, "a");
    EXPECT_FALSE(saved.error);
    std::filesystem::remove(f.file);
    copy.id = 42;
    f.queue->record_progress(copy);
    EXPECT_TRUE(std::filesystem::exists(f.file));
}

TEST(UploadQueue, OutcomesReplacePerKeyAndOldBatchesGo) {
    QueueFixture f;
    Job queued = job("q");
    queued.batch = 2;
    f.queue->enqueue({queued});
    std::uint64_t batch = 0;
    for (int i = 0; i < 9; ++i) {
        batch = f.queue->new_batch();
        Job j = job("k");
        j.batch = batch;
        f.queue->record_outcome(j, {UploadOutcome::Kind::Failed, "first"});
        f.queue->record_outcome(j, {UploadOutcome::Kind::Uploaded, {}});
    }
    Job none = job("n");
    f.queue->record_outcome(none, {UploadOutcome::Kind::Uploaded, {}});
    ASSERT_EQ(f.queue->batch_rows(9).size(), 1u);
    EXPECT_EQ(f.queue->batch_rows(9)[0].outcome.kind, UploadOutcome::Kind::Uploaded);
    EXPECT_EQ(f.queue->new_batch(), 10u);
    for (std::uint64_t b = 1; b <= 9; ++b) {
        SCOPED_TRACE(b);
        const bool kept = b == 2 || b >= 7;
        EXPECT_EQ(f.queue->batch_rows(b).empty(), !kept);
    }
}

// Each outcome is saved before its job leaves uploads.json: a queue started afresh from the two files, as
// after a quit, a kill or a power cut at any moment, knows every upload that went through, a cancel and a
// failure, and drops old batches from the file as from memory.
TEST(UploadQueue, OutcomesOutliveTheProgramBeforeTheirJobsLeaveTheFile) {
    QueueFixture f;
    const std::uint64_t batch = f.queue->new_batch();
    Job done = job("done", 10, "/media/d.mov"), failing = job("failing", 10, "/media/f.mov"),
        cancelled = job("cancelled", 10, "/media/c.mov");
    for (Job* j : {&done, &failing, &cancelled}) j->batch = batch;
    f.queue->enqueue({done, failing, cancelled});
    const auto running = f.queue->wait_for_job();
    ASSERT_TRUE(running);
    ASSERT_EQ(running->key, "done");
    f.queue->finish_attempt(*running, UploadOutcome::Kind::Uploaded);
    const auto second = f.queue->wait_for_job();
    ASSERT_TRUE(second);
    f.queue->finish_attempt(*second, std::unexpected(UploadFailure::permanent("AccessDenied (HTTP 403): no")));
    f.queue->cancel_jobs(3);
    ASSERT_EQ(f.saved().size(), 1u) << "the failed job stays";

    // Started with none of the batch's jobs left in uploads.json.
    const auto again = std::make_shared<UploadQueue>(
        f.file, std::vector{account("acc")}, [](const std::string&) { return std::string("s"); }, RestoredQueue{});
    const auto rows = again->batch_rows(batch);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0],
              (BatchRow{"acc", "/media/d.mov", "done", std::nullopt, {UploadOutcome::Kind::Uploaded, {}}, 10}));
    EXPECT_EQ(rows[1].outcome, (UploadOutcome{UploadOutcome::Kind::Failed, "AccessDenied (HTTP 403): no"}));
    EXPECT_EQ(rows[2].outcome.kind, UploadOutcome::Kind::Cancelled);

    EXPECT_EQ(again->new_batch(), batch + 1) << "a new batch is none whose outcomes are kept";
    for (int i = 0; i < 3; ++i) again->new_batch();
    EXPECT_TRUE(parse_outcomes(testing::read_file(outcome_file_for(f.file)))->empty());
}

TEST(UploadQueue, ClientsComeFromTheAccountsAndCachedSecrets) {
    QueueFixture f;
    const auto client = f.queue->s3_client_for_job("acc");
    ASSERT_TRUE(client);
    EXPECT_EQ(client->secret, "secret-acc");
    EXPECT_EQ(client->host, "127.0.0.1:1");
    ASSERT_TRUE(f.queue->s3_client_for_job("acc"));
    EXPECT_EQ(f.secret_reads, 1);
    EXPECT_EQ(f.queue->s3_client_for_job("gone").error(), UploadFailure::permanent("the cloud account was removed"));
    f.queue->set_accounts({account("acc"), account("nokey")});
    ASSERT_TRUE(f.queue->s3_client_for_job("acc"));
    EXPECT_EQ(f.secret_reads, 2);
    EXPECT_EQ(f.queue->s3_client_for_job("nokey").error(), UploadFailure::permanent("No key saved: Edit… to enter it"));
    EXPECT_EQ(f.queue->connected_accounts(), (std::vector<std::string>{"acc", "nokey"}));
}

TEST(UploadQueue, PicksTheFirstJobOfAConnectedOrUnknownAccount) {
    QueueFixture f;
    Job off = job("off-key");
    off.account = "off";
    Job unknown = job("u");
    unknown.account = "unknown";
    f.queue->enqueue({off, job("a"), unknown});
    auto picked = f.queue->wait_for_job();
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->key, "a");
    EXPECT_EQ(f.queue->running_id(), picked->id);
    f.queue->finish_attempt(*picked, UploadOutcome::Kind::Uploaded);
    EXPECT_EQ(f.queue->running_id(), 0u);
    picked = f.queue->wait_for_job();
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->account, "unknown");
    f.queue->finish_attempt(*picked, std::unexpected(UploadFailure::permanent("the cloud account was removed")));
    const auto snapshot = f.queue->snapshot_all();
    ASSERT_EQ(snapshot.rows.size(), 2u);
    EXPECT_EQ(snapshot.rows[1].error, "the cloud account was removed");
    ASSERT_EQ(snapshot.finished.size(), 1u);
    EXPECT_EQ(snapshot.finished[0].path, "/media/a.mov");
}

// A retried transfer log goes up again under its name: the file is counted once, by its latest upload, in the
// finished rows every figure of the panel is made from.
TEST(UploadQueue, AFileThatWentUpTwiceIsOneFinishedFile) {
    QueueFixture f;
    Job photo = job("A001/a.jpg", 40, "/m/a.jpg");
    photo.batch = f.queue->new_batch();
    f.queue->enqueue({photo});
    const auto upload_next = [&] {
        const auto picked = f.queue->wait_for_job();
        ASSERT_TRUE(picked);
        f.queue->finish_attempt(*picked, UploadOutcome::Kind::Uploaded);
    };
    upload_next();
    for (const std::uint64_t size : {300, 420}) {  // the log, then the log written again after a retry
        f.queue->enqueue({job("Transfer logs/A001.csv", size, "/logs/A001.csv")});
        upload_next();
    }
    EXPECT_EQ(f.queue->snapshot_all().finished,
              (std::vector<FinishedRow>{{"acc", "/m/a.jpg", 40, photo.batch}, {"acc", "/logs/A001.csv", 420, 0}}));
}

TEST(UploadFailures, ClassifiesByStatus) {
    for (const int status : {408, 429, 500, 503, 599}) {
        SCOPED_TRACE(status);
        EXPECT_EQ(classify_upload_error({"", "", static_cast<std::uint16_t>(status)}).kind,
                  UploadFailure::Kind::Transient);
    }
    for (const int status : {200, 301, 400, 401, 403, 404, 409, 499}) {
        SCOPED_TRACE(status);
        EXPECT_EQ(classify_upload_error({"", "", static_cast<std::uint16_t>(status)}).kind,
                  UploadFailure::Kind::Permanent);
    }
    EXPECT_EQ(classify_upload_error({"", "no answer from h (refused)", std::nullopt}),
              UploadFailure::transient("no answer from h (refused)"));
    EXPECT_EQ(classify_upload_error({"InternalError", "We encountered an internal error", 200}),
              UploadFailure::permanent("InternalError (HTTP 200): We encountered an internal error"));
}

}  // namespace
}  // namespace reelwarden::cloud
