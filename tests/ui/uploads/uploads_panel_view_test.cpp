/*
 * Checks the wording, counters, progress, tabs and tones that the uploads panel derives from a
 * queue snapshot. Tests of the whole panel fill a cloud::QueueSnapshot by hand, pass it with an
 * account list and a tab to uploads_panel_view, and compare fields of the returned view. The
 * smaller functions, such as estimate_text, destination_text and tone_of, are called directly with
 * tables of cases. Snapshots are local to each test, but the time zone set by the pause test
 * belongs to the process and outlives it.
 */
#include "ui/uploads/uploads_panel_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ctime>

#include "support/index_table_cases.h"

namespace reelwarden::ui::uploads {
namespace {

// Builds an account that is switched on, so a test of disconnected accounts has to clear the flag
// or build its own.
settings::CloudAccount account(std::string id, std::string bucket, std::string path, settings::CloudProvider provider) {
    settings::CloudAccount a;
    a.id = std::move(id);
    a.bucket = std::move(bucket);
    a.path = std::move(path);
    a.provider = provider;
    a.connected = true;
    return a;
}

// Builds a queued row with no error set, which therefore counts as remaining and not as failed.
// The id defaults to 1, so a test that puts two jobs in one snapshot passes a second id where the
// rows should be distinct.
cloud::JobRow job(std::string account, std::uint64_t id = 1) {
    cloud::JobRow row;
    row.account = std::move(account);
    row.path = "/media/a.mov";
    row.id = id;
    row.size = 100;
    row.batch = 1;
    return row;
}

TEST(UploadsPanelView, Estimates) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0.2, "less than a minute left"}, {59.4, "less than a minute left"}, {59.6, "about 1 min left"},
        {61, "about 2 min left"},         {3599, "about 60 min left"},       {3600, "about 1 h left"},
        {3630, "about 1 h left"},         {3700, "about 1 h 1 min left"},    {7260, "about 2 h 1 min left"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(estimate_text(seconds), text) << seconds;
}

// The line depends on the distinct accounts found among queued and finished files together.
// Account "a" three times over still gives its own name, while "a" queued and "b" finished give "2
// accounts". An id missing from the account list still yields a text, and an empty snapshot yields
// an empty one.
TEST(UploadsPanelView, DestinationLine) {
    const std::vector<settings::CloudAccount> accounts = {
        account("a", "photos", "", settings::CloudProvider::BackblazeB2),
        account("b", "bkt", "shoots/2026", settings::CloudProvider::CloudflareR2)};
    struct Case {
        std::vector<std::string> queued;
        std::vector<std::string> finished;
        std::string text;
    };
    const std::vector<Case> cases = {
        {{}, {}, ""},
        {{"a"}, {}, "Backblaze B2 · photos"},
        {{}, {"b"}, "Cloudflare R2 · bkt / shoots/2026"},
        {{"a", "a"}, {"a"}, "Backblaze B2 · photos"},
        {{"a"}, {"b"}, "2 accounts"},
        {{"gone"}, {}, "A removed account"},
    };
    for (const Case& c : cases) {
        cloud::QueueSnapshot snapshot;
        for (const auto& id : c.queued) snapshot.rows.push_back(job(id));
        for (const auto& id : c.finished) snapshot.finished.push_back({id, "/media/b.jpg", 5});
        EXPECT_EQ(destination_text(snapshot, accounts), c.text) << c.text;
    }
}

// The provider unreachable: "Paused" since the first failure, with the latest message; a pause beats it.
TEST(UploadsPanelView, UnreachableProviderAndPausePrecedence) {
    // The expected times are clock times in the local zone, so the zone is fixed before any view
    // is built; tzset makes the C library take up the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    cloud::QueueSnapshot snapshot;
    snapshot.rows = {job("a"), job("a", 2)};
    // One row carries an error of its own, yet the status below is Paused and not Failed: waiting
    // for the provider takes precedence. Both rows still count in "2 files left".
    snapshot.rows[1].error = "refused";
    // 59 seconds past 13:07 shows that the minute is cut off, not rounded up to 13:08.
    const auto since = std::chrono::system_clock::from_time_t(13 * 3600 + 7 * 60 + 59);
    snapshot.waiting = cloud::Waiting{since, "connection refused"};
    UploadsPanelView view = uploads_panel_view(snapshot, {}, UploadsTab::Remaining, std::nullopt);
    EXPECT_EQ(view.status_title, "Paused");
    EXPECT_EQ(view.status_kind, UploadsStatus::Paused);
    EXPECT_EQ(view.status_value_text, "since 13:07");
    EXPECT_EQ(view.status_detail, "The provider can't be reached (connection refused). Trying again every 30 seconds.");
    EXPECT_EQ(view.notice_title, "Cloud backup paused");
    EXPECT_EQ(view.notice_detail, "2 files");
    EXPECT_EQ(view.stats_aside_text, "2 files left");
    // Waiting for the provider reads as "Paused" in the title but is not the user's pause, so the
    // flag stays false and Pause remains available.
    EXPECT_FALSE(view.paused);
    EXPECT_TRUE(view.can_pause);

    // The waiting entry stays in the snapshot, so both reasons apply at once and the later time,
    // 15:07, proves that the pause supplies the text.
    snapshot.paused_at = since + std::chrono::hours(2);
    view = uploads_panel_view(snapshot, {}, UploadsTab::Remaining, std::nullopt);
    EXPECT_EQ(view.status_value_text, "since 15:07");
    EXPECT_EQ(view.status_detail, "Paused with Pause. Resume to upload the remaining files.");
    EXPECT_TRUE(view.paused);
    EXPECT_FALSE(view.can_pause);
}

// Every figure counts every job alike: the transfer log going up after its ingest is a file being uploaded,
// in the summary, the files left, the counters and the progress; so is one whose upload failed, and one
// uploaded, the ingest's end.
TEST(UploadsPanelView, TheTransferLogIsCountedInEveryFigure) {
    struct Case {
        const char* name;
        std::function<void(cloud::QueueSnapshot&)> arrange;
        QString stats, aside, notice_detail;
        std::array<QString, 3> counters;
        double progress;
        std::size_t rows = 1;  // listed on Remaining
    };
    const cloud::FinishedRow photo{"a", "/card/a.JPG", 5000, 1};
    cloud::JobRow log = job("a", 3);
    // Batch 0 sets this row apart from the rows of job(), which have batch 1. Its 614 bytes are
    // small enough to show whether they are counted: 10,000 of 10,614 bytes gives 94%, where
    // leaving the log out would give 100%.
    log.batch = 0;
    log.size = 614;
    const Case cases[] = {
        {"only the log left",
         [&](cloud::QueueSnapshot& s) {
             s.finished = {photo, photo};
             s.rows = {log};
         },
         "2 of 3 files · 10 KB of 11 KB",
         "1 file left",
         "94%",
         {"Remaining 1", "Failed 0", "Uploaded 2"},
         10000.0 / 10614.0},
        {"a restored log alone",
         [&](cloud::QueueSnapshot& s) { s.rows = {log}; },
         "0 of 1 file · 0 B of 614 B",
         "1 file left",
         "0%",
         {"Remaining 1", "Failed 0", "Uploaded 0"},
         0.0},
        {"the log failed",
         [&](cloud::QueueSnapshot& s) {
             // A failed row is counted under both Remaining and Failed, and its bytes stay in the
             // total: 5000 + 614 reads as 6 KB.
             s.finished = {photo};
             s.rows = {log};
             s.rows[0].error = "denied";
         },
         "1 of 2 files · 5 KB of 6 KB",
         "1 file left",
         "1 file",
         {"Remaining 1", "Failed 1", "Uploaded 1"},
         5000.0 / 5614.0},
        {"the log uploaded",
         [&](cloud::QueueSnapshot& s) { s.finished = {photo, photo, {"a", "/config/logs/card.csv", 614, 0}}; },
         "3 of 3 files · 11 KB of 11 KB",
         "",
         "",
         {"Remaining 0", "Failed 0", "Uploaded 3"},
         1.0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cloud::QueueSnapshot snapshot;
        c.arrange(snapshot);
        const UploadsPanelView view = uploads_panel_view(snapshot, {}, UploadsTab::Remaining, std::nullopt);
        EXPECT_EQ(view.stats_text, c.stats);
        EXPECT_EQ(view.stats_aside_text, c.aside);
        EXPECT_EQ(view.notice_detail, c.notice_detail);
        EXPECT_EQ(view.counters, c.counters);
        EXPECT_DOUBLE_EQ(view.progress, c.progress);
        EXPECT_EQ(view.rows.size(), c.rows);
    }
}

// A cancelled file whose row waits for the bucket is counted and listed as every queued file is: waiting while
// it is asked (or its account is switched off), failed with its reason while the bucket cannot be asked,
// which Retry failed asks again; it has nothing to cancel.
TEST(UploadsPanelView, ACancelledFileWaitingForTheBucketsWordIsShown) {
    cloud::QueueSnapshot snapshot;
    // The file is only in look_ups, with rows left empty, so the counters and the listed row below
    // can come from nowhere else. The empty optional is the failure, filled in further down.
    snapshot.look_ups = {{"a", "/card/A001.MOV", 300, std::nullopt, 4}};
    const std::vector<settings::CloudAccount> on{{.id = "a", .connected = true}};
    UploadsPanelView view = uploads_panel_view(snapshot, on, UploadsTab::Remaining, std::nullopt);
    EXPECT_EQ(view.counters, (std::array<QString, 3>{"Remaining 1", "Failed 0", "Uploaded 0"}));
    // Stops the test here if the list is empty, since the lines below index into it.
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows[0].status, "Waiting");
    EXPECT_EQ(view.rows[0].detail, "asking the bucket whether it went up");
    EXPECT_FALSE(view.rows[0].active);
    EXPECT_EQ(view.stats_text, "0 of 1 file · 0 B of 300 B");
    EXPECT_FALSE(view.can_cancel_all);
    EXPECT_FALSE(view.can_retry);

    view = uploads_panel_view(snapshot, {{.id = "a", .connected = false}}, UploadsTab::Remaining, std::nullopt);
    EXPECT_EQ(view.status_title, "Waiting");
    EXPECT_EQ(view.rows.at(0).detail, "account disconnected");

    snapshot.look_ups[0].failure = "No key saved: Edit… to enter it";
    // A failed look-up is listed on both tabs with the same text, just as a failed upload is.
    for (const UploadsTab tab : {UploadsTab::Remaining, UploadsTab::Failed}) {
        view = uploads_panel_view(snapshot, on, tab, std::nullopt);
        ASSERT_EQ(view.rows.size(), 1u);
        EXPECT_EQ(view.rows[0].status, "Failed");
        EXPECT_EQ(view.rows[0].detail,
                  "The bucket couldn't be asked whether it went up: No key saved: Edit… to enter it");
    }
    // The view is still the one built for the Failed tab in the last round of the loop.
    EXPECT_EQ(view.status_title, "Failed");
    EXPECT_EQ(view.notice_title, "Cloud backup failed");
    EXPECT_EQ(view.notice_detail, "1 file");
    EXPECT_EQ(view.counters, (std::array<QString, 3>{"Remaining 1", "Failed 1", "Uploaded 0"}));
    EXPECT_TRUE(view.can_retry);
    EXPECT_FALSE(view.can_cancel_all);
}

// A file that goes up without its sidecar says so in its row, as long as nothing more pressing does.
TEST(UploadsPanelView, ARowShowsWhatItsFileGoesUpWithout) {
    cloud::JobRow row = job("a");
    row.note = "its XMP sidecar could not be staged: no space left";
    // The note is stored in lower case and shown with a capital first letter.
    EXPECT_EQ(upload_status_text(row, false, false, {}).detail, "Its XMP sidecar could not be staged: no space left");
    // The note stays set, so the second check shows that the error wins over it.
    row.error = "HTTP 403";
    EXPECT_EQ(upload_status_text(row, false, false, {}).detail, "HTTP 403");
}

// Two Latin-1 names of an old card read apart on every tab, as the transfer window shows them.
TEST(UploadsPanelView, NamesThatAreNotUtf8ReadApart) {
    cloud::QueueSnapshot snapshot;
    snapshot.rows = {job("a"), job("a", 2)};
    // A lone 0xE8 or 0xE9 byte is not valid UTF-8. Decoding with a replacement character would
    // make both names look identical; writing the byte out as \xE8 keeps them distinct.
    snapshot.rows[0].path = "/media/card/z\xE8.JPG";
    snapshot.rows[1].path = "/media/card/z\xE9.JPG";
    snapshot.rows[1].error = "denied";
    snapshot.finished = {{"a", "/media/card/\xE9t\xE9.JPG", 10, 1}};
    snapshot.refused_aborts = {{"a", "/media/card/\xE0.MOV", 10, "the provider aborts no uploads"}};
    const auto names = [&](UploadsTab tab) {
        std::vector<QString> shown;
        // The loop may walk the temporary view because rows is a direct member of it, which keeps
        // the whole view alive. Going through a function that returns a reference would not do so
        // before C++23.
        for (const UploadRow& row : uploads_panel_view(snapshot, {}, tab, std::nullopt).rows) shown.push_back(row.name);
        return shown;
    };
    EXPECT_EQ(names(UploadsTab::Remaining), (std::vector<QString>{"z\\xE8.JPG", "z\\xE9.JPG"}));
    // The refused abort appears on this tab only, after the failed job.
    EXPECT_EQ(names(UploadsTab::Failed), (std::vector<QString>{"z\\xE9.JPG", "\\xE0.MOV"}));
    EXPECT_EQ(names(UploadsTab::Uploaded), (std::vector<QString>{"\\xE9t\\xE9.JPG"}));
}

// The status card and the chip colour and mark the uploads by these tones.
TEST(UploadsPanelView, EachStatusHasItsTone) {
    struct Case {
        UploadsStatus status;
        tone_enum::Tone tone;
    };
    for (const Case& c :
         {Case{UploadsStatus::Uploading, tone_enum::Busy}, Case{UploadsStatus::Uploaded, tone_enum::Success},
          Case{UploadsStatus::Paused, tone_enum::Warning}, Case{UploadsStatus::Failed, tone_enum::Error},
          Case{UploadsStatus::Nothing, tone_enum::Idle}}) {
        // Names the status by its number when a check fails, as the loop has no other label.
        SCOPED_TRACE(static_cast<int>(c.status));
        EXPECT_EQ(tone_of(c.status), c.tone);
    }
}

// The panel's tabs write their position.
TEST(UploadsPanelView, TabsHaveTheirIndicesBothWays) {
    // Each tab is tied to a fixed number, so reordering the tabs or inserting one ahead of another
    // changes what an index already in use refers to.
    testing::expect_indices("uploads tab", uploads_tab_indices,
                            {{UploadsTab::Remaining, 0}, {UploadsTab::Failed, 1}, {UploadsTab::Uploaded, 2}});
}

}  // namespace
}  // namespace reelwarden::ui::uploads
