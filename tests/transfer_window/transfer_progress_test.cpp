/*
 * Feeds hand-built requests, progress steps and summaries to the window's model functions and
 * checks the texts, counts and cells they return, with no transfer run and no window opened.
 * scanned and request_for make the input, make_transfer_progress turns it into a TransferProgress,
 * and the apply functions then change that one object while the cell and row builders read it.
 * Order matters within a test: a file is started before its byte counters are applied, and tallies
 * carry over from one call to the next. The last two tests pass a summary as well, which switches
 * the destination rows from live to final wording.
 */
#include "transfer_window/transfer_progress.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "support/engine_fixture.h"
#include "transfer/end_state.h"
#include "transfer_window/transfer_outcome.h"

namespace reelwarden::transfer_window {
namespace {

using Kind = transfer::DestinationResult::Kind;

// Stem and extension come from the same splitter the plan uses, so odd names behave as they would
// there: ".hidden" gets an empty extension. The path lies under the source root that request_for
// sets, and is only a name, as nothing is created on disk.
plan::ScannedFile scanned(const std::string& name, std::uint64_t size, base::MediaKind kind) {
    const auto parts = plan::split_file_name(name);
    plan::ScannedFile file;
    file.path = std::filesystem::path("/card/DCIM") / name;
    file.stem = parts.stem;
    file.ext = parts.ext;
    file.size = size;
    file.kind = kind;
    return file;
}

// Files on a primary and a backup, none there yet.
transfer::TransferRequest request_for(std::vector<plan::ScannedFile> files,
                                      std::vector<std::string> names = {"Shuttle A", "Shuttle B"}) {
    transfer::TransferRequest request;
    request.source_name = "CARD";
    request.source_root = "/card";
    request.destination_names = std::move(names);
    // The plan has to be made before the next statement moves the files away; the other way round
    // it would be planned from an empty list.
    request.plan = testing::plan_for(files, "/mnt/a", std::filesystem::path("/mnt/b"));
    request.source_files = std::move(files);
    return request;
}

// The separator depends on the states: plus signs while every destination is live, commas as soon
// as one is lost, since the copies no longer run side by side. Cloud names come last either way.
TEST(TransferTexts, RouteFollowsTheDestinationStates) {
    TransferProgress progress;
    progress.source_name = "CARD";
    progress.destination_names = {"A", "B"};
    progress.cloud_names = {"C"};
    progress.destination_states = {transfer::DestinationState::Live, transfer::DestinationState::Live};
    EXPECT_EQ(build_route_text(progress), "CARD → A + B + C");
    progress.destination_states[1] = transfer::DestinationState::Full;
    EXPECT_EQ(build_route_text(progress), "CARD → A, B (lost), C");
    // No destination names and no states at all: the route must start with the first cloud name
    // and no stray separator.
    TransferProgress cloud_only;
    cloud_only.source_name = "CARD";
    cloud_only.cloud_names = {"C", "E"};
    EXPECT_EQ(build_route_text(cloud_only), "CARD → C + E");
}

TEST(TransferTexts, CountsNamesAndDurations) {
    // Only exactly one takes the singular, so zero reads "0 files". For a phrase of several words
    // the ending goes on the last one.
    EXPECT_EQ(count_noun_text(1, "file"), "1 file");
    EXPECT_EQ(count_noun_text(0, "file"), "0 files");
    EXPECT_EQ(count_noun_text(12, "failed upload"), "12 failed uploads");
    EXPECT_EQ(join_with_and({}), "");
    EXPECT_EQ(join_with_and({"A"}), "A");
    EXPECT_EQ(join_with_and({"A", "B"}), "A and B");
    EXPECT_EQ(join_with_and({"A", "B", "C"}), "A, B and C");
    EXPECT_EQ(files_could_text(1), "One file could");
    EXPECT_EQ(files_could_text(4), "4 files could");
    struct Case {
        std::uint64_t seconds;
        const char* text;
    };
    // Two units at most. Seconds are dropped from one hour on, so 3725 = 3600 + 2 * 60 + 5 reads
    // "1 h 2 min". Hours do not roll over into days: 90061 = 25 * 3600 + 61 gives "25 h 1 min".
    // The pairs 59/60 and 3599/3600 sit on either side of each switch.
    for (const Case& c :
         {Case{0, "0 s"}, Case{59, "59 s"}, Case{60, "1 min 0 s"}, Case{61, "1 min 1 s"}, Case{150, "2 min 30 s"},
          Case{3599, "59 min 59 s"}, Case{3600, "1 h 0 min"}, Case{3725, "1 h 2 min"}, Case{90061, "25 h 1 min"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(duration_text(c.seconds), c.text);
    }
}

// The start: skipped cells where a copy is there, bytes per destination doubled by a read-back, a renamed
// copy shown with an arrow, a copy that differs only in letter case by its source name alone.
TEST(TransferStart, ModelAndRowsFollowThePlan) {
    auto request = request_for({scanned("C0001.MP4", 1'000'000, base::MediaKind::Video),
                                scanned("A.JPG", 500, base::MediaKind::Jpeg),
                                scanned("S.WAV", 10, base::MediaKind::Audio)});
    request.verification = settings::Verification::SourceAndDestination;
    // Entries of the plan stand in the order of the files, so these two rename the copies of
    // C0001.MP4 and A.JPG.
    request.plan.primary[0].dest_path = "/mnt/a/2023/Interview_0001.MP4";
    request.plan.primary[1].dest_path = "/mnt/a/2023/a.jpg";
    // The backup needs nothing, which brings its bytes to 0, but each file is still needed by the
    // primary and so stays in file_needed and files_to_copy.
    for (auto& entry : request.plan.backup) entry.already_there = true;
    request.cloud_destinations = {{"acc", "B2", false, true}, {"acc2", "Archive", true, false}};

    const auto progress = make_transfer_progress(request, std::chrono::steady_clock::now());
    // The primary takes 1,000,000 + 500 + 10 = 1,000,510 bytes, twice over for copying and reading
    // back: 2,001,020. The file counts include the ones already there, hence 3 for the backup too.
    EXPECT_EQ(progress.destination_bytes, (std::vector<std::uint64_t>{2'001'020, 0}));
    EXPECT_EQ(progress.destination_files, (std::vector<std::uint64_t>{3, 3}));
    EXPECT_EQ(progress.file_needed, (std::vector<bool>{true, true, true}));
    // Not doubled: this is the size of the source files, whatever each destination has to do with
    // them.
    EXPECT_EQ(progress.total_bytes, 1'000'510u);
    EXPECT_EQ(progress.files_to_copy, 3u);
    EXPECT_EQ(std::tuple(progress.remaining_photos, progress.remaining_videos, progress.remaining_audio),
              std::tuple(1, 1, 1));
    EXPECT_TRUE(progress.read_back);
    EXPECT_TRUE(progress.primary_is_cloud);

    const auto rows = initial_file_rows(request);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "C0001.MP4 → Interview_0001.MP4");
    EXPECT_EQ(rows[1].name, "A.JPG");
    EXPECT_EQ(rows[0].size, "1 MB");
    EXPECT_EQ(rows[0].kind, base::MediaType::Video);
    EXPECT_EQ(rows[2].kind, base::MediaType::Audio);
    // One cell per destination, the two folders first and then the clouds in the order of the
    // request. The two clouds differ in their flags, and so one waits its turn while the other
    // starts after the transfer.
    EXPECT_EQ(rows[0].cells, (std::vector<FileCell>{{"Waiting", 0.0F, CellState::waiting},
                                                    {"Skipped · already there", 0.0F, CellState::skipped},
                                                    {"Waiting", 0.0F, CellState::waiting},
                                                    {"After the transfer", 0.0F, CellState::waiting}}));

    // Moving files takes the doubling away even though the verification setting is unchanged, so
    // the primary is back to 1,000,510 bytes. The empty start time has no bearing on the count.
    request.move_files = true;
    EXPECT_EQ(make_transfer_progress(request, {}).destination_bytes[0], 1'000'510u);
}

// A Sony card's clips with their XML: every file is copied and its bytes count, but the header counts the
// clips, as the Ingest window counts the card.
TEST(TransferStart, TheHeaderCountsMediaFilesAsTheIngestWindowDoes) {
    const auto request = request_for(
        {scanned("C0001.MP4", 200'000, base::MediaKind::Video), scanned("C0001M01.XML", 2'000, base::MediaKind::Video),
         scanned("C0002.MP4", 180'000, base::MediaKind::Video), scanned("C0002M01.XML", 2'000, base::MediaKind::Video),
         scanned("C0003.MP4", 200'000, base::MediaKind::Video),
         scanned("C0003M01.XML", 2'000, base::MediaKind::Video)});
    // All six sizes add up, 200 + 2 + 180 + 2 + 200 + 2 = 586 KB in units of 1000 bytes, while the
    // three XML files are left out of the number of files.
    EXPECT_EQ(source_detail_text(request), "586 KB · 3 files");
    EXPECT_EQ(initial_file_rows(request).size(), 6u);  // each file still has its row
    // One byte below the first unit, so still shown in bytes, and with the singular noun.
    EXPECT_EQ(source_detail_text(request_for({scanned("A.JPG", 999, base::MediaKind::Jpeg)})), "999 B · 1 file");
}

// A read-back counts each destination to twice the file size: copying, then verifying.
TEST(TransferPump, CellsCountCopyingThenVerifying) {
    // counter is how far the first destination has come within Y.MP4. With a read-back it runs
    // from 0 to twice the size, without one only up to the size.
    struct Case {
        bool read_back;
        std::uint64_t size, counter;
        const char* text;
        float fraction;
    };
    // With a read-back, 1500 of a 1000 byte file means 500 bytes verified, so 50%. Exactly 1000
    // still belongs to copying and shows 100%. Without a read-back the same 1500 is held at 100%.
    // An empty file shows 0% and must not divide by its size.
    for (const Case& c : {Case{true, 1000, 1000, "Copying 100%", 1.0F}, Case{true, 1000, 1500, "Verifying 50%", 0.5F},
                          Case{true, 1000, 2000, "Verifying 100%", 1.0F}, Case{false, 1000, 1500, "Copying 100%", 1.0F},
                          Case{true, 1000, 250, "Copying 25%", 0.25F}, Case{true, 0, 0, "Copying 0%", 0.0F}}) {
        SCOPED_TRACE(c.text);
        auto request = request_for(
            {scanned("X.MP4", 7, base::MediaKind::Video), scanned("Y.MP4", c.size, base::MediaKind::Video)});
        auto progress = make_transfer_progress(request, {});
        progress.read_back = c.read_back;
        // X.MP4 is already behind, so all counters stand at 7 when Y.MP4 starts. The cell has to
        // leave those bytes out: at counter 250 the destination stands at 257 and must still read
        // 25%.
        progress.destination_done = {7, 7};
        progress.bytes_done = 7;
        apply_file_started(progress, {"Y.MP4", 1});
        // The first list holds one counter per destination, and the second destination does not
        // move. The source bytes are capped at the file size, because verifying reads the copies
        // and adds nothing to them.
        const auto fraction = apply_progress(progress, {{7 + c.counter, 7}, 7 + std::min(c.counter, c.size)});
        ASSERT_TRUE(fraction);
        // The returned fraction follows the source bytes of the current file, so it stays at 1.0
        // while the cell goes back to 0.5 for verifying. Multiplying by 1.0F first keeps the
        // division from being done in whole numbers.
        EXPECT_FLOAT_EQ(*fraction, c.size == 0 ? 0.0F : 1.0F * std::min(c.counter, c.size) / c.size);
        EXPECT_EQ(progress_cell(progress, 0), (FileCell{c.text, c.fraction, CellState::in_progress}));
        EXPECT_EQ(progress_cell(progress, 1).text, "Copying 0%");
    }
}

TEST(TransferPump, FileStartNamesTheFileAndTheNextNeededOne) {
    auto request = request_for(
        {scanned("A.ARW", 2'500'000, base::MediaKind::Raw), scanned("B.MP4", 10, base::MediaKind::Video),
         scanned("C.MP4", 10, base::MediaKind::Video), scanned(".hidden", 1, base::MediaKind::Audio)});
    // C.MP4 is there on both lists, so no destination needs it: it drops out of the "of 3" and is
    // passed over as the next file. One list alone would leave it needed.
    for (auto* list : {&request.plan.primary, &request.plan.backup}) (*list)[2].already_there = true;
    auto progress = make_transfer_progress(request, {});
    const auto first = apply_file_started(progress, {"A.ARW", 0});
    EXPECT_EQ(first.name, "A.ARW");
    EXPECT_EQ(first.extension, "ARW");
    // 2,500,000 bytes read as 2 MB, not 3.
    EXPECT_EQ(first.detail, "Photo · 2 MB · file 1 of 3");
    EXPECT_EQ(first.next_file, "Next: B.MP4");
    EXPECT_EQ(first.kind, base::MediaType::Photo);
    EXPECT_EQ(apply_file_started(progress, {"B.MP4", 1}).next_file, "Next: .hidden");
    // The index 3 points into the full source list, yet the text says "file 3 of 3", because C.MP4
    // is not among the files to copy. With nothing needed after it, the next-file text is empty.
    const auto last = apply_file_started(progress, {".hidden", 3});
    EXPECT_EQ(last.extension, "");
    EXPECT_EQ(last.next_file, "");
    EXPECT_EQ(last.detail, "Audio · 1 B · file 3 of 3");
    // Starting a file turns a waiting cell into a copying one but leaves a skipped cell as it is,
    // so a destination that already has the file does not appear to copy it.
    EXPECT_EQ(started_cell({"Waiting", 0.0F, CellState::waiting}),
              (FileCell{"Copying 0%", 0.0F, CellState::in_progress}));
    const FileCell skipped{"Skipped · already there", 0.0F, CellState::skipped};
    EXPECT_EQ(started_cell(skipped), skipped);
}

// The media still to come count once per file, by its first result that is not a skip.
TEST(TransferPump, ResultsCountCellsAndRemainingMedia) {
    auto request = request_for({scanned("A.MP4", 10, base::MediaKind::Video),
                                scanned("B.MP4", 10, base::MediaKind::Video),
                                scanned("C.MP4", 10, base::MediaKind::Video)});
    auto progress = make_transfer_progress(request, {});
    progress.read_back = true;
    // One result per destination, then the index of the file. The skip is passed over and Done
    // takes A.MP4 off the remaining videos, 3 to 2. After a read-back, Done reads "Verified".
    EXPECT_EQ(apply_file_result(progress, {{{Kind::AlreadyThere, {}}, {Kind::Done, {}}}, 0}),
              (std::vector<FileCell>{{"Skipped · already there", 0.0F, CellState::skipped},
                                     {"Verified", 1.0F, CellState::done}}));
    EXPECT_EQ(progress.remaining_videos, 2);
    // Nothing but skips, so the file does not count as one that came through and the number stays.
    apply_file_result(progress, {{{Kind::AlreadyThere, {}}, {Kind::AlreadyThere, {}}}, 1});
    EXPECT_EQ(progress.remaining_videos, 2);
    // NotCopied comes first here and is not a skip, so it decides: the file is not counted off,
    // although the Done behind it still adds to the second destination's copied tally.
    apply_file_result(progress, {{{Kind::NotCopied, {}}, {Kind::Done, {}}}, 2});
    EXPECT_EQ(progress.remaining_videos, 2);
    // The same file again, now led by Failed, which does count it off: 2 to 1. The failure's
    // message becomes part of the cell text.
    const auto cells = apply_file_result(progress, {{{Kind::Failed, "No space left"}, {Kind::NotCopied, {}}}, 2});
    EXPECT_EQ(cells, (std::vector<FileCell>{{"Failed · No space left", 0.0F, CellState::failed},
                                            {"Not copied", 0.0F, CellState::not_done}}));
    EXPECT_EQ(progress.remaining_videos, 1);
    // The tallies add up over all four calls, per destination. The second has Done from the first
    // and third call, the first has two skips and one failure, and NotCopied enters none of the
    // three. files_done counts calls, so it reaches 4 with three files.
    EXPECT_EQ(progress.copied, (std::vector<std::uint64_t>{0, 2}));
    EXPECT_EQ(progress.skipped, (std::vector<std::uint64_t>{2, 1}));
    EXPECT_EQ(progress.failed, (std::vector<std::uint64_t>{1, 0}));
    EXPECT_EQ(progress.files_done, 4u);
}

TEST(TransferPump, ReportsCountProblemsAndBringTheLogForward) {
    auto progress = make_transfer_progress(request_for({scanned("A.MP4", 10, base::MediaKind::Video)}), {});
    const auto entry = [](transfer::Severity severity, transfer::ReportPlace place) {
        return transfer::ReportEntry{place, "10:00:00", "A.MP4", "oops", severity};
    };
    // A warning is listed but is no problem, so the count stays at zero and the log is not brought
    // forward.
    auto warning = apply_report(progress, entry(transfer::Severity::Warning, transfer::ReportPlace::dest(0)));
    EXPECT_EQ(warning.line, (LogLine{"A.MP4", "oops", "Primary", "Warning", "10:00:00", StatusKind::warning}));
    EXPECT_FALSE(warning.select_log);
    // The first problem, 0 to 1, brings the log forward. The choice looks at the count after the
    // report, which is why the warning that follows, with the count still at one, selects the log
    // as well.
    auto first = apply_report(progress, entry(transfer::Severity::Error, transfer::ReportPlace::dest(1)));
    EXPECT_TRUE(first.select_log);
    EXPECT_EQ(first.line.where, "Backup");
    EXPECT_EQ(first.line.state, StatusKind::error);
    EXPECT_TRUE(apply_report(progress, entry(transfer::Severity::Warning, transfer::ReportPlace::source()))
                    .select_log);  // still at one
    // The second problem makes the count 2, so the log is no longer forced on the user. An error
    // at the source does not yet mean the source has failed.
    EXPECT_FALSE(apply_report(progress, entry(transfer::Severity::Error, transfer::ReportPlace::source())).select_log);
    EXPECT_FALSE(progress.source_failed);
    // Fatal selects the log whatever the count, and at the source it also marks the source as
    // failed. Two errors and this one make the 3 problems below; the warnings are not in it.
    EXPECT_TRUE(apply_report(progress, entry(transfer::Severity::Fatal, transfer::ReportPlace::source())).select_log);
    EXPECT_TRUE(progress.source_failed);
    EXPECT_EQ(progress.problems, 3u);
    // When a cloud is the primary, the first folder destination is named as the backup.
    progress.primary_is_cloud = true;
    EXPECT_EQ(apply_report(progress, entry(transfer::Severity::Warning, transfer::ReportPlace::dest(0))).line.where,
              "Backup");
}

TEST(TransferCards, DestinationRowsLiveAndFinal) {
    auto request = request_for({scanned("A.MP4", 100, base::MediaKind::Video),
                                scanned("B.MP4", 100, base::MediaKind::Video),
                                scanned("C.MP4", 100, base::MediaKind::Video)});
    auto progress = make_transfer_progress(request, {});
    // 100 of the 300 planned bytes give the first bar a third. Its two outstanding files are not
    // mentioned while it is live, because they may still come.
    progress.destination_done = {100, 300};
    progress.copied = {1, 3};
    progress.destination_states = {transfer::DestinationState::Live, transfer::DestinationState::Live};
    auto live = build_destination_rows(progress, nullptr);
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0], (DestinationCard{"Shuttle A", "/mnt/a", "Primary", "Writing", "Copied 1 · Skipped 0 · Failed 0",
                                        100.0F / 300.0F, StatusKind::busy}));
    // Once a destination is lost, the files it will not get are worked out: 3 planned less 1
    // copied, 0 skipped and 0 failed leaves 2.
    progress.destination_states[1] = transfer::DestinationState::Disconnected;
    progress.copied[1] = 1;
    EXPECT_EQ(build_destination_rows(progress, nullptr)[1].summary, "Copied 1 · Skipped 0 · Failed 0 · Not copied 2");
    // The counts are unsigned, so a plain 3 - 5 would wrap to a huge number; the difference has to
    // stop at zero.
    progress.copied[1] = 5;  // beyond the planned files: nothing left, no suffix
    EXPECT_EQ(build_destination_rows(progress, nullptr)[1].summary, "Copied 5 · Skipped 0 · Failed 0");
    // With nothing to write the bar is full, not the result of dividing zero by zero.
    progress.destination_bytes = {0, 0};
    EXPECT_EQ(build_destination_rows(progress, nullptr)[0].progress, 1.0F);

    struct Case {
        const char* why;
        transfer::TransferSummary summary;
        std::uint64_t failed;
        const char* status;
        StatusKind kind;
    };
    // The final rows read the summary, whose counts the window has already copied into the progress.
    transfer::TransferSummary clean;
    // The other summaries start as copies of this one and differ in one respect each, so a changed
    // status can be put down to that respect.
    clean.destinations.resize(2);
    clean.destinations[0].copied = 1;
    clean.verification = settings::Verification::SourceAndDestination;
    transfer::TransferSummary moved = clean;
    moved.moved = true;
    transfer::TransferSummary cancelled = clean;
    cancelled.cancelled = true;
    transfer::TransferSummary problems = clean;
    problems.destinations[0].not_copied = 2;
    problems.destinations[0].failures.assign(3, {"/card/A.MP4", "disk error"});
    transfer::TransferSummary history = clean;  // a copy its ASC MHL could not list
    // An error reported at a destination is enough for "Done with problems", even with no failed
    // file there.
    history.reports.push_back({transfer::ReportPlace::dest(0), "10:00:00", "", "left out", transfer::Severity::Error});
    transfer::TransferSummary size_checked = clean;
    size_checked.verification = settings::Verification::Source;
    // "Verified" needs a read-back: a moved card and a run with source verification both end as
    // "Done", though in the same success tone.
    for (const Case& c : {Case{"verified", clean, 0, "Verified", StatusKind::success},
                          Case{"moved", moved, 0, "Done", StatusKind::success},
                          Case{"size-checked", size_checked, 0, "Done", StatusKind::success},
                          Case{"cancelled", cancelled, 0, "Stopped", StatusKind::warning},
                          Case{"failed", problems, 3, "Done with problems", StatusKind::warning},
                          Case{"a problem of its history", history, 0, "Done with problems", StatusKind::warning}}) {
        SCOPED_TRACE(c.why);
        // The second destination is full in every case. Its own state goes before the outcome of
        // the run, so it reads "Full" even where the first one reads "Stopped".
        progress.destination_states = {transfer::DestinationState::Live, transfer::DestinationState::Full};
        progress.failed = {c.failed, 0};
        const auto rows = build_destination_rows(progress, &c.summary);
        EXPECT_EQ(rows[0].status, c.status);
        EXPECT_EQ(rows[0].state, c.kind);
        EXPECT_EQ(rows[1].status, "Full");
        EXPECT_EQ(rows[1].state, StatusKind::error);
    }
    // The last case left the failures at 0. With 3 of them, planned less copied less failed is 3 -
    // 1 - 3, which leaves nothing, so the "Not copied 2" can only come from the summary.
    progress.failed = {3, 0};
    EXPECT_EQ(build_destination_rows(progress, &problems)[0].summary, "Copied 1 · Skipped 0 · Failed 3 · Not copied 2");

    // The plan still has a backup path, but the rows follow the destination names, so a single
    // name gives a single row. A cloud as primary then turns that folder's role into "Backup".
    auto one = request_for({scanned("A.MP4", 1, base::MediaKind::Video)}, {"Disk"});
    EXPECT_EQ(build_destination_rows(make_transfer_progress(one, {}), nullptr).size(), 1u);
    one.cloud_destinations = {{"acc", "B2", true, false}};
    EXPECT_EQ(build_destination_rows(make_transfer_progress(one, {}), nullptr)[0].role, "Backup");
}

// Every way a destination can end, as the window's final row shows it and as the ingest driver prints it
// (both from the engine's one rule), with the row's tone. What happened on one destination is planted on the
// Primary and on the Backup in turn: the other, where nothing happened, ends Verified; what ends the run ends
// both.
TEST(TransferCards, TheWindowAndTheDriverAgreeOnEveryEndState) {
    using State = transfer::DestinationState;
    // whole_run marks what ends the run for both destinations, so both rows are expected to show
    // it. counts is compared only for the other cases, on the destination where the event was
    // planted.
    struct Case {
        const char* why;
        std::function<void(transfer::TransferSummary&, std::size_t)> make;  // on the destination given
        const char* word;
        StatusKind kind;
        bool whole_run = false;
        const char* counts = "Copied 1 · Skipped 0 · Failed 0";
    };
    const Case cases[] = {
        {"read back", [](auto&, std::size_t) {}, "Verified", StatusKind::success, true},
        {"sizes only", [](auto& s, std::size_t) { s.verification = settings::Verification::Transfer; }, "Done",
         StatusKind::success, true},
        {"moved", [](auto& s, std::size_t) { s.moved = true; }, "Done", StatusKind::success, true},
        {"every file already there",
         [](auto& s, std::size_t d) {
             // The starting summary has one copied file, which must go: a destination with nothing
             // but skips has no copy of this run to verify, so it reads "Done" despite the
             // read-back.
             s.destinations[d].copied = 0;
             s.destinations[d].skipped = 1;
         },
         "Done", StatusKind::success, false, "Copied 0 · Skipped 1 · Failed 0"},
        {"a failed file",
         [](auto& s, std::size_t d) {
             s.destinations[d].failures.push_back({"/card/DCIM/A.MP4", "disk error"});
         },
         "Done with problems", StatusKind::warning, false, "Copied 1 · Skipped 0 · Failed 1"},
        {"a file the card could not give",
         [](auto& s, std::size_t d) {
             // The list of source failures belongs to the whole run, but only the destination with
             // an unread file is marked. There the unread file shows up under "Failed"; the other
             // destination stays "Verified".
             s.source_failures.push_back({"/card/DCIM/B.MP4", "Input/output error (os error 5)"});
             s.destinations[d].unread = 1;
         },
         "Done with problems", StatusKind::warning, false, "Copied 1 · Skipped 0 · Failed 1"},
        {"a copy its history left out",
         [](auto& s, std::size_t d) {
             // Changes the status but not the counts: no file failed, so the summary line keeps
             // "Failed 0". The same report as a warning, in the next case, changes neither.
             s.reports.push_back({transfer::ReportPlace::dest(d), "", "", "left out", transfer::Severity::Error});
         },
         "Done with problems", StatusKind::warning},
        {"a warning there only",
         [](auto& s, std::size_t d) {
             s.reports.push_back({transfer::ReportPlace::dest(d), "", "", "sidecar", transfer::Severity::Warning});
         },
         "Verified", StatusKind::success},
        {"cancelled", [](auto& s, std::size_t) { s.cancelled = true; }, "Stopped", StatusKind::warning, true},
        {"source lost", [](auto& s, std::size_t) { s.source_lost = true; }, "Stopped", StatusKind::warning, true},
        {"no destination left", [](auto& s, std::size_t) { s.no_destination_left = true; }, "Stopped",
         StatusKind::warning, true},
        {"disconnected", [](auto& s, std::size_t d) { s.destinations[d].state = State::Disconnected; }, "Disconnected",
         StatusKind::error},
        {"full", [](auto& s, std::size_t d) { s.destinations[d].state = State::Full; }, "Full", StatusKind::error},
    };
    for (const Case& c : cases) {
        // Planting on each destination in turn catches a rule that looks at the first destination
        // only, or that lets one destination's trouble spill over to the other.
        for (const std::size_t planted : {std::size_t{0}, std::size_t{1}}) {
            SCOPED_TRACE(fmt::format("{}, on destination {}", c.why, planted));
            transfer::TransferSummary summary;
            summary.destinations.resize(2);
            summary.destinations[0].copied = summary.destinations[1].copied = 1;
            summary.verification = settings::Verification::SourceAndDestination;
            c.make(summary, planted);
            auto progress = make_transfer_progress(request_for({scanned("A.MP4", 100, base::MediaKind::Video)}), {});
            // Must come before the rows are built, as they show the progress's own counters, which
            // are still at their starting values until the summary is copied in.
            apply_final_counters(progress, summary);
            const auto rows = build_destination_rows(progress, &summary);
            for (std::size_t d = 0; d < 2; ++d) {
                const bool here = c.whole_run || d == planted;
                SCOPED_TRACE(here ? "where it happened" : "the other destination");
                // Worked out from the summary alone, without the progress. Comparing its word and
                // its clean flag with the row shows whether the two ways to a status have drifted
                // apart.
                const transfer::EndState ended = transfer::destination_end_state(summary, d);
                EXPECT_EQ(rows[d].status, here ? c.word : "Verified");
                EXPECT_EQ(transfer::end_state_word(ended), rows[d].status);
                EXPECT_EQ(rows[d].state, here ? c.kind : StatusKind::success);
                EXPECT_EQ(transfer::ended_clean(ended), rows[d].state == StatusKind::success);
                if (here && !c.whole_run) {
                    EXPECT_EQ(rows[d].summary, c.counts);
                }
            }
        }
    }
}

}  // namespace
}  // namespace reelwarden::transfer_window
