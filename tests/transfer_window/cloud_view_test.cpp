/*
 * These tests turn the state of an upload queue into the cards, cells and texts of the transfer
 * window. For cards and cells a real queue is filled, its outcomes are recorded through its own
 * calls, and the resulting batch summary, with the batch rows for cells, is handed to cloud_card
 * or cloud_cell. The view of a cloud-only run needs no queue and is built from plain totals. Both
 * the summary and the rows are read after the last change to the queue, since the views show the
 * state at that moment.
 */
#include "transfer_window/cloud_view.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace reelwarden::transfer_window {
namespace {

// A real upload queue in a temporary folder, its thread not started: the outcomes are recorded through the
// queue's own calls, as the upload thread records them.
struct Queue {
    // Declared before the queue on purpose: members are destroyed in reverse order, so the queue
    // is gone before the folder that holds its uploads.json is removed.
    testing::TempDir dir;
    std::unique_ptr<cloud::UploadQueue> queue;
    // One batch id shared by all jobs of this fixture, whatever their account; summary() then
    // picks one account's share out of it.
    std::uint64_t batch = 0;

    Queue() {
        // Two accounts that differ in whether they are connected, so that a test chooses the
        // disconnected case just by queueing for "off".
        settings::CloudAccount on{.id = "acc", .label = "B2", .bucket = "bkt", .connected = true};
        settings::CloudAccount off{.id = "off", .label = "Old", .bucket = "bkt", .connected = false};
        queue = std::make_unique<cloud::UploadQueue>(
            dir / "uploads.json", std::vector{on, off},
            [](const std::string&) -> std::expected<std::string, std::string> { return "secret"; },
            cloud::RestoredQueue{});
        batch = queue->new_batch();
    }
    // Queues one job per path for the account and returns them as queued (with their ids).
    std::vector<cloud::Job> enqueue(const std::vector<std::string>& paths, const std::string& account = "acc",
                                    std::uint64_t size = 1'000'000) {
        std::vector<cloud::Job> jobs;
        for (const auto& path : paths)
            jobs.push_back({.account = account, .path = path, .key = "k" + path, .size = size, .batch = batch});
        // The queue hands out the ids, and later calls such as cancel_jobs and set_running need
        // them, so the jobs are read back from a snapshot. The snapshot covers the whole queue,
        // hence the match on both path and account: the same path may be queued for each account.
        queue->enqueue(jobs);
        std::vector<cloud::Job> queued;
        for (const auto& row : queue->snapshot_all().rows)
            for (const auto& job : jobs)
                if (row.path == job.path && row.account == job.account) {
                    cloud::Job copy = job;
                    copy.id = row.id;
                    // The result follows the order of the snapshot's rows, not that of the paths
                    // given. Tests that index it, such as jobs[2] for the third path, rely on the
                    // two orders being the same.
                    queued.push_back(copy);
                }
        return queued;
    }
    void uploaded(const cloud::Job& job, cloud::UploadOutcome::Kind kind = cloud::UploadOutcome::Kind::Uploaded) {
        queue->finish_attempt(job, kind);
    }
    void failed(const cloud::Job& job, std::string why) {
        // The failure is made as a permanent one, with why as the text a cell later shows after
        // "Failed · ".
        queue->finish_attempt(job, std::unexpected(cloud::UploadFailure::permanent(std::move(why))));
    }
    cloud::BatchSummary summary(const std::string& account = "acc") const {
        return queue->batch_summary(batch, account);
    }
};

std::vector<std::string> paths(int count, const std::string& stem = "/card/F") {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(stem + std::to_string(i) + ".MP4");
    return out;
}

TEST(CloudCards, FollowTheBatch) {
    // The last two flags choose the summary line: with the final one set the files come straight
    // from the source, with the one before it set they come from Primary once the transfer is
    // over. The card starts at "Waiting" before any job exists, and it is the base for all the
    // cases below.
    const DestinationCard base = initial_cloud_card({"acc", "B2", false, true});
    EXPECT_EQ(base, (DestinationCard{"B2", "Cloud", "Backup", "Waiting", "Uploaded from the source.", 0.0F,
                                     StatusKind::paused}));
    EXPECT_EQ(initial_cloud_card({"acc", "B2", true, false}).summary, "Uploaded from Primary after the transfer.");

    struct Case {
        // Shown by SCOPED_TRACE when a case fails, since all cases share the same expectations.
        const char* why;
        std::function<void(Queue&)> make;
        // The account whose share of the batch is summarised; it has to be the one that make
        // queues for.
        std::string account;
        DestinationCard card;
    };
    const std::vector<Case> cases{
        {"uploading",
         [](Queue& q) {
             const auto jobs = q.enqueue(paths(40));
             // Each job has the default size of 1,000,000 bytes, so 12 of 40 done leaves 28 jobs,
             // or 28 MB, and a progress of 12 / 40 = 0.3.
             for (int i = 0; i < 12; ++i) q.uploaded(jobs[i]);
         },
         "acc",
         {"B2", "Cloud", "Backup", "Uploading", "12 of 40 files · 28 MB left", 0.3F, StatusKind::busy}},
        {"disconnected",
         [](Queue& q) { q.enqueue(paths(2), "off"); },
         "off",
         {"B2", "Cloud", "Backup", "Waiting", "The account is disconnected: connect it in Preferences › Cloud.", 0.0F,
          StatusKind::warning}},
        {"paused",
         [](Queue& q) {
             const auto jobs = q.enqueue(paths(3));
             q.uploaded(jobs[0]);
             // Pausing comes after one upload was recorded, so the card keeps the 1 of 3 it had
             // reached instead of going back to zero.
             q.queue->pause();
         },
         "acc",
         {"B2", "Cloud", "Backup", "Paused", "1 of 3 files · Resume in the Cloud backup sidebar.", 1.0F / 3,
          StatusKind::paused}},
        {"failed",
         [](Queue& q) {
             const auto jobs = q.enqueue(paths(3));
             // One upload and two failures settle all three jobs: the bar is full at 1.0 although
             // the status is "Failed", because failed jobs count as finished.
             q.uploaded(jobs[0]);
             q.failed(jobs[1], "403");
             q.failed(jobs[2], "403");
         },
         "acc",
         {"B2", "Cloud", "Backup", "Failed", "2 files failed · Retry in the Ingest window.", 1.0F,
          StatusKind::warning}},
        {"all cancelled",
         [](Queue& q) {
             q.enqueue(paths(3));
             // nullopt names no single job and cancels all of them. Unlike failures, cancelled
             // jobs do not fill the bar, which stays at 0.0.
             q.queue->cancel_jobs(std::nullopt);
         },
         "acc",
         {"B2", "Cloud", "Backup", "Cancelled", "3 files cancelled.", 0.0F, StatusKind::warning}},
        {"uploaded",
         [](Queue& q) {
             const auto jobs = q.enqueue(paths(2));
             q.uploaded(jobs[0]);
             // A file found already there counts as uploaded, which makes the summary say 2 files.
             q.uploaded(jobs[1], cloud::UploadOutcome::Kind::AlreadyThere);
         },
         "acc",
         {"B2", "Cloud", "Backup", "Uploaded", "2 files, each checked against its checksum.", 1.0F,
          StatusKind::success}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh queue for each case, so that a pause or a cancel cannot reach the next one.
        Queue q;
        c.make(q);
        // The base card is the same for all cases, also for the "off" account, whose own label is
        // "Old". The name checked below is therefore "B2" throughout: it comes from the base, not
        // from the summary.
        const DestinationCard card = cloud_card(base, q.summary(c.account));
        EXPECT_EQ(card.status, c.card.status);
        EXPECT_EQ(card.summary, c.card.summary);
        EXPECT_EQ(card.state, c.card.state);
        EXPECT_FLOAT_EQ(card.progress, c.card.progress);
        EXPECT_EQ(card.name, "B2");
    }
}

TEST(CloudCells, LiveJobsFirstThenThisAccountsOutcome) {
    Queue q;
    // The indexes used below follow this list, from jobs[0] for wait.MP4 to jobs[6] for again.MP4.
    // A new path belongs at the end, or the calls below settle the wrong files.
    const auto jobs = q.enqueue(
        {"/c/wait.MP4", "/c/run.MP4", "/c/bad.MP4", "/c/up.MP4", "/c/there.MP4", "/c/gone.MP4", "/c/again.MP4"}, "acc",
        200);
    const auto other = q.enqueue({"/c/wait.MP4"}, "off", 200);
    // If outcomes were looked up by path alone, wait.MP4 would read "Uploaded" here instead of
    // "Waiting".
    q.uploaded(other[0]);  // another account's outcome for the same file
    q.failed(jobs[2], "403 Forbidden");
    q.uploaded(jobs[3]);
    q.uploaded(jobs[4], cloud::UploadOutcome::Kind::AlreadyThere);
    q.queue->cancel_jobs(jobs[5].id);
    q.failed(jobs[6], "timeout");
    // This takes back both failures recorded so far, which is why bad.MP4 is expected to be
    // waiting like again.MP4. The wording of a failure needs the second queue further down.
    q.queue->retry_failed();  // queued again: the live state wins over the earlier outcome
    q.queue->set_running(jobs[1].id);
    // The bytes belong to the running job, so that job is set first: 50 of 200 bytes gives 25%.
    q.queue->set_running_bytes(50);
    // Taken together after the last change. The rows carry the live jobs and the summary the
    // outcomes, and cloud_cell needs both to agree.
    const auto summary = q.summary();
    const auto rows = q.queue->batch_rows(q.batch);
    struct Case {
        const char* path;
        FileCell cell;
    };
    // The last path, never.MP4, was not queued at all: with neither a live job nor an outcome the
    // cell says "Not uploaded".
    for (const Case& c : {Case{"/c/wait.MP4", {"Waiting", 0.0F, CellState::waiting}},
                          Case{"/c//run.MP4", {"Uploading 25%", 0.25F, CellState::in_progress}},
                          Case{"/c/bad.MP4", {"Waiting", 0.0F, CellState::waiting}},
                          Case{"/c/up.MP4", {"Uploaded", 1.0F, CellState::done}},
                          Case{"/c/there.MP4", {"Skipped · already there", 0.0F, CellState::skipped}},
                          Case{"/c/gone.MP4", {"Cancelled", 0.0F, CellState::not_done}},
                          Case{"/c/again.MP4", {"Waiting", 0.0F, CellState::waiting}},
                          Case{"/c/never.MP4", {"Not uploaded", 0.0F, CellState::not_done}}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(cloud_cell(summary, rows, "acc", c.path), c.cell);
    }
    Queue failing;
    const auto job = failing.enqueue({"/c/bad.MP4"});
    failing.failed(job[0], "403 Forbidden");
    EXPECT_EQ(cloud_cell(failing.summary(), failing.queue->batch_rows(failing.batch), "acc", "/c/bad.MP4"),
              (FileCell{"Failed · 403 Forbidden", 0.0F, CellState::failed}));
}

TEST(CloudOnly, UploadViewByTotals) {
    struct Case {
        const char* why;
        // In order: uploaded or already there, failed, cancelled, the total, and whether uploads
        // are still going on. In the failed case 3 + 2 + 0 = 5 settles everything, so the title
        // turns to "Result".
        CloudTotals totals;
        const char* title;
        const char* status;
        StatusKind kind;
        const char* outcome;
        const char* note;
    };
    for (const Case& c : {Case{"uploading",
                               {0, 0, 0, 1, true},
                               "Uploading",
                               "Uploading",
                               StatusKind::busy,
                               "Uploading to B2",
                               "Straight from the source, each file checked against its checksum. You can close this "
                               "window: the uploads "
                               "go on in the background (the Cloud backup sidebar shows them)."},
                          Case{"failed",
                               {3, 2, 0, 5, false},
                               "Result",
                               "2 problems",
                               StatusKind::warning,
                               "Finished with 2 failed uploads",
                               "Retry them in the Ingest window."},
                          Case{"cancelled",
                               {0, 0, 2, 2, false},
                               "Result",
                               "Cancelled",
                               StatusKind::warning,
                               "Uploads cancelled",
                               "0 files on B2; 2 files cancelled."},
                          Case{"complete",
                               {1, 0, 0, 1, false},
                               "Result",
                               "Complete",
                               StatusKind::success,
                               "Upload complete",
                               "1 file on B2, each checked against its checksum."}}) {
        SCOPED_TRACE(c.why);
        const CloudOnlyView view = cloud_only_view(c.totals, {"B2"});
        EXPECT_EQ(view.activity_title, c.title);
        EXPECT_EQ(view.activity_subtitle, "Straight from the source to the cloud");
        EXPECT_EQ(view.status_text, c.status);
        EXPECT_EQ(view.status_kind, c.kind);
        EXPECT_EQ(view.outcome_title, c.outcome);
        EXPECT_EQ(view.outcome_note, c.note);
    }
    // One of four files gives 1 / 4 = 0.25, and two account names are joined with "and".
    const auto uploading = cloud_only_view({1, 0, 0, 4, true}, {"B2", "S3"});
    EXPECT_EQ(uploading.footer_title, "1 of 4 files uploaded or already there");
    EXPECT_EQ(uploading.source_state_text, "Uploading");
    EXPECT_EQ(uploading.source_note, "Keep it connected until the uploads finish.");
    EXPECT_FLOAT_EQ(uploading.overall_progress, 0.25F);
    EXPECT_EQ(uploading.outcome_title, "Uploading to B2 and S3");
    // With a total of zero there is nothing to divide by; the view shows a full bar and the source
    // as read.
    const auto done = cloud_only_view({0, 0, 0, 0, false}, {"B2"});
    EXPECT_EQ(done.overall_progress, 1.0F);
    EXPECT_EQ(done.source_state_text, "Read");
    EXPECT_EQ(done.source_state, StatusKind::success);
    EXPECT_EQ(done.progress_kind, StatusKind::success);
}

}  // namespace
}  // namespace reelwarden::transfer_window
