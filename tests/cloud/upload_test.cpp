// Uploads end to end: the local S3 server with the aws command line as an
// independent reader, and an in-memory bucket for part listings, aborts and faults.
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "cloud/cloud_transfer_log.h"
#include "cloud/http_agent.h"
#include "cloud/multipart.h"
#include "cloud/outcome_file.h"
#include "cloud/pending_log_file.h"
#include "cloud/s3_xml.h"
#include "cloud/upload_attempt.h"
#include "cloud/upload_thread.h"
#include "support/command_output.h"
#include "support/engine_fixture.h"
#include "support/keyring_session.h"
#include "support/local_s3.h"
#include "support/log_capture.h"
#include "support/stub_bucket.h"
#include "support/upload_fixture.h"

namespace reelwarden::cloud {
namespace {

using namespace reelwarden::testing;

constexpr std::size_t MiB = 1024 * 1024;

// One attempt as the upload thread makes it, on the calling thread; `finish` records its outcome
// (after a passing failure that waits for a change of the queue, so tests of those leave it out).
AttemptResult run_one_pass(UploadQueue& queue, bool finish = true) {
    auto job = queue.wait_for_job();
    if (!job) return std::unexpected(UploadFailure::permanent("no job"));
    AttemptResult result = attempt_upload(queue, *job);
    if (finish) queue.finish_attempt(*job, result);
    return result;
}

std::int64_t ms_ago(std::chrono::seconds ago) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               (std::chrono::system_clock::now() - ago).time_since_epoch())
        .count();
}

// Sends `file` as `key` with the check after the sending answered 503 once, as a quit or a crash before that
// check leaves it, and reads the queue back as the restart does.
RestoredQueue sent_but_not_checked(StubBucket& bucket, const std::filesystem::path& file, const std::string& key,
                                   const std::filesystem::path& queue_file) {
    std::atomic<bool> sent = false;
    std::atomic<bool> faulted = false;
    bucket.set_fault([&](const StubRequest& r) -> std::optional<StubReply> {
        if (r.method == "PUT") sent = true;
        if (r.method == "HEAD" && sent && !faulted.exchange(true)) return StubReply{503, {}, ""};
        return std::nullopt;
    });
    {
        auto queue = test_queue(test_account(bucket.endpoint()), queue_file);
        queue->enqueue({job_for(file, key)});
        EXPECT_FALSE(run_one_pass(*queue, false));
    }
    bucket.set_fault({});
    return restore_queue_file(queue_file);
}

TEST(Upload, SingleAndMultipartUploadsReadBackIdentically) {
    LocalS3Server server;
    if (!LocalS3Server::program())
        GTEST_SKIP() << "s3rver is not installed (scripts/install-deps puts it in the build folder)";
    ASSERT_TRUE(server.running()) << "s3rver did not start";
    if (!have_program("aws") || !have_program("xxhsum")) GTEST_SKIP() << "aws or xxhsum missing";
    TempDir dir;
    struct File {
        std::string name;
        std::size_t size;
        bool with_checksum;
    };
    const std::vector<File> files = {{"empty.txt", 0, true},
                                     {"Day 1/A001 é+clip~1.mov", 300 * 1024, false},
                                     {"exact.bin", 16 * MiB, true},
                                     {"over.bin", 16 * MiB + 1, false},
                                     {"big.bin", 41 * MiB + 77, true}};
    auto queue = test_queue(test_account(server.endpoint(), LocalS3Server::key_id), dir / "uploads.json",
                            LocalS3Server::secret);
    const std::uint64_t batch = queue->new_batch();
    std::vector<Job> jobs;
    for (std::size_t i = 0; i < files.size(); ++i) {
        write_file(dir / "media" / files[i].name, varied_bytes(files[i].size, i));
        jobs.push_back(job_for(dir / "media" / files[i].name, "prod/" + files[i].name, files[i].with_checksum));
        jobs.back().batch = batch;
    }
    const UploadThread upload_thread(queue);
    queue->enqueue(jobs);
    ASSERT_TRUE(wait_until([&] { return queue->snapshot_all().rows.empty(); })) << [&] {
        const auto rows = queue->snapshot_all().rows;
        return rows.empty() || !rows[0].error ? std::string("timed out") : *rows[0].error;
    }();
    EXPECT_EQ(queue->snapshot_all().finished.size(), files.size());
    EXPECT_EQ(read_file(dir / "uploads.json"), "[]");
    for (const BatchRow& row : queue->batch_rows(batch)) EXPECT_EQ(row.outcome.kind, UploadOutcome::Kind::Uploaded);

    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        const auto copy = dir / ("copy-" + std::to_string(i));
        const std::string got = capture_output(server.aws("s3api get-object --bucket bkt --key 'prod/" + files[i].name +
                                                          "' '" + copy.string() + "' 2>&1"));
        ASSERT_TRUE(std::filesystem::exists(copy)) << got;
        const std::string sum = capture_output("xxhsum -H1 '" + copy.string() + "'");
        EXPECT_EQ(sum.substr(0, 16), checksum_of(read_file(dir / "media" / files[i].name)));
        EXPECT_NE(got.find(checksum_of(read_file(dir / "media" / files[i].name))), std::string::npos)
            << "the object carries its checksum as metadata: " << got;
    }
}

TEST(Upload, PartGeometry) {
    EXPECT_EQ(new_part_size(16 * MiB + 1), 8 * MiB);
    EXPECT_EQ(new_part_size(9000ull * 8 * MiB), 8 * MiB);
    EXPECT_EQ(new_part_size(9000ull * 8 * MiB + 1), 8 * MiB + 1);
}

// A completed multipart upload is recorded as completed: a check of the object that fails after it (a 503
// on the HEAD) is all that is tried again, also after a restart and with the file gone from the card, and
// no part goes up twice. A check that finds no object sends the file again.
TEST(Upload, ACompletedMultipartUploadIsCheckedAgainNotSentAgain) {
    struct Case {
        const char* name;
        StubReply head;
        bool kept;
        int faulty_heads;  // after the parts went up: the check, and for no object the look before sending again
    };
    const Case cases[] = {
        {"the check failed", {503, {}, "<Error><Code>ServiceUnavailable</Code></Error>"}, true, 1},
        {"no object", {404, {}, ""}, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StubBucket bucket;
        TempDir dir;
        const std::string bytes = varied_bytes(40 * MiB + 5, 15);
        write_file(dir / "clip.mov", bytes);
        std::atomic<bool> parts_sent = false;
        std::atomic<int> faulted = 0;
        bucket.set_fault([&](const StubRequest& r) -> std::optional<StubReply> {
            if (r.method == "PUT") parts_sent = true;
            if (r.method == "HEAD" && parts_sent && faulted.fetch_add(1) < c.faulty_heads) return c.head;
            return std::nullopt;
        });
        {
            auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json");
            queue->enqueue({job_for(dir / "clip.mov", "clip.mov")});
            const AttemptResult first = run_one_pass(*queue, false);
            ASSERT_FALSE(first);
            EXPECT_EQ(first.error().kind, UploadFailure::Kind::Transient) << first.error().message;
        }
        EXPECT_EQ(bucket.sent_parts().size(), 6u);
        const RestoredQueue restored = restore_queue_file(dir / "uploads.json");
        ASSERT_EQ(restored.jobs.size(), 1u);
        EXPECT_EQ(restored.jobs[0].completed, c.kept);
        EXPECT_FALSE(restored.jobs[0].upload_id);
        if (c.kept) std::filesystem::remove(dir / "clip.mov");

        const std::size_t before = bucket.requests().size();
        auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json", "secret", restored);
        queue->resume();
        EXPECT_EQ(run_one_pass(*queue), UploadOutcome::Kind::Uploaded);
        EXPECT_EQ(bucket.object("clip.mov")->bytes, bytes);
        EXPECT_EQ(bucket.sent_parts().size(), c.kept ? 6u : 12u);
        if (c.kept) {
            EXPECT_EQ(bucket.methods_since(before), std::vector<std::string>{"HEAD"});
        }
        EXPECT_EQ(read_file(dir / "uploads.json"), "[]");
    }
}

// After a restart, the check of a completed upload takes the object under its key for the file only when it
// has the file's size and checksum: other bytes put there meanwhile fail the job, which then counts as
// not sent, and are left as they are.
TEST(Upload, ACompletedUploadIsNotTakenForAnObjectOfOtherBytes) {
    const std::size_t size = 16 * MiB + 1;
    const std::string bytes = varied_bytes(size, 21), other = varied_bytes(size, 22);
    struct Case {
        const char* name;
        StubBucket::Object object;
        std::string failure;
    };
    const Case cases[] = {
        {"another checksum", {other, checksum_of(other)}, "the uploaded object doesn't carry the file's checksum"},
        {"no checksum", {bytes, ""}, "the uploaded object doesn't carry the file's checksum"},
        {"another size",
         {bytes + "+", checksum_of(bytes)},
         fmt::format("the uploaded object has {} bytes, not {}", size + 1, size)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StubBucket bucket;
        TempDir dir;
        write_file(dir / "clip.mov", bytes);
        const RestoredQueue restored = sent_but_not_checked(bucket, dir / "clip.mov", "clip.mov", dir / "uploads.json");
        ASSERT_EQ(restored.jobs.size(), 1u);
        ASSERT_TRUE(restored.jobs[0].completed);
        bucket.put("clip.mov", c.object);

        auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json", "secret", restored);
        queue->resume();
        const AttemptResult checked = run_one_pass(*queue);
        EXPECT_FALSE(checked) << "the object was taken for the file";
        if (!checked) {
            EXPECT_EQ(checked.error().kind, UploadFailure::Kind::Permanent);
            EXPECT_EQ(checked.error().message, c.failure);
        }
        const RestoredQueue after = restore_queue_file(dir / "uploads.json");
        EXPECT_EQ(after.jobs.size(), 1u);
        for (const Job& job : after.jobs) EXPECT_FALSE(job.completed);
        EXPECT_EQ(bucket.object("clip.mov")->bytes, c.object.bytes);
    }
}

// A single PUT cut off before its check (a quit, a kill) is recorded as sent: after the restart the copy
// found in the bucket is this job's upload, not one that was there already, and it is not sent again.
TEST(Upload, APutCutOffBeforeItsCheckIsAnUploadAfterTheRestart) {
    StubBucket bucket;
    TempDir dir;
    write_file(dir / "a.wav", varied_bytes(5000, 3));
    const RestoredQueue restored = sent_but_not_checked(bucket, dir / "a.wav", "a.wav", dir / "uploads.json");
    ASSERT_EQ(restored.jobs.size(), 1u);
    EXPECT_TRUE(restored.jobs[0].sent);
    const std::size_t before = bucket.requests().size();
    auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json", "secret", restored);
    queue->resume();
    EXPECT_EQ(run_one_pass(*queue), UploadOutcome::Kind::Uploaded);
    for (std::size_t i = before; i < bucket.requests().size(); ++i) EXPECT_NE(bucket.requests()[i].method, "PUT");
}

// Cancel all promises that a partly uploaded file stays in the bucket only when the bucket refuses, which
// Failed then shows: a provider that aborts no uploads is such a refusal.
TEST(Upload, ACancelledUploadTheProviderCannotAbortIsShownAsFailed) {
    StubHttpServer server([](const StubRequest& r) {
        if (r.method == "DELETE") return StubReply{405, {}, "<Error><Code>MethodNotAllowed</Code></Error>"};
        return StubReply{204, {}, ""};
    });
    TempDir dir;
    auto queue = test_queue(test_account(server.endpoint()), dir / "uploads.json");
    write_file(dir / "k.mov", "parts");
    Job job = job_for(dir / "k.mov", "k.mov");
    job.batch = 1;
    queue->enqueue({job});
    job.id = queue->snapshot_all().rows.at(0).id;
    job.upload_id = "up-1";
    queue->record_progress(job);
    queue->cancel_jobs(std::nullopt);
    abort_cancelled_uploads(*queue);
    const auto shown = queue->snapshot_all().refused_aborts;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (AbortRow{"acc", dir / "k.mov", job.size, "the provider aborts no uploads", job.id}));
    EXPECT_EQ(parse_queue(read_file(dir / "uploads.json"))->aborts.size(), 1u);
}

// The local S3 server answers an abort with 405: the cancelled file's row stays through a restart (where the
// abort is sent again and refused again) until the user dismisses it, which forgets the record for good and
// says so in the log; the parts stay at the provider.
TEST(Upload, ARefusedAbortOfACancelledFileStaysAcrossARestartUntilDismissed) {
    LocalS3Server server;
    if (!LocalS3Server::program())
        GTEST_SKIP() << "s3rver is not installed (scripts/install-deps puts it in the build folder)";
    ASSERT_TRUE(server.running()) << "s3rver did not start";
    TempDir dir;
    const settings::CloudAccount account = test_account(server.endpoint(), LocalS3Server::key_id);
    const auto queue_of = [&](RestoredQueue restored) {
        return test_queue(account, dir / "uploads.json", LocalS3Server::secret, std::move(restored));
    };
    write_file(dir / "clip.mov", varied_bytes(20 * MiB, 5));
    std::uint64_t id = 0;
    {
        auto queue = queue_of({});
        queue->enqueue({job_for(dir / "clip.mov", "clip.mov")});
        Job job = *queue->wait_for_job();
        id = job.id;
        auto client = queue->s3_client_for_job(job.account);
        ASSERT_TRUE(client);
        const auto started = s3_request(*client, "POST", job.key, {{"uploads", ""}}, {}, {});
        ASSERT_TRUE(started) << started.error().message;
        job.upload_id = xml_text_at(started->body, {"InitiateMultipartUploadResult", "UploadId"});
        ASSERT_TRUE(job.upload_id);
        queue->record_progress(job);
        queue->cancel_jobs(std::nullopt);
        queue->finish_attempt(job, std::unexpected(UploadFailure::removed()));
        abort_cancelled_uploads(*queue);
        const auto shown = queue->snapshot_all().refused_aborts;
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].answer, "the provider aborts no uploads");
        EXPECT_EQ(shown[0].id, id);
    }
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        auto queue = queue_of(restore_queue_file(dir / "uploads.json"));
        abort_cancelled_uploads(*queue);
        const auto shown = queue->snapshot_all().refused_aborts;
        ASSERT_EQ(shown.size(), 1u) << "kept across the restart";
        EXPECT_EQ(shown[0], (AbortRow{"acc", dir / "clip.mov", 20 * MiB, "the provider aborts no uploads", id}));
    }
    auto queue = queue_of(restore_queue_file(dir / "uploads.json"));
    abort_cancelled_uploads(*queue);
    LogCapture log("reelwarden::cloud::upload");
    queue->dismiss_abort(id + 1);
    EXPECT_EQ(queue->snapshot_all().refused_aborts.size(), 1u) << "another id dismisses nothing";
    queue->dismiss_abort(id);
    EXPECT_TRUE(queue->snapshot_all().refused_aborts.empty());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"warning: the unfinished upload of clip.mov is left in the bucket "
                                                    "at the user's word: the provider aborts no uploads"});
    EXPECT_EQ(read_file(dir / "uploads.json"), "[]");
    queue->retry_failed();
    EXPECT_TRUE(queue->due_aborts().empty()) << "a retry sends no DELETE for it again";
    EXPECT_TRUE(restore_queue_file(dir / "uploads.json").aborts.empty());
}

// The first run stops on a refused part; the queue is read back from uploads.json as at a restart,
// and the second run sends only the parts the provider does not list.
TEST(Upload, ResumesAnInterruptedMultipartUploadAfterReload) {
    StubBucket bucket;
    TempDir dir;
    const std::string bytes = varied_bytes(40 * MiB + 5, 7);
    write_file(dir / "clip.mov", bytes);
    {
        auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json");
        bucket.set_fault([](const StubRequest& request) -> std::optional<StubReply> {
            if (StubBucket::query_value(request, "partNumber") == "3")
                return StubReply{403, {}, "<Error><Code>AccessDenied</Code><Message>no</Message></Error>"};
            return std::nullopt;
        });
        queue->enqueue({job_for(dir / "clip.mov", "clip.mov")});
        EXPECT_EQ(run_one_pass(*queue), std::unexpected(UploadFailure::permanent("AccessDenied (HTTP 403): no")));
    }
    const RestoredQueue restored = restore_queue_file(dir / "uploads.json");
    ASSERT_EQ(restored.jobs.size(), 1u);
    const Job& saved = restored.jobs[0];
    ASSERT_TRUE(saved.upload_id);
    EXPECT_EQ(saved.part_size, 8 * MiB);
    EXPECT_FALSE(saved.error);
    EXPECT_TRUE(saved.held);
    std::vector<std::uint32_t> recorded;
    for (const UploadPart& part : saved.parts) recorded.push_back(part.number);
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), 3u), 0);

    bucket.set_fault(nullptr);
    const std::size_t before = bucket.requests().size();
    auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json", "secret", restored);
    const UploadThread upload_thread(queue);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(bucket.requests().size(), before) << "held jobs wait for resume";
    queue->resume();
    ASSERT_TRUE(wait_until([&] { return queue->snapshot_all().rows.empty(); }));
    ASSERT_TRUE(bucket.object("clip.mov"));
    EXPECT_EQ(bucket.object("clip.mov")->bytes, bytes);
    const auto requests = bucket.requests();
    std::vector<int> resent;
    bool listed = false;
    for (std::size_t i = before; i < requests.size(); ++i) {
        if (requests[i].method == "GET" && requests[i].has_query("uploadId")) listed = true;
        if (requests[i].method == "PUT" && requests[i].has_query("partNumber"))
            resent.push_back(std::stoi(StubBucket::query_value(requests[i], "partNumber")));
    }
    EXPECT_TRUE(listed);
    for (const std::uint32_t number : recorded) EXPECT_EQ(std::count(resent.begin(), resent.end(), int(number)), 0);
    EXPECT_EQ(resent.size() + recorded.size(), 6u);
}

// Passing failures set the waiting state and leave the job as it was; a refusal parks it as failed.
TEST(Upload, RetriesTransientFailuresAndParksPermanentOnes) {
    struct Case {
        std::string name;
        StubReply fault;
        bool transient;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"500", {500, {}, ""}, true, "HTTP 500"},
        {"503 SlowDown",
         {503, {}, "<Error><Code>SlowDown</Code><Message>Reduce your request rate.</Message></Error>"},
         true,
         "SlowDown (HTTP 503): Reduce your request rate."},
        {"dropped connection", {200, {}, "", true}, true, "no answer from "},
        {"403",
         {403, {}, "<Error><Code>AccessDenied</Code><Message>Access Denied</Message></Error>"},
         false,
         "AccessDenied (HTTP 403): Access Denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StubBucket bucket;
        TempDir dir;
        write_file(dir / "a.wav", varied_bytes(1000, 1));
        auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json");
        bucket.set_fault([&](const StubRequest& r) -> std::optional<StubReply> {
            if (r.method == "PUT") return c.fault;
            return std::nullopt;
        });
        const UploadThread upload_thread(queue);
        queue->enqueue({job_for(dir / "a.wav", "a.wav")});
        if (c.transient) {
            ASSERT_TRUE(wait_until([&] { return queue->snapshot_all().waiting.has_value(); }));
            const auto snapshot = queue->snapshot_all();
            EXPECT_TRUE(snapshot.waiting->message.starts_with(c.message)) << snapshot.waiting->message;
            ASSERT_EQ(snapshot.rows.size(), 1u);
            EXPECT_FALSE(snapshot.rows[0].error);
            bucket.set_fault(nullptr);
            queue->retry_failed();  // any change of the queue ends the wait early
            ASSERT_TRUE(wait_until([&] { return queue->snapshot_all().rows.empty(); }));
            EXPECT_FALSE(queue->snapshot_all().waiting);
            EXPECT_TRUE(bucket.object("a.wav"));
        } else {
            ASSERT_TRUE(wait_until([&] {
                const auto rows = queue->snapshot_all().rows;
                return !rows.empty() && rows[0].error;
            }));
            EXPECT_EQ(queue->snapshot_all().rows[0].error, c.message);
            EXPECT_FALSE(queue->snapshot_all().waiting);
            EXPECT_EQ(parse_jobs(read_file(dir / "uploads.json"))->at(0).error, c.message);
            const std::size_t seen = bucket.requests().size();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_EQ(bucket.requests().size(), seen) << "a failed job is left alone";
        }
    }
}

// A refused look at the bucket says why, though a HEAD's answer has no body: the provider's own code and
// message where a read of the object gives them, else what its status means. Nothing is sent.
TEST(Upload, ARefusedLookAtTheBucketSaysWhy) {
    struct Case {
        std::string name;
        std::optional<StubReply> get;  // none: refused like the HEAD
        std::string message;
        bool provider_ahead = false;  // its clock 20 minutes ahead of the computer's
    };
    const std::vector<Case> cases = {
        {"a rotated secret",
         StubReply{403,
                   {},
                   "<Error><Code>SignatureDoesNotMatch</Code><Message>The request signature we calculated does not "
                   "match the signature you provided.</Message></Error>"},
         "SignatureDoesNotMatch (HTTP 403): The request signature we calculated does not match the signature you "
         "provided."},
        {"no reason anywhere", std::nullopt, "HTTP 403: the keys don't give access to this bucket"},
        {"an object that reads", StubReply{206, {}, "x"}, "HTTP 403: the keys don't give access to this bucket"},
        {"a clock that is off",
         StubReply{403, {}, "<Error><Code>RequestTimeTooSkewed</Code><Message>Too far.</Message></Error>"},
         "RequestTimeTooSkewed (HTTP 403): Too far. (the computer's clock is 20 minutes behind the provider's)", true},
        {"a clock that is off, no reason", std::nullopt,
         "HTTP 403: the computer's clock is 20 minutes behind the provider's", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StubBucket bucket;
        TempDir dir;
        write_file(dir / "a.wav", varied_bytes(1000, 1));
        auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json");
        bucket.set_fault([&](const StubRequest& r) -> std::optional<StubReply> {
            StubReply reply = r.method == "GET" && c.get ? *c.get : StubReply{403, {}, ""};
            if (c.provider_ahead)
                reply.headers.emplace_back(
                    "Date", fmt::format("{:%a, %d %b %Y %H:%M:%S} GMT", fmt::gmtime(std::time(nullptr) + 20 * 60)));
            return reply;
        });
        queue->enqueue({job_for(dir / "a.wav", "a.wav")});
        EXPECT_EQ(run_one_pass(*queue), std::unexpected(UploadFailure::permanent(c.message)));
        EXPECT_EQ(queue->snapshot_all().rows.at(0).error, c.message);
        for (const StubRequest& request : bucket.requests()) EXPECT_NE(request.method, "PUT");
    }
}

// The same against the local S3 server, with a key id it does not know.
TEST(Upload, AnUnknownKeyIdIsNamedByTheProvidersOwnWords) {
    LocalS3Server server;
    if (!LocalS3Server::program())
        GTEST_SKIP() << "s3rver is not installed (scripts/install-deps puts it in the build folder)";
    ASSERT_TRUE(server.running()) << "s3rver did not start";
    TempDir dir;
    write_file(dir / "a.wav", varied_bytes(1000, 1));
    auto queue = test_queue(test_account(server.endpoint(), "ROTATED"), dir / "uploads.json", LocalS3Server::secret);
    queue->enqueue({job_for(dir / "a.wav", "a.wav")});
    EXPECT_EQ(run_one_pass(*queue),
              std::unexpected(UploadFailure::permanent("InvalidAccessKeyId (HTTP 403): The AWS Access Key Id you "
                                                       "provided does not exist in our records.")));
}

TEST(Upload, ConnectionRefusedWaitsUntilTheAccountIsReachable) {
    StubBucket bucket;
    TempDir dir;
    write_file(dir / "a.wav", varied_bytes(1000, 2));
    auto queue = test_queue(test_account("http://127.0.0.1:" + std::to_string(closed_port())), std::nullopt);
    const UploadThread upload_thread(queue);
    queue->enqueue({job_for(dir / "a.wav", "a.wav")});
    ASSERT_TRUE(wait_until([&] { return queue->snapshot_all().waiting.has_value(); }));
    EXPECT_TRUE(queue->snapshot_all().waiting->message.starts_with("no answer from 127.0.0.1:"));
    queue->set_accounts({test_account(bucket.endpoint())});
    ASSERT_TRUE(wait_until([&] { return queue->snapshot_all().rows.empty(); }));
    EXPECT_TRUE(bucket.object("a.wav"));
}

// The quit stops the thread: the request under way is abandoned at once, though the provider has not
// answered it, and its job stays queued as it was for the next run; the upload verified before it has its
// outcome saved and has left the file.
TEST(Upload, StoppingTheThreadAbandonsTheRequestUnderWayAndKeepsItsJob) {
    StubBucket bucket;
    TempDir dir;
    write_file(dir / "a.jpg", varied_bytes(1000, 1));
    write_file(dir / "b.jpg", varied_bytes(1000, 2));
    std::promise<void> stalled;
    std::promise<void> released;
    std::shared_future<void> release = released.get_future().share();
    std::atomic<bool> held_too_long = false;
    bucket.set_fault([&, once = std::make_shared<std::once_flag>()](const StubRequest& r) -> std::optional<StubReply> {
        if (r.method != "PUT" || r.path().find("b.jpg") == std::string::npos) return std::nullopt;
        std::call_once(*once, [&] { stalled.set_value(); });
        if (release.wait_for(std::chrono::seconds(30)) != std::future_status::ready) held_too_long = true;
        return StubReply{.drop_connection = true};
    });
    auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json", "secret");
    const std::uint64_t batch = queue->new_batch();
    std::vector<Job> jobs = {job_for(dir / "a.jpg", "a.jpg"), job_for(dir / "b.jpg", "b.jpg")};
    for (Job& job : jobs) job.batch = batch;
    UploadThread upload_thread(queue);
    queue->enqueue(jobs);
    ASSERT_EQ(stalled.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);

    upload_thread.stop();
    released.set_value();
    EXPECT_FALSE(held_too_long) << "the stop waited for the provider's answer";

    const auto queued = parse_jobs(read_file(dir / "uploads.json"));
    ASSERT_TRUE(queued);
    ASSERT_EQ(queued->size(), 1u);
    EXPECT_EQ(queued->front().key, "b.jpg");
    EXPECT_FALSE(queued->front().error) << *queued->front().error;
    const BatchOutcomes saved = restore_outcomes(outcome_file_for(dir / "uploads.json")).outcomes;
    ASSERT_TRUE(saved.contains(batch));
    ASSERT_EQ(saved.at(batch).size(), 1u);
    EXPECT_EQ(saved.at(batch).front().key, "a.jpg");
    EXPECT_EQ(saved.at(batch).front().outcome.kind, UploadOutcome::Kind::Uploaded);
    EXPECT_TRUE(bucket.object("a.jpg"));
}

// The completion may fail inside a 200 answer; passing provider errors are tried again.
TEST(Upload, CompletionErrorsInsideA200Answer) {
    struct Case {
        std::string code;
        UploadFailure::Kind kind;
        bool upload_kept;
    };
    for (const Case& c : {Case{"InternalError", UploadFailure::Kind::Transient, true},
                          Case{"SlowDown", UploadFailure::Kind::Transient, true},
                          Case{"NoSuchUpload", UploadFailure::Kind::Transient, false},
                          Case{"InvalidPart", UploadFailure::Kind::Permanent, true}}) {
        SCOPED_TRACE(c.code);
        StubBucket bucket;
        TempDir dir;
        write_file(dir / "f.bin", varied_bytes(16 * MiB + 1, 3));
        auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json");
        bucket.set_fault([&](const StubRequest& r) -> std::optional<StubReply> {
            if (r.method == "POST" && r.has_query("uploadId"))
                return StubReply{
                    200, {}, "<?xml version=\"1.0\"?>\n<Error><Code>" + c.code + "</Code><Message>m</Message></Error>"};
            return std::nullopt;
        });
        queue->enqueue({job_for(dir / "f.bin", "f.bin")});
        const AttemptResult result = run_one_pass(*queue, false);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, c.kind) << result.error().message;
        EXPECT_EQ(bucket.sent_parts().size(), 3u);
        EXPECT_EQ(parse_jobs(read_file(dir / "uploads.json"))->at(0).upload_id.has_value(), c.upload_kept);
    }
}

TEST(Upload, RemovedOrReplacedJobsAbortTheirOpenUploads) {
    StubBucket bucket;
    TempDir dir;
    write_file(dir / "f.bin", varied_bytes(30 * MiB, 4));
    auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json");
    queue->enqueue({job_for(dir / "f.bin", "f.bin")});
    // Removed during the run: the run completes nothing, and the thread's next step aborts its upload.
    bucket.set_fault([&](const StubRequest& r) -> std::optional<StubReply> {
        if (StubBucket::query_value(r, "partNumber") == "1") queue->cancel_jobs(std::nullopt);
        return std::nullopt;
    });
    EXPECT_EQ(run_one_pass(*queue), std::unexpected(UploadFailure::removed()));
    abort_cancelled_uploads(*queue);
    EXPECT_EQ(bucket.open_uploads(), 0u);
    EXPECT_FALSE(bucket.object("f.bin"));
    EXPECT_TRUE(queue->due_aborts().empty());

    // Parked with an open upload, then replaced by a newer file under the same key: the thread aborts it.
    bucket.set_fault([&](const StubRequest& r) -> std::optional<StubReply> {
        if (StubBucket::query_value(r, "partNumber") == "2") return StubReply{403, {}, ""};
        return std::nullopt;
    });
    queue->enqueue({job_for(dir / "f.bin", "f.bin")});
    ASSERT_FALSE(run_one_pass(*queue));
    ASSERT_EQ(bucket.open_uploads(), 1u);
    bucket.set_fault(nullptr);
    write_file(dir / "f.bin", varied_bytes(1000, 5));
    queue->enqueue({job_for(dir / "f.bin", "f.bin")});
    const UploadThread upload_thread(queue);
    ASSERT_TRUE(wait_until([&] { return queue->snapshot_all().rows.empty(); }));
    EXPECT_EQ(bucket.open_uploads(), 0u);
    EXPECT_EQ(bucket.object("f.bin")->bytes, varied_bytes(1000, 5));
}

// A queue with one job for `bytes` in dir/f.bin that is paused when the bucket receives part 1.
std::shared_ptr<UploadQueue> queue_pausing_at_the_first_part(StubBucket& bucket, const TempDir& dir,
                                                             const std::string& bytes) {
    write_file(dir / "f.bin", bytes);
    auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json");
    queue->enqueue({job_for(dir / "f.bin", "f.bin")});
    bucket.set_fault([queue = std::weak_ptr(queue)](const StubRequest& r) -> std::optional<StubReply> {
        if (StubBucket::query_value(r, "partNumber") == "1")
            if (const auto held = queue.lock()) held->pause();
        return std::nullopt;
    });
    return queue;
}

// The thread's side after an attempt: the outcome recorded, then its abort step; the job has left the
// queue file and no upload is open at the provider.
void finish_and_expect_nothing_open(UploadQueue& queue, const Job& job, const AttemptResult& result,
                                    const StubBucket& bucket, const std::filesystem::path& queue_file) {
    queue.finish_attempt(job, result);
    abort_cancelled_uploads(queue);
    EXPECT_EQ(bucket.open_uploads(), 0u);
    EXPECT_TRUE(parse_jobs(read_file(queue_file))->empty());
}

// However the run ended first (paused, a failed part, or not begun at all for a resumed job), a job
// cancelled while it runs has its open upload aborted: nothing with an upload id leaves the queue open.
TEST(Upload, ACancelAbortsTheOpenUploadWhateverStoppedTheRunFirst) {
    struct Case {
        const char* name;
        bool resumed;
        std::optional<StubReply> part_two;
        bool pause;
    };
    const Case cases[] = {{"paused first", false, std::nullopt, true},
                          {"a part failed first", false, StubReply{403, {}, ""}, false},
                          {"resumed with an upload id", true, std::nullopt, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StubBucket bucket;
        TempDir dir;
        write_file(dir / "f.bin", varied_bytes(80 * MiB, 6));  // more parts than run at once
        auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json");
        queue->enqueue({job_for(dir / "f.bin", "f.bin")});
        bucket.set_fault([&](const StubRequest& r) -> std::optional<StubReply> {
            const std::string part = StubBucket::query_value(r, "partNumber");
            if (part == "1" && c.pause) queue->pause();
            if (part == "2") return c.part_two;
            return std::nullopt;
        });
        auto job = queue->wait_for_job();
        ASSERT_TRUE(job);
        AttemptResult result = attempt_upload(*queue, *job);
        ASSERT_FALSE(result);
        if (c.resumed) {
            // The first run ended paused and kept its upload; the next run is cancelled before it begins.
            queue->finish_attempt(*job, result);
            bucket.set_fault(nullptr);
            queue->resume();
            job = queue->wait_for_job();
            ASSERT_TRUE(job && job->upload_id);
            queue->cancel_jobs(std::nullopt);
            result = attempt_upload(*queue, *job);
            EXPECT_EQ(result, std::unexpected(UploadFailure::removed()));
        } else {
            queue->cancel_jobs(std::nullopt);  // arrives while the thread still finishes its attempt
        }
        ASSERT_EQ(bucket.open_uploads(), 1u);
        finish_and_expect_nothing_open(*queue, *job, result, bucket, dir / "uploads.json");
    }
}

// A file cancelled while its attempt runs is settled when that attempt ends, by what the bucket then holds:
// a PUT or a completion under way that stores the object makes it uploaded (no abort for it, nothing under
// Failed), a cancel during the parts leaves nothing and is cancelled, its upload aborted. Until then the
// batch counts it as uploading, so that its cloud transfer log waits.
TEST(Upload, AFileCancelledWhileItGoesUpEndsAsTheBucketHoldsIt) {
    struct Case {
        const char* name;
        std::size_t size;
        std::function<bool(const StubRequest&)> cancel_at;
        UploadOutcome::Kind outcome;
        bool object;
        bool abort_sent;
    };
    const auto single_put = [](const StubRequest& r) { return r.method == "PUT" && r.query().empty(); };
    const auto completion = [](const StubRequest& r) { return r.method == "POST" && r.has_query("uploadId"); };
    const auto first_part = [](const StubRequest& r) { return StubBucket::query_value(r, "partNumber") == "1"; };
    const Case cases[] = {
        {"during its PUT", 5000, single_put, UploadOutcome::Kind::Uploaded, true, false},
        {"during its completion", 20 * MiB, completion, UploadOutcome::Kind::Uploaded, true, false},
        {"during its parts", 80 * MiB, first_part, UploadOutcome::Kind::Cancelled, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StubBucket bucket;
        TempDir dir;
        const std::string bytes = varied_bytes(c.size, 21);
        write_file(dir / "f.bin", bytes);
        write_file(dir / "g.bin", varied_bytes(100, 22));
        auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json");
        const std::uint64_t batch = queue->new_batch();
        Job job = job_for(dir / "f.bin", "f.bin"), other = job_for(dir / "g.bin", "g.bin");
        job.batch = other.batch = batch;
        queue->enqueue({job, other});
        std::atomic<bool> cancelled = false;
        std::optional<BatchSummary> while_running;
        bucket.set_fault([&](const StubRequest& r) -> std::optional<StubReply> {
            if (c.cancel_at(r) && !cancelled.exchange(true)) {
                queue->cancel_jobs(std::nullopt);  // Cancel all, as the request is under way
                while_running = queue->batch_summary(batch, "acc");
            }
            return std::nullopt;
        });
        const AttemptResult result = run_one_pass(*queue);
        ASSERT_TRUE(cancelled);
        ASSERT_TRUE(while_running);
        EXPECT_EQ(while_running->pending, 1u) << "the file under way still counts";
        EXPECT_EQ(while_running->cancelled, 1u) << "the file not begun is cancelled at once";
        abort_cancelled_uploads(*queue);

        const auto rows = queue->batch_rows(batch);
        const auto row = std::ranges::find(rows, "f.bin", &BatchRow::key);
        ASSERT_NE(row, rows.end());
        EXPECT_EQ(row->outcome.kind, c.outcome) << (result ? "" : result.error().message);
        EXPECT_EQ(bucket.object("f.bin").has_value(), c.object);
        if (c.object) {
            EXPECT_EQ(bucket.object("f.bin")->bytes, bytes);
        }
        EXPECT_EQ(bucket.open_uploads(), 0u);
        const auto requests = bucket.requests();
        EXPECT_EQ(std::ranges::any_of(requests, [](const StubRequest& r) { return r.method == "DELETE"; }),
                  c.abort_sent);
        const QueueSnapshot snapshot = queue->snapshot_all();
        EXPECT_TRUE(snapshot.rows.empty());
        EXPECT_TRUE(snapshot.refused_aborts.empty());
        EXPECT_EQ(snapshot.finished.size(), c.object ? 1u : 0u);
        EXPECT_EQ(snapshot.cancelled.size(), c.object ? 1u : 2u);
        const BatchSummary summary = queue->batch_summary(batch, "acc");
        EXPECT_EQ(summary.pending, 0u);
        EXPECT_EQ(summary.done, c.object ? 1u : 0u);
        const auto stored = parse_queue(read_file(dir / "uploads.json"));
        ASSERT_TRUE(stored);
        EXPECT_TRUE(stored->jobs.empty());
        EXPECT_TRUE(stored->aborts.empty());
    }
}

// A quit (or a kill) while the provider completes a multipart upload: after the restart the object found
// is this job's upload, not one that was there already, and no abort is sent for the completed upload.
TEST(Upload, AQuitDuringTheCompletionIsAnUploadAfterTheRestart) {
    StubBucket bucket;
    TempDir dir;
    const std::string bytes = varied_bytes(20 * MiB, 23);
    write_file(dir / "clip.mov", bytes);
    {
        auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json");
        bucket.set_fault([&](const StubRequest& r) -> std::optional<StubReply> {
            if (r.method == "POST" && r.has_query("uploadId")) {
                queue->stop();  // the program ends while the provider still completes the upload
                std::this_thread::sleep_for(std::chrono::seconds(2));  // past the request's next look at the stop
            }
            return std::nullopt;
        });
        queue->enqueue({job_for(dir / "clip.mov", "clip.mov")});
        ASSERT_FALSE(run_one_pass(*queue, false));  // killed: nothing after the request is recorded
        // The queue goes only once the provider's thread, which stopped it, is done with it.
        ASSERT_TRUE(wait_until([&] { return bucket.object("clip.mov").has_value(); }));
    }
    bucket.set_fault(nullptr);
    const RestoredQueue restored = restore_queue_file(dir / "uploads.json");
    ASSERT_EQ(restored.jobs.size(), 1u);
    EXPECT_TRUE(restored.jobs[0].upload_id);
    const std::size_t before = bucket.requests().size();
    auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json", "secret", restored);
    queue->resume();
    EXPECT_EQ(run_one_pass(*queue), UploadOutcome::Kind::Uploaded);
    abort_cancelled_uploads(*queue);
    for (std::size_t i = before; i < bucket.requests().size(); ++i) {
        EXPECT_NE(bucket.requests()[i].method, "DELETE") << "no abort of the completed upload";
        EXPECT_NE(bucket.requests()[i].method, "PUT") << "nothing is sent again";
    }
    EXPECT_EQ(bucket.object("clip.mov")->bytes, bytes);
    EXPECT_EQ(read_file(dir / "uploads.json"), "[]");
}

// Cancel all while a file's PUT or completion is under way, and the program ends before the answer, by a
// quit or a kill: after the restart the bucket is asked first. The object there, this file's bytes, makes it
// uploaded, with no abort sent and nothing under Failed; no object, once the request's time is up, makes it
// cancelled, its upload aborted.
TEST(Upload, ACancelCutOffByTheProgramsEndIsSettledByWhatTheBucketHolds) {
    struct Case {
        const char* name;
        std::size_t size;
        bool stored;
        bool killed;
    };
    const Case cases[] = {
        {"a PUT stored, then a quit", 5000, true, false},
        {"a PUT stored, then a kill", 5000, true, true},
        {"a completion stored, then a quit", 20 * MiB, true, false},
        {"a completion stored, then a kill", 20 * MiB, true, true},
        {"a PUT lost, then a quit", 5000, false, false},
        {"a completion lost, then a kill", 20 * MiB, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StubBucket bucket;
        TempDir dir;
        const std::string bytes = varied_bytes(c.size, 24);
        write_file(dir / "f.bin", bytes);
        std::uint64_t batch = 0;
        std::atomic<bool> answered = false;
        {
            auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json");
            batch = queue->new_batch();
            Job job = job_for(dir / "f.bin", "f.bin");
            job.batch = batch;
            queue->enqueue({job});
            bucket.set_fault([&, once = std::make_shared<std::once_flag>()](const StubRequest& r) {
                std::optional<StubReply> reply;
                const bool request = c.size > largest_single_put ? r.method == "POST" && r.has_query("uploadId")
                                                                 : r.method == "PUT" && r.query().empty();
                if (!request) return reply;
                std::call_once(*once, [&] {
                    queue->cancel_jobs(std::nullopt);  // Cancel all, then Stop backup
                    queue->stop();                     // the program ends while the request is under way
                    std::this_thread::sleep_for(std::chrono::seconds(2));  // past the request's look at the stop
                });
                if (!c.stored) reply = StubReply{.drop_connection = true};
                answered = true;
                return reply;
            });
            auto attempt = queue->wait_for_job();
            ASSERT_TRUE(attempt);
            const AttemptResult result = attempt_upload(*queue, *attempt);
            ASSERT_FALSE(result);
            if (!c.killed) queue->finish_attempt(*attempt, result);
            // The queue goes only once the provider's thread, which stopped it, is done with it.
            ASSERT_TRUE(wait_until([&] { return answered.load(); }));
        }
        ASSERT_EQ(bucket.object("f.bin").has_value(), c.stored);
        bucket.set_fault(nullptr);
        RestoredQueue restored = restore_queue_file(dir / "uploads.json");
        ASSERT_TRUE(restored.jobs.empty());
        ASSERT_EQ(restored.aborts.size(), 1u);
        EXPECT_TRUE(restored.aborts[0].unsettled);
        EXPECT_NE(restored.aborts[0].job.sent_at_ms, 0) << "when its request went out is kept";
        // A lost request settles only once its time is up (the next tests): the restart comes after it.
        if (!c.stored) restored.aborts[0].job.sent_at_ms = ms_ago(std::chrono::seconds(HttpAgent::request_limit_seconds));
        auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json", "secret", restored);
        EXPECT_EQ(queue->batch_summary(batch, "acc").pending, 1u) << "its cloud transfer log waits";
        const std::size_t before = bucket.requests().size();
        abort_cancelled_uploads(*queue);

        const auto rows = queue->batch_rows(batch);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].outcome.kind, c.stored ? UploadOutcome::Kind::Uploaded : UploadOutcome::Kind::Cancelled);
        EXPECT_EQ(queue->batch_summary(batch, "acc").pending, 0u);
        const bool abort = !c.stored && c.size > largest_single_put;
        // A completion the provider may still be making is aborted first while it lists the upload, and the
        // bucket asked again after the answer.
        const std::vector<std::string> expected = abort ? std::vector<std::string>{"HEAD", "GET", "DELETE", "HEAD"}
                                                        : std::vector<std::string>{"HEAD"};
        EXPECT_EQ(bucket.methods_since(before), expected);
        EXPECT_EQ(bucket.open_uploads(), 0u);
        if (c.stored) {
            EXPECT_EQ(bucket.object("f.bin")->bytes, bytes);
        }
        const QueueSnapshot snapshot = queue->snapshot_all();
        EXPECT_TRUE(snapshot.refused_aborts.empty());
        EXPECT_EQ(snapshot.finished.size(), c.stored ? 1u : 0u);
        EXPECT_EQ(read_file(dir / "uploads.json"), "[]");
        EXPECT_EQ(restore_outcomes(outcome_file_for(dir / "uploads.json")).outcomes.at(batch).at(0).outcome.kind,
                  rows[0].outcome.kind);
    }
}

// What the bucket holds for a file cancelled while its request was under way, as the restart reads it: the
// record of the cancelled job whose request went out, its row not written yet.
struct CutOffCancel {
    StubBucket bucket;
    TempDir dir;
    std::string bytes;
    Job job;

    CutOffCancel(std::size_t size, bool with_upload) : bytes(varied_bytes(size, 31)) {
        write_file(dir / "f.bin", bytes);
        job = job_for(dir / "f.bin", "f.bin");
        job.id = 7;
        job.batch = 3;
        job.sent = true;
        if (with_upload) {
            // The upload its completion was sent for, still open at the provider.
            const auto begun = s3_request(S3Client::create(test_account(bucket.endpoint()), "secret"), "POST", "f.bin",
                                          {{"uploads", ""}}, {{"x-amz-meta-xxh64", *job.xxh64}}, {});
            job.upload_id = xml_text_at(begun.value().body, {"InitiateMultipartUploadResult", "UploadId"}).value();
        }
    }
    std::shared_ptr<UploadQueue> restarted() {
        save_queue_file(dir / "uploads.json", {}, {StoredAbort{job, true, true}});
        return test_queue(test_account(bucket.endpoint()), dir / "uploads.json", "secret",
                          restore_queue_file(dir / "uploads.json"));
    }
    StubReply this_copy() const {
        return {200, {{"Content-Length", std::to_string(bytes.size())}, {"x-amz-meta-xxh64", *job.xxh64}}, ""};
    }
};

// A restart while a cancelled clip's completion is still under way (held on its way, or at the provider):
// the object not there yet proves nothing. While the provider lists the upload it is aborted, and after
// any answer the bucket is asked again: a completion that won makes the clip uploaded; an abort the provider
// refused leaves it cancelled with its parts shown under Failed, and Retry failed asks the bucket before it
// aborts, so that a completion that landed since writes the row again as uploaded.
TEST(Upload, ACompletionStillUnderWayAtTheRestartIsSettledByTheUploadsOwnState) {
    const StubReply refused{405, {}, "<Error><Code>MethodNotAllowed</Code></Error>"};
    struct Case {
        const char* name;
        bool upload_open;      // the provider still lists the upload
        bool abort_refused;    // it answers the abort 405, as one that aborts no uploads
        bool completion_wins;  // the completion lands before the second look
        std::vector<std::string> requests;
        UploadOutcome::Kind row;
    };
    const Case cases[] = {
        {"the completion lands during the abort",
         true,
         false,
         true,
         {"HEAD", "GET", "DELETE", "HEAD"},
         UploadOutcome::Kind::Uploaded},
        {"the abort confirmed", true, false, false, {"HEAD", "GET", "DELETE", "HEAD"}, UploadOutcome::Kind::Cancelled},
        {"the abort refused", true, true, false, {"HEAD", "GET", "DELETE", "HEAD"}, UploadOutcome::Kind::Cancelled},
        {"the upload gone", false, false, false, {"HEAD", "GET", "HEAD"}, UploadOutcome::Kind::Cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutOffCancel cut(20 * MiB, c.upload_open);
        if (!c.upload_open) cut.job.upload_id = "completed-or-aborted";
        auto queue = cut.restarted();
        int heads = 0;
        cut.bucket.set_fault([&](const StubRequest& r) -> std::optional<StubReply> {
            if (r.method == "HEAD" && ++heads == 2 && c.completion_wins) return cut.this_copy();
            if (r.method == "DELETE" && c.abort_refused) return refused;
            return std::nullopt;
        });
        const std::size_t before = cut.bucket.requests().size();
        abort_cancelled_uploads(*queue);
        EXPECT_EQ(cut.bucket.methods_since(before), c.requests);
        ASSERT_EQ(queue->batch_rows(3).size(), 1u);
        EXPECT_EQ(queue->batch_rows(3)[0].outcome.kind, c.row);
        const QueueSnapshot snapshot = queue->snapshot_all();
        EXPECT_TRUE(snapshot.look_ups.empty());
        EXPECT_EQ(snapshot.refused_aborts.size(), c.abort_refused ? 1u : 0u);
        EXPECT_EQ(cut.bucket.open_uploads(), c.abort_refused ? 1u : 0u);
        if (!c.abort_refused) {
            EXPECT_EQ(read_file(cut.dir / "uploads.json"), "[]");
            continue;
        }
        // The completion lands after the row was written; Retry failed asks the bucket first.
        cut.bucket.set_fault(nullptr);
        cut.bucket.put("f.bin", {cut.bytes, *cut.job.xxh64});
        const std::size_t retried = cut.bucket.requests().size();
        queue->retry_failed();
        abort_cancelled_uploads(*queue);
        EXPECT_EQ(cut.bucket.methods_since(retried), std::vector<std::string>{"HEAD"})
            << "no abort of the completed upload";
        EXPECT_EQ(queue->batch_rows(3).at(0).outcome.kind, UploadOutcome::Kind::Uploaded);
        EXPECT_EQ(restore_outcomes(outcome_file_for(cut.dir / "uploads.json")).outcomes.at(3).at(0).outcome.kind,
                  UploadOutcome::Kind::Uploaded);
        const QueueSnapshot after = queue->snapshot_all();
        EXPECT_TRUE(after.refused_aborts.empty());
        EXPECT_TRUE(after.cancelled.empty());
        EXPECT_EQ(after.finished.size(), 1u);
        EXPECT_EQ(read_file(cut.dir / "uploads.json"), "[]");
    }
}

// A restart while a cancelled file's PUT or completion may still be under way (it went out, and neither its
// answer nor the end of its time came): a look that finds nothing settles nothing. No row is written, no
// parts are named as left in the bucket, and the bucket is asked again within 30 s, unasked, so that the
// request that lands after the look makes the file uploaded. One whose time is up is settled by the look.
TEST(Upload, ALookThatFindsNothingWhileTheRequestMayBeUnderWaySettlesNothing) {
    const StubReply refused{405, {}, "<Error><Code>MethodNotAllowed</Code></Error>"};
    struct Case {
        const char* name;
        std::size_t size;
        std::chrono::seconds sent_ago;
        std::vector<std::string> requests;  // of the first look
        bool under_way;
    };
    const Case cases[] = {
        {"a PUT held", 5000, std::chrono::seconds(2), {"HEAD"}, true},
        {"a completion held, its abort refused", 20 * MiB, std::chrono::seconds(2), {"HEAD", "GET", "DELETE", "HEAD"},
         true},
        {"a PUT whose time is up", 5000, std::chrono::seconds(HttpAgent::request_limit_seconds + 1), {"HEAD"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutOffCancel cut(c.size, c.size > largest_single_put);
        cut.job.sent_at_ms = ms_ago(c.sent_ago);
        auto queue = cut.restarted();
        cut.bucket.set_fault([&](const StubRequest& r) -> std::optional<StubReply> {
            if (r.method == "DELETE") return refused;
            return std::nullopt;
        });
        const std::size_t before = cut.bucket.requests().size();
        abort_cancelled_uploads(*queue);
        EXPECT_EQ(cut.bucket.methods_since(before), c.requests);
        if (!c.under_way) {
            ASSERT_EQ(queue->batch_rows(3).size(), 1u);
            EXPECT_EQ(queue->batch_rows(3)[0].outcome.kind, UploadOutcome::Kind::Cancelled);
            continue;
        }
        EXPECT_TRUE(queue->batch_rows(3).empty()) << "no row while the request may land";
        const QueueSnapshot waiting = queue->snapshot_all();
        EXPECT_EQ(waiting.look_ups.size(), 1u);
        EXPECT_TRUE(waiting.refused_aborts.empty()) << "no parts named as left in the bucket";
        EXPECT_TRUE(waiting.cancelled.empty());
        const RestoredQueue kept = restore_queue_file(cut.dir / "uploads.json");
        ASSERT_EQ(kept.aborts.size(), 1u) << "the record outlives a quit";
        EXPECT_TRUE(kept.aborts[0].unsettled);
        EXPECT_EQ(kept.aborts[0].job.sent_at_ms, cut.job.sent_at_ms);

        // The request lands; the next look comes by itself, within 30 s of the first.
        cut.bucket.put("f.bin", {cut.bytes, *cut.job.xxh64});
        const auto looked = std::chrono::steady_clock::now();
        ASSERT_TRUE(wait_until([&] { return !queue->due_look_ups().empty(); }, std::chrono::seconds(40)));
        EXPECT_LE(std::chrono::steady_clock::now() - looked, std::chrono::seconds(30));
        const std::size_t again = cut.bucket.requests().size();
        abort_cancelled_uploads(*queue);
        EXPECT_EQ(cut.bucket.methods_since(again), std::vector<std::string>{"HEAD"});
        ASSERT_EQ(queue->batch_rows(3).size(), 1u);
        EXPECT_EQ(queue->batch_rows(3)[0].outcome.kind, UploadOutcome::Kind::Uploaded);
        EXPECT_EQ(queue->snapshot_all().finished.size(), 1u);
        EXPECT_EQ(read_file(cut.dir / "uploads.json"), "[]");
    }
}

// A request the provider answered is under way no more: a refused PUT leaves nothing for a look to wait for.
TEST(Upload, AnAnsweredRequestIsUnderWayNoMore) {
    StubBucket bucket;
    TempDir dir;
    write_file(dir / "a.jpg", varied_bytes(5000, 3));
    bucket.set_fault([](const StubRequest& r) -> std::optional<StubReply> {
        if (r.method == "PUT") return StubReply{403, {}, "<Error><Code>AccessDenied</Code></Error>"};
        return std::nullopt;
    });
    auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json", "secret", {});
    queue->enqueue({job_for(dir / "a.jpg", "a.jpg")});
    EXPECT_FALSE(run_one_pass(*queue));
    const RestoredQueue kept = restore_queue_file(dir / "uploads.json");
    ASSERT_EQ(kept.jobs.size(), 1u);
    EXPECT_TRUE(kept.jobs[0].sent);
    EXPECT_FALSE(request_may_be_under_way(kept.jobs[0], std::chrono::system_clock::now()));
}

// Dismiss of a cancelled file whose request went out asks the bucket once more: a completion that landed
// since makes it uploaded; else the row stays cancelled, its parts where they are, and the record goes.
TEST(Upload, DismissLooksOnceMoreBeforeTheRowStays) {
    const StubReply refused{405, {}, "<Error><Code>MethodNotAllowed</Code></Error>"};
    for (const bool landed : {true, false}) {
        SCOPED_TRACE(landed ? "the completion landed" : "nothing landed");
        CutOffCancel cut(20 * MiB, true);
        auto queue = cut.restarted();
        cut.bucket.set_fault([&](const StubRequest& r) -> std::optional<StubReply> {
            if (r.method == "DELETE") return refused;
            return std::nullopt;
        });
        abort_cancelled_uploads(*queue);
        ASSERT_EQ(queue->snapshot_all().refused_aborts.size(), 1u);
        EXPECT_EQ(queue->batch_rows(3).at(0).outcome.kind, UploadOutcome::Kind::Cancelled);

        if (landed) cut.bucket.put("f.bin", {cut.bytes, *cut.job.xxh64});
        LogCapture log("reelwarden::cloud::upload");
        queue->dismiss_abort(cut.job.id);
        EXPECT_TRUE(queue->snapshot_all().refused_aborts.empty()) << "the row goes from the Failed tab at once";
        ASSERT_EQ(queue->due_look_ups().size(), 1u) << "asked at once";
        const std::size_t before = cut.bucket.requests().size();
        abort_cancelled_uploads(*queue);
        EXPECT_EQ(cut.bucket.methods_since(before).front(), "HEAD");
        EXPECT_EQ(queue->batch_rows(3).at(0).outcome.kind,
                  landed ? UploadOutcome::Kind::Uploaded : UploadOutcome::Kind::Cancelled);
        EXPECT_TRUE(queue->snapshot_all().refused_aborts.empty());
        EXPECT_EQ(read_file(cut.dir / "uploads.json"), "[]");
        const bool left = std::ranges::any_of(log.lines(), [](const std::string& line) {
            return line.find("is left in the bucket at the user's word") != std::string::npos;
        });
        EXPECT_EQ(left, !landed);
        queue->retry_failed();
        EXPECT_TRUE(queue->due_look_ups().empty());
        EXPECT_TRUE(queue->due_aborts().empty());
    }
}

// The record of upload outcomes cut short by a power cut is set aside: the files of a pending cloud transfer
// log whose rows went with it are looked up in the bucket before the log is written, so that a photo whole in
// the bucket reads "uploaded" and only one the bucket lacks "not uploaded". The look outlives a quit.
TEST(Upload, ARowLostWithARecordSetAsideIsLookedUpInTheBucket) {
    StubBucket bucket;
    TempDir dir;
    const settings::CloudAccount account = test_account(bucket.endpoint());
    write_file(dir / "a.jpg", varied_bytes(3000, 1));
    write_file(dir / "b.jpg", varied_bytes(4000, 2));
    Job a = job_for(dir / "a.jpg", "a.jpg");
    Job b = job_for(dir / "b.jpg", "b.jpg");
    a.id = 1;
    b.id = 2;
    a.batch = b.batch = 1;
    bucket.put("a.jpg", {read_file(dir / "a.jpg"), *a.xxh64});
    const std::string logs =
        serialize_pending_logs({{PendingCloudLog{account, "Card", {a, b}, dir / "logs", 1, false}, {}}});
    write_file(dir / "cloud-logs.json", logs);
    write_file(dir / "uploads.json", "[]");
    const std::string outcomes = serialize_outcomes({{1, {BatchRow{"acc", a.path, a.key, a.xxh64,
                                                                   {UploadOutcome::Kind::Uploaded, {}}, a.size}}}});
    write_file(dir / "uploads-outcomes.json", outcomes.substr(0, outcomes.size() / 2));
    {
        auto queue = test_queue(account, dir / "uploads.json", "secret", restore_queue_file(dir / "uploads.json"));
        EXPECT_EQ(restore_pending_logs(dir / "cloud-logs.json", {account}, *queue).size(), 1u);
        EXPECT_EQ(queue->batch_summary(1, "acc").pending, 2u) << "the log waits for the bucket's word";
    }
    const RestoredQueue kept = restore_queue_file(dir / "uploads.json");
    ASSERT_EQ(kept.aborts.size(), 2u);
    EXPECT_TRUE(kept.aborts[0].lost && kept.aborts[1].lost);

    auto queue = test_queue(account, dir / "uploads.json", "secret", kept);
    std::vector<PendingCloudLog> pending = restore_pending_logs(dir / "cloud-logs.json", {account}, *queue);
    ASSERT_EQ(pending.size(), 1u);
    const std::size_t before = bucket.requests().size();
    abort_cancelled_uploads(*queue);
    EXPECT_EQ(bucket.methods_since(before), (std::vector<std::string>{"HEAD", "HEAD"})) << "nothing is aborted";
    const auto rows = queue->batch_rows(1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].key, "a.jpg");
    EXPECT_EQ(rows[0].outcome.kind, UploadOutcome::Kind::Uploaded);
    EXPECT_EQ(queue->batch_summary(1, "acc").pending, 0u);
    EXPECT_EQ(read_file(dir / "uploads.json"), "[]");

    write_cloud_transfer_logs(pending, *queue, 0);
    std::vector<std::filesystem::path> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "logs")) written.push_back(entry.path());
    ASSERT_EQ(written.size(), 1u);
    const std::string text = read_file(written[0]);
    EXPECT_NE(text.find(",a.jpg,3000,"), std::string::npos) << text;
    EXPECT_NE(text.find(",uploaded,"), std::string::npos) << text;
    EXPECT_NE(text.find(",not uploaded,"), std::string::npos) << text;
    EXPECT_EQ(text.find("cancelled"), std::string::npos) << text;
}

// The look at the bucket after a restart, and before an upload, takes only this copy for the file's upload:
// an object under its key without its checksum, or with it but of another size, is another file's. The
// record is not uploaded, and the other object stays as it is.
TEST(Upload, AnotherObjectUnderTheKeyIsNotTheFilesUpload) {
    struct Case {
        const char* name;
        std::size_t extra;          // bytes more than the file's
        std::optional<int> seed;    // other bytes; none: the file's own
        bool carries_its_checksum;  // the object's xxh64 metadata is the file's
    };
    const Case cases[] = {
        {"another checksum", 0, 41, false},
        {"no checksum", 0, std::nullopt, false},
        {"its checksum, another size", 1, std::nullopt, true},
    };
    for (const std::size_t size : {std::size_t{5000}, 20 * MiB})
        for (const Case& c : cases) {
            SCOPED_TRACE(fmt::format("{} bytes, {}", size, c.name));
            CutOffCancel cut(size, size > largest_single_put);
            const std::string other = (c.seed ? varied_bytes(size, *c.seed) : cut.bytes) + std::string(c.extra, 'x');
            const StubBucket::Object object{other, c.carries_its_checksum ? *cut.job.xxh64 : std::string()};
            cut.bucket.put("f.bin", object);

            // Cancelled while its request was under way: the look-up after the restart.
            auto queue = cut.restarted();
            abort_cancelled_uploads(*queue);
            ASSERT_EQ(queue->batch_rows(3).size(), 1u);
            EXPECT_EQ(queue->batch_rows(3)[0].outcome.kind, UploadOutcome::Kind::Cancelled);
            EXPECT_TRUE(queue->snapshot_all().finished.empty());

            // Sent, then a quit before its check: the next attempt's look.
            Job queued = cut.job;
            queued.upload_id.reset();
            save_queue_file(cut.dir / "uploads.json", {queued});
            auto resumed = test_queue(test_account(cut.bucket.endpoint()), cut.dir / "uploads.json", "secret",
                                      restore_queue_file(cut.dir / "uploads.json"));
            resumed->resume();
            EXPECT_EQ(
                run_one_pass(*resumed),
                std::unexpected(UploadFailure::permanent("a different file is already in the bucket under this name")));
            const auto stored = cut.bucket.object("f.bin");
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->bytes, object.bytes);
            EXPECT_EQ(stored->checksum, object.checksum);
        }
}

// A job that turns out to be in the bucket already leaves the queue; an upload it had begun is aborted.
TEST(Upload, AFileAlreadyInTheBucketAbortsTheUploadItHadBegun) {
    StubBucket bucket;
    TempDir dir;
    const std::string bytes = varied_bytes(80 * MiB, 7);  // more parts than run at once
    auto queue = queue_pausing_at_the_first_part(bucket, dir, bytes);
    EXPECT_EQ(run_one_pass(*queue), std::unexpected(UploadFailure::paused()));
    ASSERT_EQ(bucket.open_uploads(), 1u);
    bucket.set_fault(nullptr);
    // Meanwhile another copy of the same file reached the bucket.
    auto other = test_queue(test_account(bucket.endpoint()), std::nullopt);
    other->enqueue({job_for(dir / "f.bin", "f.bin")});
    EXPECT_EQ(run_one_pass(*other), UploadOutcome::Kind::Uploaded);
    ASSERT_EQ(bucket.open_uploads(), 1u);
    queue->resume();
    auto job = queue->wait_for_job();
    ASSERT_TRUE(job);
    job->check_first = true;
    const AttemptResult result = attempt_upload(*queue, *job);
    EXPECT_EQ(result, UploadOutcome::Kind::AlreadyThere);
    finish_and_expect_nothing_open(*queue, *job, result, bucket, dir / "uploads.json");
}

// Pausing during a run lets the parts in flight finish and be recorded, sends no more and keeps the
// upload open; the next run after resuming sends only what is missing.
TEST(Upload, PauseDuringAMultipartRunKeepsTheUploadOpen) {
    StubBucket bucket;
    TempDir dir;
    const std::string bytes = varied_bytes(80 * MiB, 11);
    auto queue = queue_pausing_at_the_first_part(bucket, dir, bytes);
    EXPECT_EQ(run_one_pass(*queue), std::unexpected(UploadFailure::paused()));
    const Job saved = parse_jobs(read_file(dir / "uploads.json"))->at(0);
    ASSERT_TRUE(saved.upload_id);
    EXPECT_EQ(bucket.open_uploads(), 1u);
    EXPECT_LT(saved.parts.size(), 10u);
    EXPECT_EQ(bucket.sent_parts().size(), saved.parts.size());
    bucket.set_fault(nullptr);
    queue->resume();
    EXPECT_EQ(run_one_pass(*queue), UploadOutcome::Kind::Uploaded);
    EXPECT_EQ(bucket.sent_parts().size(), 10u);
    EXPECT_EQ(bucket.object("f.bin")->bytes, bytes);
}

// A provider that lists no parts of an upload (405 MethodNotAllowed, 501 NotImplemented): a paused
// upload cannot be resumed part by part, so it is begun again, whole, and the old one is aborted.
TEST(Upload, AnUploadWhosePartsCannotBeListedIsBegunAgainAndTheOldOneAborted) {
    for (const StubReply& refusal : {StubReply{405, {}, "<Error><Code>MethodNotAllowed</Code></Error>"},
                                     StubReply{501, {}, "<Error><Code>NotImplemented</Code></Error>"}}) {
        SCOPED_TRACE(refusal.status);
        StubBucket bucket;
        TempDir dir;
        const std::string bytes = varied_bytes(80 * MiB, 12);
        auto queue = queue_pausing_at_the_first_part(bucket, dir, bytes);
        EXPECT_EQ(run_one_pass(*queue), std::unexpected(UploadFailure::paused()));
        const std::optional<std::string> first_upload = parse_jobs(read_file(dir / "uploads.json"))->at(0).upload_id;
        ASSERT_TRUE(first_upload);
        bucket.set_fault([&](const StubRequest& r) -> std::optional<StubReply> {
            if (r.method == "GET" && r.has_query("uploadId")) return refusal;
            return std::nullopt;
        });
        queue->resume();
        EXPECT_EQ(run_one_pass(*queue), UploadOutcome::Kind::Uploaded);
        ASSERT_TRUE(bucket.object("f.bin"));
        EXPECT_EQ(bucket.object("f.bin")->bytes, bytes);
        // The old upload waits in the file for its abort, which the thread's next step sends.
        const auto stored = parse_queue(read_file(dir / "uploads.json"));
        ASSERT_EQ(stored->aborts.size(), 1u);
        EXPECT_EQ(stored->aborts[0].job.upload_id, first_upload);
        EXPECT_EQ(bucket.open_uploads(), 1u);
        abort_cancelled_uploads(*queue);
        EXPECT_EQ(bucket.open_uploads(), 0u);
        EXPECT_EQ(read_file(dir / "uploads.json"), "[]");
    }
}

// The same against the local S3 server, which lists no parts and aborts no uploads: paused halfway (as
// its file is read, by a watch on the folder's own tmpfs), then resumed, the upload thread sends the file
// again and the object in the bucket is the file, byte for byte.
TEST(Upload, APausedUploadResumesWholeOnAServerThatListsNoParts) {
    LocalS3Server server;
    if (!LocalS3Server::program())
        GTEST_SKIP() << "s3rver is not installed (scripts/install-deps puts it in the build folder)";
    ASSERT_TRUE(server.running()) << "s3rver did not start";
    if (!have_program("aws") || !have_program("xxhsum")) GTEST_SKIP() << "aws or xxhsum missing";
    TempDir dir;
    TmpfsMount media(dir / "media", "128m");
    if (!media.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted (it needs root)";
    const std::string bytes = varied_bytes(80 * MiB, 13);  // ten parts of 8 MiB
    write_file(media.path() / "clip.mov", bytes);
    auto queue = test_queue(test_account(server.endpoint(), LocalS3Server::key_id), dir / "uploads.json",
                            LocalS3Server::secret);
    const Job job = job_for(media.path() / "clip.mov", "prod/clip.mov");  // read before the watch begins
    // The fifth part's read: four parts are on their way, six are still to come.
    const FileHook halfway(media.path(), "clip.mov", 5, FAN_ACCESS_PERM, [&](int) {
        queue->pause();
        return true;
    });
    ASSERT_TRUE(halfway.ready()) << "fanotify is not available";
    const UploadThread upload_thread(queue);
    queue->enqueue({job});
    const auto stored_job = [&] {
        const auto jobs = parse_jobs(read_file(dir / "uploads.json"));
        return jobs && jobs->size() == 1 ? std::optional((*jobs)[0]) : std::nullopt;
    };
    ASSERT_TRUE(wait_until([&] {
        const auto rows = queue->snapshot_all().rows;
        return halfway.fired() && rows.size() == 1 && !rows[0].running;
    }));
    const auto paused = stored_job();
    ASSERT_TRUE(paused && paused->upload_id);
    EXPECT_GE(paused->parts.size(), 1u);
    EXPECT_LE(paused->parts.size(), 5u);

    queue->resume();
    ASSERT_TRUE(wait_until([&] {
        const auto rows = queue->snapshot_all().rows;
        return rows.empty() || rows[0].error;
    }));
    const auto rows = queue->snapshot_all().rows;
    ASSERT_TRUE(rows.empty()) << *rows[0].error;
    const auto copy = dir / "copy.mov";
    const std::string got = capture_output(
        server.aws("s3api get-object --bucket bkt --key prod/clip.mov '" + copy.string() + "' 2>&1"));
    ASSERT_TRUE(std::filesystem::exists(copy)) << got;
    EXPECT_EQ(capture_output("xxhsum -H1 '" + copy.string() + "'").substr(0, 16), checksum_of(bytes));
    EXPECT_EQ(std::filesystem::file_size(copy), bytes.size());
    // The server answers the abort of the first upload that it aborts none: nothing is left to retry.
    ASSERT_TRUE(wait_until([&] { return read_file(dir / "uploads.json") == "[]"; })) << read_file(dir / "uploads.json");
}

// A cancelled job's open upload is kept in uploads.json until its abort is confirmed: a quit right after
// the cancel (the thread had no pass since) leaves the abort to the next start, which sends it at once,
// though the restored jobs wait to be resumed.
TEST(Upload, AnAbortLeftByAQuitIsSentAtTheNextStart) {
    StubBucket bucket;
    TempDir dir;
    write_file(dir / "other.bin", varied_bytes(1000, 3));
    {
        auto queue = queue_pausing_at_the_first_part(bucket, dir, varied_bytes(80 * MiB, 14));
        EXPECT_EQ(run_one_pass(*queue), std::unexpected(UploadFailure::paused()));
        ASSERT_EQ(bucket.open_uploads(), 1u);
        queue->enqueue({job_for(dir / "other.bin", "other.bin")});
        queue->cancel_jobs(1);
    }
    const RestoredQueue restored = restore_queue_file(dir / "uploads.json");
    ASSERT_EQ(restored.aborts.size(), 1u);
    ASSERT_EQ(restored.jobs.size(), 1u);
    bucket.set_fault(nullptr);
    auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json", "secret", restored);
    const UploadThread upload_thread(queue);
    ASSERT_TRUE(wait_until([&] { return bucket.open_uploads() == 0; }));
    ASSERT_TRUE(wait_until([&] { return parse_queue(read_file(dir / "uploads.json"))->aborts.empty(); }));
    EXPECT_EQ(parse_jobs(read_file(dir / "uploads.json"))->size(), 1u) << "the held job stays";
    EXPECT_FALSE(bucket.object("other.bin")) << "held jobs wait for resume";
}

// What the provider answers to an abort is logged as it is; only a confirmation, an upload gone already or
// a provider that aborts none settles an abort the queue sent on its own. A refusal keeps the record, shown
// with the answer, and the next retry sends it again.
TEST(Upload, AnAbortIsKeptUntilTheProviderConfirmsIt) {
    struct Case {
        StubReply reply;
        std::string logged;
        std::optional<std::string> kept;  // the answer shown while the record is kept
    };
    const Case cases[] = {
        {{204, {}, ""}, "info: aborted the unfinished upload of k.mov", std::nullopt},
        {{404, {}, "<Error><Code>NoSuchUpload</Code></Error>"},
         "info: the unfinished upload of k.mov was gone already",
         std::nullopt},
        {{405, {}, "<Error><Code>MethodNotAllowed</Code></Error>"},
         "warning: cannot abort the unfinished upload of k.mov: the provider aborts no uploads, so its parts may stay "
         "in the bucket",
         std::nullopt},
        {{403, {}, "<Error><Code>AccessDenied</Code><Message>Access Denied</Message></Error>"},
         "warning: cannot abort the unfinished upload of k.mov: AccessDenied (HTTP 403): Access Denied",
         "AccessDenied (HTTP 403): Access Denied"},
        {{503, {}, "<Error><Code>SlowDown</Code></Error>"},
         "warning: cannot abort the unfinished upload of k.mov: SlowDown (HTTP 503)",
         "SlowDown (HTTP 503)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        std::atomic<bool> refusing = true;
        StubHttpServer server([&](const StubRequest&) { return refusing ? c.reply : StubReply{204, {}, ""}; });
        TempDir dir;
        auto queue = test_queue(test_account(server.endpoint()), dir / "uploads.json");
        write_file(dir / "k.mov", "parts");
        Job job = job_for(dir / "k.mov", "k.mov");
        job.upload_id = "up-1";
        queue->abort_later(job);
        LogCapture log("reelwarden::cloud::upload");
        abort_cancelled_uploads(*queue);
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.logged});
        EXPECT_TRUE(queue->due_aborts().empty()) << "a refused abort waits for a retry";
        const auto shown = queue->snapshot_all().refused_aborts;
        EXPECT_EQ(parse_queue(read_file(dir / "uploads.json"))->aborts.size(), c.kept ? 1u : 0u);
        if (!c.kept) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], (AbortRow{"acc", dir / "k.mov", job.size, *c.kept}));
        refusing = false;
        queue->retry_failed();
        abort_cancelled_uploads(*queue);
        EXPECT_TRUE(queue->snapshot_all().refused_aborts.empty());
        EXPECT_EQ(read_file(dir / "uploads.json"), "[]");
    }
}

TEST(Upload, ChecksOfTheFileAndTheBucket) {
    StubBucket bucket;
    TempDir dir;
    const std::string bytes = varied_bytes(5000, 6);
    write_file(dir / "f.bin", bytes);
    auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json");
    const auto attempt = [&](Job job) {
        queue->enqueue({job});
        return run_one_pass(*queue);
    };
    Job changed = job_for(dir / "f.bin", "f.bin");
    changed.mtime_ms -= 2001;
    EXPECT_EQ(attempt(changed),
              std::unexpected(UploadFailure::permanent((dir / "f.bin").string() + " changed since the transfer")));
    Job wrong = job_for(dir / "f.bin", "f.bin");
    wrong.mtime_ms -= 2000;
    wrong.xxh64 = "0000000000000000";
    EXPECT_EQ(attempt(wrong), std::unexpected(UploadFailure::permanent(
                                  (dir / "f.bin").string() + " reads differently from the transfer's checksum")));
    EXPECT_EQ(attempt(job_for(dir / "f.bin", "f.bin", false)), UploadOutcome::Kind::Uploaded);

    Job again = job_for(dir / "f.bin", "f.bin");
    again.xxh64 = checksum_of(bytes);
    std::transform(again.xxh64->begin(), again.xxh64->end(), again.xxh64->begin(), ::toupper);
    again.check_first = true;
    const std::size_t puts_before = bucket.requests().size();
    EXPECT_EQ(attempt(again), UploadOutcome::Kind::AlreadyThere);
    for (std::size_t i = puts_before; i < bucket.requests().size(); ++i) EXPECT_NE(bucket.requests()[i].method, "PUT");

    write_file(dir / "g.bin", varied_bytes(5000, 8));
    Job other = job_for(dir / "g.bin", "f.bin");
    other.keep_existing = true;
    EXPECT_EQ(attempt(other),
              std::unexpected(UploadFailure::permanent("a different file is already in the bucket under this name")));
}

// A file that cannot be read fails the job with the system's reason and sends nothing; a named pipe
// where the copy was is refused at once rather than waited on for a writer.
TEST(Upload, AFileThatCannotBeReadFailsWithTheReason) {
    StubBucket bucket;
    TempDir dir;
    const std::filesystem::path path = dir / "f.bin";
    write_file(path, varied_bytes(5000, 6));
    auto queue = test_queue(test_account(bucket.endpoint()), dir / "uploads.json");
    const auto refused = [&](const std::string& reason) {
        return std::unexpected(UploadFailure::permanent(path.string() + " can't be read (" + reason + ")"));
    };
    Job gone = job_for(path, "gone.bin");
    Job piped = job_for(path, "piped.bin");
    std::filesystem::remove(path);
    queue->enqueue({gone});
    EXPECT_EQ(run_one_pass(*queue), refused("No such file or directory (os error 2)"));
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    queue->enqueue({piped});
    EXPECT_EQ(run_one_pass(*queue), refused("not a regular file"));
    for (const auto& request : bucket.requests()) EXPECT_NE(request.method, "PUT");
}

// An object is never replaced by another file: before anything is sent, an object under the key must be
// this copy (its bytes, and its path where the object records one), or the job fails; a later version of a
// file replaces only the object that records its own path and the checksum of one of its earlier versions
// (another computer's file of the same path carries other bytes). Every object sent records both. Against the local S3 server, objects put there first by the aws command line.
TEST(Upload, AnObjectIsNeverReplacedByAnotherFile) {
    LocalS3Server server;
    if (!LocalS3Server::program())
        GTEST_SKIP() << "s3rver is not installed (scripts/install-deps puts it in the build folder)";
    ASSERT_TRUE(server.running()) << "s3rver did not start";
    if (!have_program("aws")) GTEST_SKIP() << "the aws command line is not installed";
    TempDir dir;
    const std::string bytes = varied_bytes(5000, 21), other = varied_bytes(5000, 22);
    write_file(dir / "caf%E9.JPG", bytes);
    write_file(dir / "other.JPG", other);
    const std::string copy_path = "Day 1/caf%25E9.JPG", recorded = "Day%201/caf%2525E9.JPG";
    struct Case {
        const char* name;
        std::optional<std::string> metadata;  // of an object put there first with the other file's bytes or these
        bool same_bytes;
        AttemptResult result;
        std::vector<std::string> replaces = {};  // the checksums of its earlier versions, for a later version
    };
    const UploadFailure refused = UploadFailure::permanent("a different file is already in the bucket under this name");
    const Case cases[] = {
        {"no object", std::nullopt, false, UploadOutcome::Kind::Uploaded},
        {"another file's bytes", "xxh64=" + checksum_of(other), false, std::unexpected(refused)},
        {"another file's bytes, no metadata", "", false, std::unexpected(refused)},
        {"these bytes, another copy's path", "xxh64=" + checksum_of(bytes) + ",path=Day%201/caf%25E9.JPG", true,
         std::unexpected(refused)},
        {"these bytes, this copy's path", "xxh64=" + checksum_of(bytes) + ",path=" + recorded, true,
         UploadOutcome::Kind::AlreadyThere},
        {"these bytes, no path recorded", "xxh64=" + checksum_of(bytes), true, UploadOutcome::Kind::AlreadyThere},
        // A later version of a file (a cloud transfer log rewritten) replaces its own earlier object alone.
        {"a later version over its earlier one",
         "xxh64=" + checksum_of(other) + ",path=" + recorded,
         false,
         UploadOutcome::Kind::Uploaded,
         {checksum_of("first"), checksum_of(other)}},
        {"a later version over another's of its path",
         "xxh64=" + checksum_of(other) + ",path=" + recorded,
         false,
         std::unexpected(refused),
         {checksum_of("first")}},
        {"a later version over another copy's",
         "xxh64=" + checksum_of(other) + ",path=Day%201/caf%25E9.JPG",
         false,
         std::unexpected(refused),
         {checksum_of(other)}},
        {"a later version over one without a path",
         "xxh64=" + checksum_of(other),
         false,
         std::unexpected(refused),
         {checksum_of(other)}},
    };
    auto queue = test_queue(test_account(server.endpoint(), LocalS3Server::key_id), dir / "uploads.json",
                            LocalS3Server::secret);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = fmt::format("k{}/{}", ++n, copy_path);
        if (c.metadata) {
            const auto first = dir / (c.same_bytes ? "caf%E9.JPG" : "other.JPG");
            const std::string metadata = c.metadata->empty() ? "" : " --metadata '" + *c.metadata + "'";
            capture_output(server.aws("s3api put-object --bucket bkt --key '" + key + "' --body '" + first.string() +
                                      "'" + metadata));
        }
        Job job = job_for(dir / "caf%E9.JPG", key);
        job.copy_path = copy_path;
        job.replaces = c.replaces;
        queue->enqueue({job});
        EXPECT_EQ(run_one_pass(*queue), c.result);
        queue->cancel_jobs(std::nullopt);
        const bool sent = c.result == AttemptResult(UploadOutcome::Kind::Uploaded);
        const auto copy = dir / "copy";
        std::filesystem::remove(copy);
        capture_output(server.aws("s3api get-object --bucket bkt --key '" + key + "' '" + copy.string() + "'"));
        EXPECT_EQ(read_file(copy), c.metadata && !c.same_bytes && !sent ? other : bytes);
        if (!sent) continue;
        const std::string head = capture_output(
            server.aws("s3api head-object --bucket bkt --key '" + key + "' --query Metadata --output json"));
        EXPECT_NE(head.find("\"xxh64\": \"" + checksum_of(bytes) + "\""), std::string::npos) << head;
        EXPECT_NE(head.find("\"path\": \"" + recorded + "\""), std::string::npos) << head;
    }
}

TEST(Upload, StartUpReadsTheQueueFileAndHoldsItsJobs) {
    if (!KeyringSession::available()) GTEST_SKIP() << "dbus-daemon, gnome-keyring or secret-tool missing";
    KeyringSession keyring;
    if (!keyring.ready()) GTEST_SKIP() << "gnome-keyring-daemon did not come up on the test bus";
    StubBucket bucket;
    TempDir dir;
    write_file(dir / "a.wav", varied_bytes(100, 9));
    Job job = job_for(dir / "a.wav", "a.wav");
    job.id = 4;
    job.error = "earlier failure";
    save_queue_file(dir / "uploads.json", {job});
    auto [queue, upload_thread] = upload_queue_start(dir / "uploads.json", {test_account(bucket.endpoint())});
    const auto rows = queue->snapshot_all().rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].held);
    EXPECT_FALSE(rows[0].error);
    queue->resume();
    ASSERT_TRUE(wait_until([&] {
        const auto now = queue->snapshot_all().rows;
        return !now.empty() && now[0].error;
    }));
    EXPECT_EQ(queue->snapshot_all().rows[0].error, "No key saved: Edit… to enter it");
    EXPECT_TRUE(bucket.requests().empty());
}

}  // namespace
}  // namespace reelwarden::cloud
