/*
 * Drives a real UploadQueue by hand and checks what the uploads panel writes into its state
 * object. A test puts jobs in the queue, plays the upload thread by taking a job and reporting its
 * outcome, then refreshes the panel and reads titles, counters, rows and the notice. User actions
 * such as pause, resume, retry and cancel go the other way, through the state to the queue. The
 * fixture owns both sides, and also the settings, the folder of the queue's file and the clock.
 * Jobs left from an earlier session enter through the fixture's constructor.
 */
#include "ui/uploads/uploads_panel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "support/gui_application.h"
#include "support/test_support.h"

namespace reelwarden::ui::uploads {
namespace {

using namespace std::chrono_literals;

settings::CloudAccount account(std::string id, bool connected) {
    settings::CloudAccount a;
    a.id = std::move(id);
    a.provider = settings::CloudProvider::S3Compatible;
    a.endpoint = "http://127.0.0.1:1";
    a.bucket = "bkt";
    a.key_id = "K";
    a.connected = connected;
    return a;
}

// A file an ingest queued (batch 1 unless another is given); batch 0 is a transfer log's upload.
cloud::Job job(std::string account, std::string name, std::uint64_t size = 1000, std::uint64_t batch = 1) {
    cloud::Job j;
    j.account = std::move(account);
    j.path = "/media/card/" + name;
    j.key = "shoot/" + name;
    j.size = size;
    j.mtime_ms = 1000;
    j.batch = batch;
    return j;
}

// A real queue in a temporary folder, its settings, the panel's state and a clock the test moves.
struct PanelFixture {
    // Members are destroyed in reverse order, so the panel's reference is dropped before the state
    // and the queue it works on, and the folder outlasts them all. Keep the folder first and the
    // panel last.
    testing::TempDir dir;
    int secret_reads = 0;
    std::shared_ptr<settings::Settings> settings = std::make_shared<settings::Settings>();
    std::shared_ptr<cloud::UploadQueue> queue;
    UploadsPanelState state{nullptr};
    SpeedWindow::Clock::time_point now = SpeedWindow::Clock::time_point{} + 1h;
    std::shared_ptr<UploadsPanel> panel;

    // The queue and the panel get lambdas that capture this, so a fixture has to stay where it was
    // built: don't copy or move it.
    explicit PanelFixture(cloud::RestoredQueue restored = {}) {
        testing::gui_application();
        // Tests pick the account by id: "on" can upload, "off" is disconnected, and "gone" is left
        // out on purpose, to act as an account removed while its jobs were queued.
        settings->cloud.accounts = {account("on", true), account("off", false)};
        queue = std::make_shared<cloud::UploadQueue>(
            dir / "uploads.json", settings->cloud.accounts,
            [this](const std::string& id) -> std::expected<std::string, std::string> {
                // Counting the calls lets a test tell a remembered secret from one that was asked
                // for again.
                ++secret_reads;
                return "secret-" + id;
            },
            std::move(restored));
        // With the bar hidden a refresh writes only the notice, so tests that read the status,
        // counters or rows need it visible.
        state.set_bar_visible(true);
        panel = uploads_panel_setup(state, nullptr, queue, settings, [this] { return now; });
    }
    // The upload thread's side: takes the next job, as the thread would.
    cloud::Job take() { return *queue->wait_for_job(); }
    // The failure is permanent, so a single attempt puts the job under Failed and the next take()
    // hands out another job.
    void fail(const cloud::Job& j, std::string message) {
        queue->finish_attempt(j, std::unexpected(cloud::UploadFailure::permanent(std::move(message))));
    }
    void upload(const cloud::Job& j) { queue->finish_attempt(j, cloud::UploadOutcome::Kind::Uploaded); }
    std::vector<UploadRow> rows() const { return panel->rows().rows(); }
    std::vector<QString> statuses() const {
        std::vector<QString> out;
        for (const UploadRow& row : rows()) out.push_back(row.status);
        return out;
    }
};

// Builds a job as it comes back from the last session. It bypasses enqueue, so it needs an id of
// its own. Where a RestoredQueue is built from such jobs, its second value is one above their
// highest id, for example 6 for ids 4 and 5.
cloud::Job held(cloud::Job j, std::uint64_t id) {
    j.id = id;
    j.held = true;
    return j;
}

// One row of the table: the fixture is built from `restored`, then `arrange` acts on it, and the
// remaining fields are what the state must show after a refresh.
struct StateCase {
    const char* name;
    // May be empty when the restored jobs alone make the case; the loop tests it before the call,
    // since calling an empty std::function throws.
    std::function<void(PanelFixture&)> arrange;
    cloud::RestoredQueue restored;
    QString title, value, detail, aside;
    // In the cases below 0 goes with uploading, 1 with uploaded, 2 with paused or waiting, 3 with
    // failed and 4 with an empty list.
    int kind;
    // When false, the three notice fields after it are not compared.
    bool notice;
    QString notice_title, notice_detail;
    int notice_state;
};

TEST(UploadsPanel, StatesTheirPrecedenceAndTexts) {
    // Both calls act on the whole process and stay in force for the tests that run later: setenv
    // changes the variable and tzset makes the C library read it.
    setenv("TZ", "UTC", 1);
    tzset();
    // The cases fix which state wins when several apply: a pause hides a failure, and one ready
    // job outweighs any held ones. The job of the removed account has 0 bytes, and its notice must
    // read 100%, so an empty total counts as complete.
    const std::vector<StateCase> cases = {
        {"paused beats failed",
         [](PanelFixture& f) {
             f.queue->enqueue({job("on", "a.mov"), job("on", "b.mov")});
             f.fail(f.take(), "denied");
             f.queue->pause();
         },
         {},
         "Paused",
         {},
         "Paused with Pause. Resume to upload the remaining files.",
         "2 files left",
         2,
         true,
         "Cloud backup paused",
         "2 files",
         2},
        {"held with nothing ready",
         {},
         {{held(job("on", "a.mov"), 4)}, 5, 1, true},
         "Paused",
         "since the last session",
         "1 file weren't uploaded when Reelwarden last quit. Resume to finish them.",
         "1 file left",
         2,
         true,
         "Resume cloud backup",
         "1 file",
         2},
        {"held beside a ready job uploads",
         [](PanelFixture& f) { f.queue->enqueue({job("on", "b.mov")}); },
         {{held(job("on", "a.mov"), 4), held(job("on", "c.mov"), 5)}, 6, 1, true},
         "Uploading",
         {},
         "Each file is checked against its checksum before it is marked as uploaded.",
         "3 files left",
         0,
         true,
         "Backing up to cloud",
         "0%",
         0},
        {"a removed account counts as ready",
         [](PanelFixture& f) { f.queue->enqueue({job("gone", "a.mov", 0)}); },
         {},
         "Uploading",
         {},
         "Each file is checked against its checksum before it is marked as uploaded.",
         "1 file left",
         0,
         true,
         "Backing up to cloud",
         "100%",
         0},
        {"disconnected only",
         [](PanelFixture& f) {
             // Jobs for a disconnected account are accepted and wait; they count as files left,
             // but the title must not say Uploading.
             f.queue->enqueue({job("off", "a.mov"), job("off", "b.mov")});
         },
         {},
         "Waiting",
         {},
         "The account is disconnected: connect it in Cloud settings… and the files go up.",
         "2 files left",
         2,
         true,
         "Cloud backup waiting",
         "2 files",
         2},
        {"one failed",
         [](PanelFixture& f) {
             f.queue->enqueue({job("on", "a.mov")});
             f.fail(f.take(), "denied");
         },
         {},
         "Failed",
         {},
         "1 file couldn't be uploaded. Retry failed tries it again.",
         "1 file left",
         3,
         true,
         "Cloud backup failed",
         "1 file",
         3},
        {"two failed",
         [](PanelFixture& f) {
             f.queue->enqueue({job("on", "a.mov"), job("on", "b.mov")});
             f.fail(f.take(), "denied");
             // This take() returns b.mov, because the failed a.mov is not handed out again. The
             // texts must switch to the plural, "tries them".
             f.fail(f.take(), "denied");
         },
         {},
         "Failed",
         {},
         "2 files couldn't be uploaded. Retry failed tries them again.",
         "2 files left",
         3,
         true,
         "Cloud backup failed",
         "2 files",
         3},
        {"two files and their log failed",
         [](PanelFixture& f) {
             // The log has batch 0 and still counts as a third failed file, in the status and in
             // the notice.
             f.queue->enqueue({job("on", "a.mov"), job("on", "b.mov"), job("on", "log.csv", 100, 0)});
             for (int i = 0; i < 3; ++i) f.fail(f.take(), "denied");
         },
         {},
         "Failed",
         {},
         "3 files couldn't be uploaded. Retry failed tries them again.",
         "3 files left",
         3,
         true,
         "Cloud backup failed",
         "3 files",
         3},
        {"only a refused abort, as after a restart",
         [](PanelFixture& f) {
             // This job never passes through enqueue, so the id and the upload id are filled in by
             // hand. No file is left to upload, which is why the text at the side is empty, yet
             // the refused abort alone has to give the Failed state and a notice for 1 file.
             cloud::Job cancelled = job("on", "clip.mov");
             cancelled.id = 3;
             cancelled.upload_id = "up-1";
             f.queue->abort_later(cancelled);
             f.queue->settle_abort(cancelled, {cloud::AbortOutcome::Kind::Permanent, "AccessDenied (HTTP 403)"});
         },
         {},
         "Failed",
         {},
         "Parts of 1 cancelled file are still in the bucket: the provider didn't remove them. Retry failed asks it "
         "again.",
         {},
         3,
         true,
         "Cloud backup failed",
         "1 file",
         3},
        {"done",
         [](PanelFixture& f) {
             f.queue->enqueue({job("on", "a.mov")});
             // Once the last job is up nothing is left to announce, so the notice goes away while
             // the panel keeps its summary.
             f.upload(f.take());
         },
         {},
         "Uploaded",
         {},
         "Every file was checked against its checksum.",
         {},
         1,
         false,
         {},
         {},
         0},
        {"empty",
         [](PanelFixture&) {},
         {},
         "Nothing to upload",
         {},
         "Files go up here after a transfer whose Backup is a cloud account.",
         {},
         4,
         false,
         {},
         {},
         0},
    };
    for (const StateCase& c : cases) {
        // A new fixture for each case keeps finished and failed jobs of one case out of the next
        // one's counts.
        PanelFixture f(c.restored);
        if (c.arrange) c.arrange(f);
        // The case changed the queue directly, without going through the state, so the panel has
        // to read the queue before anything is compared.
        f.panel->refresh();
        const UploadsPanelState& s = f.state;
        EXPECT_EQ(s.status_title(), c.title) << c.name;
        // The value text of this case is not compared, so the empty one in the table says nothing
        // about it.
        if (QString(c.name) != "paused beats failed") {
            EXPECT_EQ(s.status_value_text(), c.value) << c.name;
        }
        EXPECT_EQ(s.status_detail(), c.detail) << c.name;
        EXPECT_EQ(s.stats_aside_text(), c.aside) << c.name;
        EXPECT_EQ(s.status_kind(), c.kind) << c.name;
        EXPECT_EQ(s.notice_visible(), c.notice) << c.name;
        if (!c.notice) continue;
        EXPECT_EQ(s.notice_title(), c.notice_title) << c.name;
        EXPECT_EQ(s.notice_detail(), c.notice_detail) << c.name;
        EXPECT_EQ(s.notice_state(), c.notice_state) << c.name;
    }
}

// The summary counts every file alike, as the counters do: the transfer log that goes up after the ingest
// (batch 0) is one of them and starts no new list, and a cancelled file is one that was not uploaded, never an
// uploaded one.
TEST(UploadsPanel, TheSummaryCountsEveryFileAsTheCountersDo) {
    struct Case {
        const char* name;
        std::function<void(PanelFixture&)> arrange;
        QString title, detail, stats;
        int kind;
        // In the order Remaining, Failed, Uploaded.
        QStringList counters;
    };
    // The cases that use this capture it by reference, so it has to live until the loop below has
    // run them.
    const auto log_goes_up = [](PanelFixture& f) {
        f.queue->enqueue({job("on", "Transfer log.csv", 614, 0)});
        f.upload(f.take());
    };
    const std::vector<Case> cases = {
        {"the ingest, then its log",
         [&](PanelFixture& f) {
             // With the 614 bytes of the log the total is 4000 + 6000 + 614 = 10,614, shown as 11
             // KB.
             f.queue->enqueue({job("on", "a.mov", 4000, 3), job("on", "b.mov", 6000, 3)});
             f.upload(f.take());
             f.upload(f.take());
             log_goes_up(f);
         },
         "Uploaded",
         "Every file was checked against its checksum.",
         "3 of 3 files · 11 KB of 11 KB",
         1,
         {"Remaining 0", "Failed 0", "Uploaded 3"}},
        {"the only file cancelled, then the log",
         [&](PanelFixture& f) {
             f.queue->enqueue({job("on", "a.mov", 20'000, 3)});
             // Without an id the call cancels everything still waiting. The cancelled file stays
             // in the totals: 614 B of 20,614, shown as 21 KB, and 1 of 2 files.
             f.queue->cancel_jobs(std::nullopt);
             log_goes_up(f);
         },
         "Cancelled",
         "1 file was cancelled and not uploaded. Every file uploaded was checked against its checksum.",
         "1 of 2 files · 614 B of 21 KB",
         2,
         {"Remaining 0", "Failed 0", "Uploaded 1"}},
        {"one of two cancelled",
         [](PanelFixture& f) {
             f.queue->enqueue({job("on", "a.mov", 4000, 3), job("on", "b.mov", 6000, 3)});
             f.upload(f.take());
             // a.mov is already up, so only b.mov is cancelled, and the sum stays at 4 KB of 10
             // KB.
             f.queue->cancel_jobs(std::nullopt);
         },
         "Cancelled",
         "1 file was cancelled and not uploaded. Every file uploaded was checked against its checksum.",
         "1 of 2 files · 4 KB of 10 KB",
         2,
         {"Remaining 0", "Failed 0", "Uploaded 1"}},
        {"a cancelled file queued again",
         [](PanelFixture& f) {
             f.queue->enqueue({job("on", "a.mov", 4000, 3)});
             f.queue->cancel_jobs(std::nullopt);
             // Queuing the same file again must replace its cancelled entry. If both counted, the
             // summary would read 1 of 2 files and keep the Cancelled title.
             f.queue->enqueue({job("on", "a.mov", 4000, 3)});
             f.upload(f.take());
         },
         "Uploaded",
         "Every file was checked against its checksum.",
         "1 of 1 file · 4 KB of 4 KB",
         1,
         {"Remaining 0", "Failed 0", "Uploaded 1"}},
        {"the next ingest starts a new list",
         [](PanelFixture& f) {
             f.queue->enqueue({job("on", "a.mov", 4000, 3)});
             f.queue->cancel_jobs(std::nullopt);
             // Batch 4 differs from batch 3, so the list starts over and the cancelled a.mov drops
             // out of the title and the totals.
             f.queue->enqueue({job("on", "b.mov", 6000, 4)});
             f.upload(f.take());
         },
         "Uploaded",
         "Every file was checked against its checksum.",
         "1 of 1 file · 6 KB of 6 KB",
         1,
         {"Remaining 0", "Failed 0", "Uploaded 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture f;
        c.arrange(f);
        f.panel->refresh();
        EXPECT_EQ(f.state.status_title(), c.title);
        EXPECT_EQ(f.state.status_detail(), c.detail);
        EXPECT_EQ(f.state.stats_text(), c.stats);
        EXPECT_EQ(f.state.status_kind(), c.kind);
        EXPECT_EQ(f.state.counters(), c.counters);
        // No case has a file left to upload or a failed one, and a cancelled file alone must not
        // raise the notice.
        EXPECT_FALSE(f.state.notice_visible());
    }
}

// "Every file is uploaded." stands only when every file has its object: not after a cancel.
TEST(UploadsPanel, EveryFileIsUploadedOnlyWhenNoneWasLeftOut) {
    PanelFixture f;
    f.queue->enqueue({job("on", "a.mov", 4000, 1), job("on", "b.mov", 6000, 1)});
    f.upload(f.take());
    f.state.set_selected_tab(0);
    // b.mov is cancelled after a.mov went up: the list is empty, but one file has no object, so
    // only the neutral note is true.
    f.queue->cancel_jobs(std::nullopt);
    f.state.refresh();
    EXPECT_EQ(f.state.empty_list_text(), "Nothing waiting to upload.");
    // A new batch starts a new list, so the earlier cancel no longer holds back the stronger note.
    f.queue->enqueue({job("on", "c.mov", 4000, 2)});
    f.upload(f.take());
    f.state.refresh();
    EXPECT_EQ(f.state.empty_list_text(), "Every file is uploaded.");
}

TEST(UploadsPanel, ProgressLineButtonsAndEmptyNote) {
    PanelFixture f;
    EXPECT_EQ(f.state.stats_text(), "");
    EXPECT_FALSE(f.state.show_progress());
    EXPECT_EQ(f.state.empty_list_text(), "Nothing waiting to upload.");
    EXPECT_FALSE(f.state.can_pause());

    // The three sizes differ, so that a count of files can't pass for a count of bytes.
    f.queue->enqueue({job("on", "a.mov", 4000), job("on", "b.mov", 6000), job("on", "c.mov", 10000)});
    f.upload(f.take());
    f.fail(f.take(), "denied");
    f.panel->refresh();
    EXPECT_EQ(f.state.stats_text(), "1 of 3 files · 4 KB of 20 KB");
    // Progress goes by bytes: 4000 / 20,000 = 0.2, where one file of three would give 0.33.
    EXPECT_DOUBLE_EQ(f.state.progress(), 0.2);
    EXPECT_TRUE(f.state.show_progress());
    // A failed file is counted under Remaining too: b.mov and c.mov remain, and b.mov is also the
    // failed one. The counters can therefore add up to more than the number of files.
    EXPECT_EQ(f.state.counters(), (QStringList{"Remaining 2", "Failed 1", "Uploaded 1"}));
    EXPECT_TRUE(f.state.can_retry());
    EXPECT_TRUE(f.state.can_cancel_all());
    EXPECT_TRUE(f.state.can_pause());
    EXPECT_FALSE(f.state.paused());

    // The note is worked out even when the tab has rows: two files remain here, yet tab 0 gives
    // the text for an empty list. Tab 7 stands for a number out of range, which gets the neutral
    // note.
    const std::vector<std::pair<int, QString>> notes = {{0, "Every file is uploaded."},
                                                        {1, "No failed uploads."},
                                                        {2, "Nothing uploaded yet."},
                                                        {7, "Nothing waiting to upload."}};
    for (const auto& [tab, text] : notes) {
        f.state.set_selected_tab(tab);
        f.state.refresh();
        EXPECT_EQ(f.state.empty_list_text(), text) << tab;
    }
    // Acting through the state updates it at once, so no refresh is needed before the checks.
    f.state.pause();
    EXPECT_TRUE(f.state.paused());
    EXPECT_FALSE(f.state.can_pause());
    f.state.resume();
    EXPECT_FALSE(f.state.paused());
}

TEST(UploadsPanel, RowsOfEachTab) {
    PanelFixture f;
    f.queue->enqueue({job("on", "bad.mov"), job("on", "clip.mov"), job("on", "pic.arw"), job("off", "song.wav"),
                      job("gone", "notes.txt")});
    const cloud::Job bad = f.take();
    // The message names the full path twice; the row must show "The file" in both places.
    f.fail(bad, bad.path.string() + " changed since the transfer; " + bad.path.string() + " is newer");
    const cloud::Job clip = f.take();
    // 429 of 1000 bytes is 42.9 %. The text cuts it to 42 %, while the row's progress keeps 0.429.
    f.queue->set_running_bytes(429);
    f.panel->refresh();
    const std::vector<UploadRow> remaining = f.rows();
    // The first tab lists everything not yet uploaded, so the failed job is among the five, in the
    // order of queuing.
    ASSERT_EQ(remaining.size(), 5u);
    EXPECT_EQ(remaining[0].status, "Failed");
    EXPECT_EQ(remaining[0].state, 3);
    EXPECT_EQ(remaining[0].detail, "The file changed since the transfer; The file is newer");
    EXPECT_EQ(remaining[0].name, "bad.mov");
    EXPECT_EQ(remaining[1].status, "Uploading 42%");
    EXPECT_EQ(remaining[1].state, 1);
    EXPECT_TRUE(remaining[1].active);
    EXPECT_EQ(remaining[1].id, static_cast<qint64>(clip.id));
    EXPECT_FLOAT_EQ(remaining[1].progress, 0.429F);
    // The kind follows the file's extension: 1 for .mov, 0 for .arw, 2 for .wav and 3 for .txt.
    EXPECT_EQ(remaining[1].kind, 1);
    EXPECT_EQ(remaining[2].kind, 0);
    EXPECT_EQ(remaining[3].kind, 2);
    EXPECT_EQ(remaining[4].kind, 3);
    EXPECT_EQ(remaining[3].detail, "account disconnected");
    EXPECT_EQ(remaining[4].detail, "");  // a removed account: no detail
    EXPECT_EQ(remaining[4].status, "Waiting");
    EXPECT_EQ(remaining[2].size, "1 KB");

    // clip.mov is still taken and unfinished here, so its row keeps the percentage and changes
    // only its wording and state.
    f.queue->pause();
    f.panel->refresh();
    EXPECT_EQ(f.rows()[1].status, "Paused at 42%");
    EXPECT_EQ(f.rows()[1].state, 2);

    f.state.set_selected_tab(1);
    f.panel->refresh();
    ASSERT_EQ(f.rows().size(), 1u);
    EXPECT_EQ(f.rows()[0].name, "bad.mov");

    f.queue->resume();
    f.upload(clip);
    // pic.arw is the next ready job: bad.mov has failed, and song.wav belongs to the disconnected
    // account.
    f.upload(f.take());
    f.state.set_selected_tab(2);
    f.panel->refresh();
    ASSERT_EQ(f.rows().size(), 2u);
    // Uploaded rows come newest first, so pic.arw stands above clip.mov. Such a row carries id 0
    // and full progress.
    const UploadRow newest{{}, "pic.arw", "1 KB", "Uploaded", 1.0F, 0, 0, 4, false};
    EXPECT_EQ(f.rows()[0], newest);
    EXPECT_EQ(f.rows()[1].name, "clip.mov");
}

// A cancelled file whose parts the provider would not remove stays in view under Failed, with the
// provider's answer; Retry failed tries its abort again, and Dismiss forgets it.
TEST(UploadsPanel, ARefusedAbortShowsTheProvidersAnswerUnderFailedUntilDismissed) {
    PanelFixture f;
    cloud::Job cancelled = job("on", "clip.mov", 40'000'000);
    // Cut to 32 bits, this id would become 1.
    cancelled.id = 8'589'934'593;  // past 32 bits: the whole id reaches the dismiss
    cancelled.upload_id = "up-1";
    f.queue->abort_later(cancelled);
    // The permanent answer ends the attempts for now: the abort is no longer due, and it takes
    // Retry failed to make it due again.
    f.queue->settle_abort(cancelled, {cloud::AbortOutcome::Kind::Permanent, "AccessDenied (HTTP 403): Access Denied"});
    f.state.set_selected_tab(1);
    f.panel->refresh();
    ASSERT_EQ(f.rows().size(), 1u);
    const UploadRow refused{"Parts left in the bucket: AccessDenied (HTTP 403): Access Denied",
                            "clip.mov",
                            "40 MB",
                            "Not removed",
                            0.0F,
                            8'589'934'593,
                            1,
                            3,
                            false,
                            true};
    EXPECT_EQ(f.rows()[0], refused);
    EXPECT_EQ(f.state.counters()[1], "Failed 1");
    EXPECT_TRUE(f.state.can_retry());
    f.state.set_selected_tab(0);
    f.panel->refresh();
    EXPECT_TRUE(f.rows().empty()) << "nothing of it is left to upload";
    EXPECT_TRUE(f.queue->due_aborts().empty());
    // Retrying acts on the refused abort although no failed job exists, which is why can_retry()
    // has to be true above.
    f.state.retry_failed();
    EXPECT_EQ(f.queue->due_aborts().size(), 1u);

    f.state.set_selected_tab(1);
    // This id is one lower than the right one, so a match on anything less than the exact id would
    // show.
    f.state.dismiss_abort(8'589'934'592);
    EXPECT_EQ(f.rows().size(), 1u) << "another id dismisses nothing";
    f.state.dismiss_abort(8'589'934'593);
    EXPECT_TRUE(f.rows().empty());
    EXPECT_EQ(f.state.counters()[1], "Failed 0");
    EXPECT_FALSE(f.state.can_retry());
    // Dismissing also empties the queue's file, so the entry can't return from there in a later
    // session.
    EXPECT_EQ(testing::read_file(f.dir / "uploads.json"), "[]");
}

// A new ingest's files go up beside jobs held from the last session: Pause is offered (not Resume, which would
// release the held ones too), and the held jobs stay held through the pause and after the new files are up,
// until Resume.
TEST(UploadsPanel, PauseIsOfferedWhileFilesGoUpBesideHeldJobs) {
    PanelFixture f({{held(job("on", "a.mov"), 4), held(job("on", "c.mov"), 5)}, 6, 1, true});
    // Reads the queue itself rather than the panel's rows, so the checks see the held flag and not
    // how it is displayed.
    const auto held_names = [&] {
        std::vector<std::string> names;
        for (const cloud::JobRow& row : f.queue->snapshot_all().rows)
            if (row.held) names.push_back(row.path.filename().string());
        return names;
    };
    const std::vector<std::string> both{"a.mov", "c.mov"};
    EXPECT_TRUE(f.state.paused()) << "only held jobs: Resume";

    f.queue->enqueue({job("on", "b.mov")});
    const cloud::Job fresh = f.take();
    // With b.mov running beside the held jobs, the panel must follow the running one.
    f.queue->set_running(fresh.id);
    f.state.refresh();
    EXPECT_EQ(f.state.status_title(), "Uploading");
    // paused() decides which button shows, so it has to be false here even though two jobs are
    // held.
    EXPECT_FALSE(f.state.paused()) << "Pause shows in Resume's place";
    EXPECT_TRUE(f.state.can_pause());

    f.state.pause();
    EXPECT_EQ(f.state.status_title(), "Paused");
    EXPECT_TRUE(f.state.paused());
    EXPECT_FALSE(f.state.can_pause());
    // A pause must leave the held flags alone.
    EXPECT_EQ(held_names(), both);
    f.state.resume();
    EXPECT_TRUE(held_names().empty()) << "Resume releases them";

    // The second fixture lets the new file finish without a pause. The held jobs are then all that
    // is left, and the panel must return to Resume without releasing them.
    PanelFixture g({{held(job("on", "a.mov"), 4), held(job("on", "c.mov"), 5)}, 6, 1, true});
    g.queue->enqueue({job("on", "b.mov")});
    g.upload(g.take());
    g.state.refresh();
    EXPECT_TRUE(g.state.paused()) << "the new files are up: Resume for the held ones";
    // Checked before all_of, which would also pass on an empty list.
    EXPECT_EQ(g.queue->snapshot_all().rows.size(), 2u);
    EXPECT_TRUE(std::ranges::all_of(g.queue->snapshot_all().rows, &cloud::JobRow::held));
}

// A job restored from the last session keeps a done count from its stored parts.
TEST(UploadsPanel, StoredPartsShowPausedAtWhileHeldAndWaitingOtherwise) {
    cloud::Job restored = held(job("on", "big.mov", 40'000'000), 3);
    restored.upload_id = "u";
    // One stored part must give 41 % of 40,000,000 bytes, which puts its size between 16.4 and
    // 16.8 MB. The expected text depends on the part size the upload uses.
    restored.parts = {{1, "e1"}};
    PanelFixture f({{restored}, 4, 1, true});
    EXPECT_EQ(f.statuses(), (std::vector<QString>{"Paused at 41%"}));
    EXPECT_TRUE(f.state.paused());
    f.state.resume();
    // Resume clears the hold but starts nothing by itself, so the row says Waiting, without a
    // percentage.
    EXPECT_EQ(f.statuses(), (std::vector<QString>{"Waiting"}));
}

TEST(UploadsPanel, HiddenPanelWritesOnlyTheNotice) {
    PanelFixture f;
    // The fixture shows the bar, so this toggle hides it.
    f.state.toggle_panel();
    ASSERT_FALSE(f.state.bar_visible());
    f.queue->enqueue({job("on", "a.mov")});
    f.panel->refresh();
    EXPECT_TRUE(f.state.notice_visible());
    EXPECT_EQ(f.state.notice_title(), "Backing up to cloud");
    // The job is queued, but the status, counters and rows still hold what they had before the bar
    // was hidden.
    EXPECT_EQ(f.state.status_title(), "Nothing to upload");
    EXPECT_EQ(f.state.counters(), (QStringList{"Remaining 0", "Failed 0", "Uploaded 0"}));
    EXPECT_EQ(f.panel->rows().rowCount(), 0);
    f.state.toggle_panel();  // opening fills the panel at once
    EXPECT_EQ(f.state.status_title(), "Uploading");
    EXPECT_EQ(f.panel->rows().rowCount(), 1);
}

TEST(UploadsPanel, RowsChangeInPlace) {
    PanelFixture f;
    // Fatal mode aborts the test run as soon as the model breaks a rule of Qt's item models, for
    // instance by changing its rows without announcing it.
    QAbstractItemModelTester tester(&f.panel->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    f.queue->enqueue({job("on", "a.mov"), job("on", "b.mov"), job("on", "c.mov")});
    f.panel->refresh();
    // The spies are set up after the first refresh, so the insertion of the three rows isn't
    // counted.
    QSignalSpy changed(&f.panel->rows(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&f.panel->rows(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(&f.panel->rows(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy titles(&f.state, &UploadsPanelState::counters_changed);
    // Nothing changed in between, so this refresh must emit nothing; a row or counter that is
    // equal to the old one is not written again.
    f.panel->refresh();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(titles.count(), 0);

    f.take();  // a.mov starts
    f.panel->refresh();
    ASSERT_EQ(changed.count(), 1);
    // The first argument of dataChanged is the top left index, so this shows that only the row of
    // a.mov was reported.
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 0);

    f.queue->cancel_jobs(f.rows()[2].id);
    f.panel->refresh();
    EXPECT_EQ(removed.count(), 1);
    // The single signal comes from the cancel, which takes Remaining from 3 to 2. The start of
    // a.mov left the counters as they were.
    EXPECT_EQ(titles.count(), 1);
    // A reset would make a view drop its place and selection, so rows have to be removed one by
    // one.
    EXPECT_EQ(reset.count(), 0);
}

TEST(UploadsPanel, CancelReachesAJobPastThirtyTwoBits) {
    // Cut to 32 bits, the two ids would be 0 and 1, and the cancel would miss the job it was meant
    // for.
    constexpr std::uint64_t big = std::uint64_t{1} << 33;
    PanelFixture f({{held(job("on", "a.mov"), big), held(job("on", "b.mov"), big + 1)}, big + 2, 1, true});
    ASSERT_EQ(f.rows().size(), 2u);
    EXPECT_EQ(f.rows()[0].id, static_cast<qint64>(big));
    f.state.cancel_uploads(f.rows()[0].id);
    const auto left = f.queue->snapshot_all().rows;
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, big + 1);
    // The row goes without a refresh by the test, as the cancel went through the state.
    EXPECT_EQ(f.rows().size(), 1u);
}

TEST(UploadsPanel, SpeedAndEstimateOnTheInjectedClock) {
    PanelFixture f;
    f.queue->enqueue({job("on", "a.mov", 1'000'000)});
    f.take();
    // This refresh records the first sample, 0 bytes at the start; without it the next one would
    // have nothing to measure from.
    f.panel->refresh();
    EXPECT_EQ(f.state.status_value_text(), "");
    EXPECT_EQ(f.state.stats_aside_text(), "1 file left");
    f.now += 2s;
    // 200,000 bytes in 2 s make 100 KB/s, and the remaining 800,000 need about 8 s.
    f.queue->set_running_bytes(200'000);
    f.panel->refresh();
    EXPECT_EQ(f.state.status_value_text(), "100 KB/s");
    EXPECT_EQ(f.state.stats_aside_text(), "less than a minute left");
    f.now += 1s;
    // The byte count falls from 200,000 to 100, which empties the speed window. The old speed must
    // disappear instead of turning negative.
    f.queue->set_running_bytes(100);  // started over
    f.panel->refresh();
    EXPECT_EQ(f.state.status_value_text(), "");
}

TEST(UploadsPanel, AccountsChangedMakesTheQueueAskForTheSecretAgain) {
    PanelFixture f;
    f.queue->enqueue({job("on", "a.mov")});
    ASSERT_TRUE(f.queue->s3_client_for_job("on").has_value());
    ASSERT_TRUE(f.queue->s3_client_for_job("on").has_value());
    // Two calls, one read: the second is served from what the queue kept.
    EXPECT_EQ(f.secret_reads, 1);
    // The queue was built from the account list as it was then, so this edit reaches it only
    // through accounts_changed().
    f.settings->cloud.accounts[1].connected = true;
    f.panel->accounts_changed();
    ASSERT_TRUE(f.queue->s3_client_for_job("on").has_value());
    // The secret is read again even though the changed account was "off" and the client asked for
    // is that of "on".
    EXPECT_EQ(f.secret_reads, 2);
    EXPECT_EQ(f.queue->connected_accounts(), (std::vector<std::string>{"on", "off"}));
}

TEST(UploadsPanel, CallbacksDoNothingOnceTheControllerIsGone) {
    PanelFixture f;
    f.queue->enqueue({job("on", "a.mov")});
    bool opened = false;
    f.panel->set_open_settings([&] { opened = true; });
    f.state.open_cloud_settings();
    EXPECT_TRUE(opened);
    // The fixture's pointer has to be the last owner, so that this destroys the panel while the
    // state lives on with its callbacks.
    f.panel.reset();
    f.state.pause();
    f.state.toggle_panel();
    EXPECT_FALSE(f.queue->snapshot_all().paused_at.has_value());
    EXPECT_TRUE(f.state.bar_visible());
    // The row model belonged to the panel, so the state must give null and not a pointer to a
    // destroyed model.
    EXPECT_EQ(f.state.rows(), nullptr);
}

}  // namespace
}  // namespace reelwarden::ui::uploads
