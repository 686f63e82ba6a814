/*
 * These tests check the wording and switches of the transfer window, both during a run and after
 * it. A TransferProgress is built from a small plan; progress_panel words it while the copy goes
 * on. For the end of a run, a TransferSummary is filled by hand, apply_final_counters brings the
 * progress up to date with it, and finish_view combines both with the request and the seconds
 * elapsed. No file is copied: the expected sentences follow from counts, states and reports set in
 * the tests, so a change to the fixture numbers changes many expected texts at once.
 */
#include "transfer_window/transfer_outcome.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace reelwarden::transfer_window {
namespace {

// A run of `files` files of 100 bytes to "Shuttle A" and "Shuttle B" from CARD.
// With `already_there`, every destination holds every file before the run.
TransferProgress progress_of(std::size_t files, std::size_t destinations = 2, bool already_there = false) {
    std::vector<plan::ScannedFile> scanned;
    for (std::size_t i = 0; i < files; ++i) {
        // Files are named F0, F1 and so on, which the tests rely on when they name F1.MP4 or
        // F7.MP4. At 100 bytes each, totals are easy to follow: 5 files are 500 B.
        plan::ScannedFile file;
        file.path = "/card/F" + std::to_string(i) + ".MP4";
        file.stem = "F" + std::to_string(i);
        file.ext = "MP4";
        file.size = 100;
        file.kind = base::MediaKind::Video;
        scanned.push_back(file);
    }
    transfer::TransferRequest request;
    request.source_name = "CARD";
    request.destination_names = {"Shuttle A", "Shuttle B"};
    // With one destination this cuts the names down to "Shuttle A". A count above two would add
    // empty names, and the plan below has at most a primary and a backup.
    request.destination_names.resize(destinations);
    request.plan = testing::plan_for(scanned, "/mnt/a",
                                     destinations > 1 ? std::optional<std::filesystem::path>("/mnt/b") : std::nullopt);
    // Both lists are marked, so that a file is held by every destination or by none. With one
    // destination the backup list has nothing to mark.
    for (auto* list : {&request.plan.primary, &request.plan.backup})
        for (auto& entry : *list) entry.already_there = already_there;
    // The names "CARD" and "Shuttle A" travel in the progress from here on, which is why later
    // tests can pass an empty request to finish_view and still read them in the texts.
    return make_transfer_progress(request, {});
}

TEST(TransferPanel, BeforeTheFirstByteAndWithinHalfASecond) {
    auto progress = progress_of(3);
    // The arguments after the progress are the fraction done and the seconds elapsed. Ten seconds
    // without a byte give a speed of 0 B/s, from which no time left can be worked out, so the
    // footer text stays empty.
    auto panel = progress_panel(progress, 0.0F, 10.0);
    EXPECT_EQ(panel.status_text, "Copying · 0%");
    EXPECT_EQ(panel.current_file_progress_text, "0% · 0 B/s");
    EXPECT_EQ(panel.footer_text, "");
    progress.bytes_done = 150;
    // At 0.4 seconds the panel leaves out both the speed and the time left and shows the bare
    // percentage, although bytes have been copied.
    panel = progress_panel(progress, 0.5F, 0.4);
    EXPECT_EQ(panel.status_text, "Copying · 50%");
    EXPECT_EQ(panel.current_file_progress_text, "50%");
    EXPECT_EQ(panel.footer_text, "");
    // The total is 3 × 100 = 300 B, not 600: a file is counted once however many destinations it
    // is written to.
    EXPECT_EQ(panel.footer_title, "0 of 3 files · 150 B of 300 B");
    EXPECT_EQ(panel.source_note, "Reading file 0 of 3");
    // The three files are all videos, which the middle count holds.
    EXPECT_EQ(panel.media_counts, (std::array<std::int32_t, 3>{0, 3, 0}));
    EXPECT_EQ(panel.write_note, "Read once, written to Shuttle A and Shuttle B at the same time.");
    EXPECT_EQ(panel.footer_note, "Files already on a destination are skipped for that destination only.");
    EXPECT_FALSE(panel.alert);
}

TEST(TransferPanel, TimeLeftFromTheSpeedSoFar) {
    auto progress = progress_of(1);
    // The total is overwritten to get figures worth reading; the single planned file still has 100
    // bytes.
    progress.total_bytes = 1'600'000'000;
    progress.bytes_done = 100'000'000;
    // 100 MB in 10 seconds is 10 MB/s, and the 1,500 MB left take 150 seconds, or 2 min 30 s. The
    // percentage shown is the fraction passed in, 25%, and is not worked out from the bytes, which
    // would give about 6%.
    const auto panel = progress_panel(progress, 0.25F, 10.0);  // 10 MB/s, 1.5 GB left
    EXPECT_EQ(panel.footer_text, "about 2 min 30 s left");
    EXPECT_EQ(panel.current_file_progress_text, "25% · 10 MB/s");
}

TEST(TransferPanel, LostDestinationsWordTheAlertAndTheNotes) {
    auto progress = progress_of(3);
    progress.destination_states[1] = transfer::DestinationState::Full;
    // Two of three files on each destination: for the full backup that leaves 3 - 2 = 1 file
    // missing, the count in the alert. The live primary lacks a file too, but it is still being
    // written, so the alert does not mention it.
    progress.copied = {2, 2};
    auto panel = progress_panel(progress, 0.0F, 1.0);
    EXPECT_EQ(panel.status_kind, StatusKind::warning);
    EXPECT_EQ(panel.write_note, "Shuttle B is offline. Writing to Shuttle A only.");
    ASSERT_TRUE(panel.alert);
    EXPECT_EQ(*panel.alert,
              (AlertText{StatusKind::warning, "Shuttle B is full.",
                         "The transfer continues to Shuttle A only. 1 file is missing from the backup."}));
    EXPECT_EQ(panel.footer_note, "The transfer ends if Shuttle A disconnects too, since no destination would be left.");
    EXPECT_EQ(panel.destination_cards[1].status, "Full");

    // The roles are swapped and nothing is copied yet, so all 3 files are missing, and the alert
    // speaks of the primary instead of the backup. The first destination is the primary, the
    // second the backup.
    progress.destination_states = {transfer::DestinationState::Disconnected, transfer::DestinationState::Live};
    progress.copied = {0, 0};
    panel = progress_panel(progress, 0.0F, 1.0);
    EXPECT_EQ(panel.alert->title, "Shuttle A disconnected.");
    EXPECT_EQ(panel.alert->text, "The transfer continues to Shuttle B only. 3 files are missing from the primary.");

    // With both destinations lost there is none left to continue to, so the write note is empty
    // and there is no alert at all. The wording for that end comes from finish_view.
    progress.destination_states = {transfer::DestinationState::Disconnected, transfer::DestinationState::Full};
    panel = progress_panel(progress, 0.0F, 1.0);
    EXPECT_EQ(panel.write_note, "");
    EXPECT_FALSE(panel.alert);

    // A run that had one destination from the start is not a run that lost one: it gets the plain
    // "Written to" line and the usual footer instead of the warning that the transfer will end.
    auto single = progress_of(1, 1);
    EXPECT_EQ(progress_panel(single, 0.0F, 0.0).write_note, "Written to Shuttle A.");
    EXPECT_EQ(progress_panel(single, 0.0F, 0.0).footer_note,
              "Files already on a destination are skipped for that destination only.");
}

transfer::ReportEntry report(transfer::Severity severity, std::string file = "F1.MP4") {
    // Place, time and text are fixed because most cases need just the severity, which decides
    // whether the entry counts as a problem. The file name matters where a view quotes it, as when
    // the source is lost.
    return {transfer::ReportPlace::source(), "10:00:00", std::move(file), "gone", severity};
}

// The result view for each way a run can end, from one clean run of five files to two destinations.
TEST(TransferFinish, HeadlineStatusAlertFooterAndButtons) {
    struct Case {
        const char* why;
        // Applied to a summary in which both destinations hold all five files. A case sets only
        // what it is about, so counts it leaves alone still say 5 of 5.
        std::function<void(transfer::TransferSummary&)> change;
        const char* headline;
        StatusKind kind;
        const char* status;
        // The alert's text alone; its title is the headline with a full stop, put together in the
        // loop.
        const char* alert;
        const char* footer_note;
        std::vector<std::string> lines;
        // Stands for both can_retry and retry_enabled, which agree in all the cases here. They
        // part when the source is lost, which has its own test.
        bool retry;
        const char* source_state;
    };
    // 125 seconds read as 2 min 5 s. A run that ended early uses "5 of 5 files" in place of "5
    // files", so those cases spell the line out.
    const std::string first = "5 files · 500 B · 2 min 5 s";
    const std::vector<Case> cases{
        {"clean",
         [](transfer::TransferSummary&) {},
         "Transfer complete",
         StatusKind::success,
         "Complete",
         "Every file is on Shuttle A and Shuttle B.",
         "",
         {first, "Checksums matched on Shuttle A and Shuttle B."},
         false,
         "Read"},
        {"cancelled",
         [](transfer::TransferSummary& s) { s.cancelled = true; },
         "Transfer cancelled",
         StatusKind::warning,
         "Cancelled",
         "What was copied stays; run the ingest again to copy the rest.",
         "Files already on a destination are skipped next time.",
         {"5 of 5 files · 500 B · 2 min 5 s"},
         false,
         "Stopped"},
        {"no destination left",
         [](transfer::TransferSummary& s) {
             // The flag alone marks the stop; the states are set to match it. Destination 0 being
             // Full also makes this the one case in which can_open_sheets is expected to be false.
             s.no_destination_left = true;
             s.destinations[0].state = transfer::DestinationState::Full;
             s.destinations[1].state = transfer::DestinationState::Disconnected;
             s.reports.push_back(report(transfer::Severity::Fatal));
         },
         "Transfer stopped",
         StatusKind::error,
         "Stopped",
         "No destination was left to write to. Copied files are intact.",
         "Files already on a destination are skipped next time.",
         {"5 of 5 files · 500 B · 2 min 5 s"},
         true,
         "Stopped"},
        {"one unreadable",
         [](transfer::TransferSummary& s) {
             // The failure gives the outcome its line and the alert its sentence, while the Error
             // report gives the count in "1 problem". Both are needed for the texts to agree.
             s.source_failures.push_back({"/card/F1.MP4", "Input/output error"});
             s.reports.push_back(report(transfer::Severity::Error));
         },
         "Finished with 1 problem",
         StatusKind::warning,
         "1 problem",
         "One file could not be read and was not copied. Everything else was copied.",
         "F1.MP4 exists only on CARD. Keep the card until you have checked it.",
         {first, "Checksums matched on Shuttle A and Shuttle B.", "F1.MP4 could not be read (see Log)."},
         false,
         "Read, 1 unreadable file"},
        {"one changed while it was copied",
         [](transfer::TransferSummary& s) {
             // The third field marks a file that changed during the copy. It switches the wording
             // from "could not be read" to "changed while it was copied", in the alert, the
             // outcome line and the source state alike.
             s.source_failures.push_back({"/card/F1.MP4", "the source changed while it was copied", true});
             s.reports.push_back(report(transfer::Severity::Error));
         },
         "Finished with 1 problem",
         StatusKind::warning,
         "1 problem",
         "One file changed while it was copied and was not copied. Everything else was copied.",
         "F1.MP4 exists only on CARD. Keep the card until you have checked it.",
         {first, "Checksums matched on Shuttle A and Shuttle B.", "F1.MP4 changed while it was copied (see Log)."},
         false,
         "Read, 1 file changed while copied"},
        {"one unreadable and one changed",
         [](transfer::TransferSummary& s) {
             // Once both kinds occur, the alert and the footer stop naming files and speak of
             // "some files". The source state still counts the two kinds apart, one of each.
             s.source_failures.push_back({"/card/F1.MP4", "Input/output error"});
             s.source_failures.push_back({"/card/F2.MP4", "the source changed while it was copied", true});
             s.reports.push_back(report(transfer::Severity::Error));
             s.reports.push_back(report(transfer::Severity::Error));
         },
         "Finished with 2 problems",
         StatusKind::warning,
         "2 problems",
         "Some files could not be read or changed while they were copied. See the Log.",
         "Some files exist only on CARD. Keep the card until you have checked them.",
         {first, "Checksums matched on Shuttle A and Shuttle B.", "F1.MP4 could not be read (see Log).",
          "F2.MP4 changed while it was copied (see Log)."},
         false,
         "Read, 1 unreadable file, 1 file changed while copied"},
        {"four unreadable",
         [](transfer::TransferSummary& s) {
             // Four failures, but the expected outcome lists F0, F1 and F2 only: the lines naming
             // files stop after three. The alert and the source state still give the full count of
             // 4.
             for (int i = 0; i < 4; ++i) {
                 s.source_failures.push_back({"/card/F" + std::to_string(i) + ".MP4", "Input/output error"});
                 s.reports.push_back(report(transfer::Severity::Error));
             }
         },
         "Finished with 4 problems",
         StatusKind::warning,
         "4 problems",
         "4 files could not be read and were not copied. Everything else was copied.",
         "Some files exist only on CARD. Keep the card until you have checked them.",
         {first, "Checksums matched on Shuttle A and Shuttle B.", "F0.MP4 could not be read (see Log).",
          "F1.MP4 could not be read (see Log).", "F2.MP4 could not be read (see Log)."},
         false,
         "Read, 4 unreadable files"},
        {"two errors",
         [](transfer::TransferSummary& s) {
             // The missing count comes from the files, 5 - 4 = 1, and the problem count from the
             // two reports, so "2 problems" stands beside "missing 1 file". Shuttle B also drops
             // out of the checksum line.
             s.destinations[1].copied = 4;
             s.destinations[1].failures.push_back({"/card/F1.MP4", "x"});
             s.reports.push_back(report(transfer::Severity::Error));
             s.reports.push_back(report(transfer::Severity::Error));
         },
         "Finished with 2 problems",
         StatusKind::warning,
         "2 problems",
         "Some files are missing from a destination. See the Log.",
         "",
         {first, "Checksums matched on Shuttle A.", "Shuttle B is missing 1 file (see Log)."},
         false,
         "Read"},
        {"a copy left out of the history",
         [](transfer::TransferSummary& s) { s.reports.push_back(report(transfer::Severity::Error)); },
         "Finished with 1 problem",
         StatusKind::warning,
         "1 problem",
         "Every file is on Shuttle A and Shuttle B. See the Log for the problem.",
         "",
         {first, "Checksums matched on Shuttle A and Shuttle B."},
         false,
         "Read"},
        {"a history not written on the backup",
         [](transfer::TransferSummary& s) {
             // The same text goes into the report and the missing record: the report raises the
             // problem count, and the record puts the text in the outcome after the destination's
             // name. The copies are complete, so the checksum line still names both.
             const std::string text = "ASC MHL not written (No space left on device (os error 28)).";
             s.reports.push_back({transfer::ReportPlace::dest(1), "12:00:00", "", text, transfer::Severity::Error});
             s.missing_records.push_back({transfer::ReportPlace::dest(1), text});
         },
         "Finished with 1 problem",
         StatusKind::warning,
         "1 problem",
         "The copies are on Shuttle A and Shuttle B, but not every record of them was written. See the Log.",
         "",
         {first, "Checksums matched on Shuttle A and Shuttle B.",
          "Shuttle B: ASC MHL not written (No space left on device (os error 28))."},
         false,
         "Read"},
        {"a backup that filled up and has no room for its log either",
         [](transfer::TransferSummary& s) {
             // A missing copy outweighs a missing record in the alert, which speaks of the files
             // alone. The outcome shows both, first the missing file and then the log that was not
             // written.
             s.destinations[1].copied = 4;
             s.destinations[1].state = transfer::DestinationState::Full;
             const std::string text = "Transfer log not written (No space left on device (os error 28)).";
             s.reports.push_back({transfer::ReportPlace::dest(1), "12:00:00", "", text, transfer::Severity::Error});
             s.missing_records.push_back({transfer::ReportPlace::dest(1), text});
         },
         "Finished with 1 problem",
         StatusKind::warning,
         "1 problem",
         "Some files are missing from a destination. See the Log.",
         "",
         {first, "Checksums matched on Shuttle A.", "Shuttle B is missing 1 file (see Log).",
          "Shuttle B: Transfer log not written (No space left on device (os error 28))."},
         false,
         "Read"},
        {"a copy already there that differs from the card",
         [](transfer::TransferSummary& s) {
             // All five files were copied, so the checksum line is unchanged; the differing copy
             // shows up in the alert and the problem count, not in a line of the outcome.
             s.destinations[0].differing = {"/mnt/a/2023/F1.MP4"};
             s.reports.push_back(report(transfer::Severity::Error));
         },
         "Finished with 1 problem",
         StatusKind::warning,
         "1 problem",
         "A copy already on a destination differs from the card; the card's file was copied beside it. See the Log.",
         "",
         {first, "Checksums matched on Shuttle A and Shuttle B."},
         false,
         "Read"},
        {"a copy already there that could not be read",
         [](transfer::TransferSummary& s) {
             // The same layout as a differing copy but another sentence: a copy that could not be
             // read was not compared, so the alert must not claim that it differs.
             s.destinations[0].unread_copies = {"/mnt/a/2023/F1.MP4"};
             s.reports.push_back(report(transfer::Severity::Error));
         },
         "Finished with 1 problem",
         StatusKind::warning,
         "1 problem",
         "A copy already on a destination could not be read to compare it with the card; the card's file was copied "
         "beside it. See the Log.",
         "",
         {first, "Checksums matched on Shuttle A and Shuttle B."},
         false,
         "Read"},
        {"warnings only",
         [](transfer::TransferSummary& s) { s.reports.push_back(report(transfer::Severity::Warning)); },
         "Transfer complete",
         StatusKind::success,
         "Complete",
         "Every file is on Shuttle A and Shuttle B.",
         "",
         {first, "Checksums matched on Shuttle A and Shuttle B."},
         false,
         "Read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Built anew for each case, because apply_final_counters changes it.
        auto progress = progress_of(5);
        // Five files of 100 bytes, the "500 B" of the first line.
        progress.bytes_done = 500;
        transfer::TransferSummary summary;
        summary.destinations.resize(2);
        summary.destinations[0].copied = summary.destinations[1].copied = 5;
        summary.verification = settings::Verification::SourceAndDestination;
        // A photo folder is set for all cases, so that can_open_sheets depends on the state of the
        // primary alone.
        summary.photo_folders = {"/mnt/a/2023"};
        c.change(summary);
        transfer::TransferRequest request;
        request.source_name = "CARD";
        // The eject text is expected in all these cases, also after a cancel or a stop, because
        // the card is still connected.
        request.eject_root = "/media/CARD";
        // Comes after the case has changed the summary and before the view is built, so that
        // finish_view sees a progress that matches the summary.
        apply_final_counters(progress, summary);
        const FinishView view = finish_view(progress, request, summary, 125);
        EXPECT_EQ(view.outcome_title, c.headline);
        EXPECT_EQ(view.status_kind, c.kind);
        EXPECT_EQ(view.status_text, c.status);
        EXPECT_EQ(view.alert, (AlertText{c.kind, std::string(c.headline) + ".", c.alert}));
        EXPECT_EQ(view.footer_note, c.footer_note);
        std::string lines;
        // The separator goes before each line but the first, so the joined text has no newline at
        // its end and can be compared whole.
        for (const auto& line : c.lines) lines += (lines.empty() ? "" : "\n") + line;
        EXPECT_EQ(view.outcome_note, lines);
        EXPECT_EQ(view.can_retry, c.retry);
        EXPECT_EQ(view.retry_enabled, c.retry);
        EXPECT_EQ(view.source_state_text, c.source_state);
        EXPECT_EQ(view.activity_title, "Result");
        EXPECT_EQ(view.activity_subtitle, "Verified with checksums");
        // While both destinations hold the same number of files one count is enough. In the cases
        // where Shuttle B has 4, each destination gets its own count.
        EXPECT_EQ(view.footer_title, summary.destinations[1].copied == 5
                                         ? "5 of 5 files copied or already there"
                                         : "5 of 5 files copied or already there on Shuttle A, 4 of 5 on Shuttle B");
        EXPECT_EQ(view.footer_text, "2 min 5 s");
        EXPECT_EQ(view.overall_progress, 1.0F);
        EXPECT_EQ(view.eject_text, "Eject CARD");
        EXPECT_EQ(view.can_open_sheets, summary.destinations[0].state == transfer::DestinationState::Live);
        // Waiting for the source to come back makes sense only after it was lost, which none of
        // these cases is about.
        EXPECT_FALSE(view.watch_source);
    }
}

#ifndef _WIN32
// A file whose name is not UTF-8 is named in the outcome as the Log names it, apart from its neighbours.
TEST(TransferFinish, ANameThatIsNotUTF8IsNamedAsInTheLog) {
    auto progress = progress_of(5);
    transfer::TransferSummary summary;
    summary.destinations.resize(2);
    summary.destinations[0].copied = summary.destinations[1].copied = 4;
    // A hex escape takes in all hex digits that follow. Here it ends at the t and at the dot; a
    // name with a digit or a letter from a to f in that place would need the literal split in two.
    summary.source_failures.push_back({"/card/\xE9t\xE9.MP4", "Input/output error"});
    // The doubled backslash makes this the visible text \xE9, four characters, as opposed to the
    // single byte in the path above.
    summary.reports.push_back(report(transfer::Severity::Error, "\\xE9t\\xE9.MP4"));
    apply_final_counters(progress, summary);
    // The request is empty, yet the footer below names CARD: that name is read from the progress.
    const FinishView view = finish_view(progress, {}, summary, 1);
    // The search starts with a newline, so the name has to open its own line and not merely appear
    // somewhere in the text.
    EXPECT_NE(view.outcome_note.find("\n\\xE9t\\xE9.MP4 could not be read (see Log)."), std::string::npos)
        << view.outcome_note;
    EXPECT_EQ(view.footer_note, "\\xE9t\\xE9.MP4 exists only on CARD. Keep the card until you have checked it.");
}
#endif

// The source card, the first lines of the outcome and the destination cards say how much was read and
// copied: a stopped run read part of the card, a run with nothing to copy read none and verified nothing.
TEST(TransferFinish, TheSourceAndTheOutcomeCountWhatWasRead) {
    struct Case {
        const char* why;
        // Marks all files of the plan as held by both destinations, and at the same time sets the
        // primary's skipped count to 5.
        bool already_there;
        // There is no skipped count for the primary here, since already_there settles it. The last
        // case needs the backup's own: it skips 5 files while the primary copies 5, which the
        // plan's mark for both cannot express.
        std::uint64_t copied_a, copied_b, skipped_b;
        bool cancelled;
        const char* source_state;
        StatusKind source_kind;
        const char* source_note;
        const char* subtitle;
        const char* note;
        // A card says "Verified" when copies were made and checked, "Done" when the destination
        // held everything beforehand, and "Stopped" after a cancel.
        const char* card_a;
        const char* card_b;
    };
    const std::vector<Case> cases{
        {"complete", false, 5, 5, 0, false, "Read", StatusKind::success, "5 of 5 files read", "Verified with checksums",
         "5 files · 300 B · 4 s\nChecksums matched on Shuttle A and Shuttle B.", "Verified", "Verified"},
        {"cancelled after three", false, 3, 3, 0, true, "Stopped", StatusKind::warning, "3 of 5 files read",
         "Verified with checksums", "3 of 5 files · 300 B · 4 s", "Stopped", "Stopped"},
        {"nothing to copy", true, 0, 0, 5, false, "Nothing to read", StatusKind::success,
         "Every file was already on the destinations", "Nothing to copy: every file was already there",
         "5 files · 300 B · 4 s\nEvery file was already on Shuttle A and Shuttle B; nothing was copied there.", "Done",
         "Done"},
        {"the backup held every file", false, 5, 0, 5, false, "Read", StatusKind::success, "5 of 5 files read",
         "Verified with checksums",
         "5 files · 300 B · 4 s\nChecksums matched on Shuttle A.\nEvery file was already on Shuttle B; nothing was "
         "copied there.",
         "Verified", "Done"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto progress = progress_of(5, 2, c.already_there);
        // The same 300 B in all cases, even where nothing is copied: the line prints the counter
        // as it stands and does not work it out from the files.
        progress.bytes_done = 300;
        // What was read is counted apart from what a destination holds. Three files read of five
        // give "3 of 5 files read", and zero with every file held gives "Nothing to read".
        progress.files_read = c.copied_a;
        transfer::TransferSummary summary;
        summary.destinations.resize(2);
        summary.destinations[0] = {.copied = c.copied_a, .skipped = c.already_there ? 5u : 0u};
        summary.destinations[1] = {.copied = c.copied_b, .skipped = c.skipped_b};
        summary.verification = settings::Verification::SourceAndDestination;
        summary.cancelled = c.cancelled;
        apply_final_counters(progress, summary);
        const FinishView view = finish_view(progress, transfer::TransferRequest{}, summary, 4);
        EXPECT_EQ(view.source_state_text, c.source_state);
        EXPECT_EQ(view.source_state, c.source_kind);
        EXPECT_EQ(view.source_note, c.source_note);
        EXPECT_EQ(view.activity_subtitle, c.subtitle);
        EXPECT_EQ(view.outcome_note, c.note);
        // The destination cards are built by a call of their own, which gets the summary too: the
        // words for a finished run depend on the run's outcome.
        const auto cards = build_destination_rows(progress, &summary);
        EXPECT_EQ(cards[0].status, c.card_a);
        EXPECT_EQ(cards[1].status, c.card_b);
    }
}

// The result's line says how the copies were checked: one text for each verification, and a move says it
// moved whatever the verification.
TEST(TransferFinish, TheResultSaysHowTheCopiesWereChecked) {
    struct Case {
        settings::Verification verification;
        // Paired with Source in the last case, whose usual text would speak of checksums; the move
        // has to win over it.
        bool moved;
        const char* subtitle;
    };
    const std::vector<Case> cases{
        {settings::Verification::Transfer, false, "Size-checked on every destination"},
        {settings::Verification::Source, false, "Source checksummed twice; copies size-checked"},
        {settings::Verification::SourceAndDestination, false, "Verified with checksums"},
        {settings::Verification::Source, true, "Moved on the same volume"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtitle);
        auto progress = progress_of(2);
        transfer::TransferSummary summary;
        summary.destinations.resize(2);
        summary.destinations[0].copied = summary.destinations[1].copied = 2;
        // Both destinations hold both files in all cases, so nothing but the verification and the
        // move can change the line.
        summary.verification = c.verification;
        summary.moved = c.moved;
        apply_final_counters(progress, summary);
        const FinishView view = finish_view(progress, transfer::TransferRequest{}, summary, 4);
        EXPECT_EQ(view.activity_title, "Result");
        EXPECT_EQ(view.activity_subtitle, c.subtitle);
    }
}

// The check line names only the destinations that hold every file; each one that lacks files is named on
// its own line, and the footer counts per destination once they differ.
TEST(TransferFinish, TheCheckNamesOnlyTheDestinationsThatHoldEveryFile) {
    struct Destination {
        // With the unreadable files added, the four counts make up the 8 files of the run: 3 + 0 +
        // 1 + 4 = 8 for the backup that filled up. Missing are failed and not copied together, 1 +
        // 4 = 5.
        std::uint64_t copied, skipped, failed, not_copied;
        transfer::DestinationState state = transfer::DestinationState::Live;
    };
    struct Case {
        const char* why;
        Destination a, b;
        // Counted once for the run and in neither destination's counts. With one unreadable file
        // and a full backup, 3 + 0 + 1 + 3 = 7 and the eighth is the unreadable one, so 4 are
        // missing from Shuttle B, not 5.
        std::size_t unreadable;
        // The lines after the first, in the order shown: destinations checked, destinations that
        // held everything before, destinations that lack files, then files that could not be read.
        std::vector<std::string> lines;
        // The unreadable file is left out of the missing counts but not out of the total here,
        // which stays 8: a destination that holds all that could be read says 7 of 8.
        const char* footer;
    };
    using enum transfer::DestinationState;
    const std::vector<Case> cases{
        {"the backup filled up after 3 of 8",
         {8, 0, 0, 0},
         {3, 0, 1, 4, Full},
         0,
         {"Checksums matched on Shuttle A.", "Shuttle B is missing 5 files (see Log)."},
         "8 of 8 files copied or already there on Shuttle A, 3 of 8 on Shuttle B"},
        {"one copy failed on the primary",
         {7, 0, 1, 0},
         {8, 0, 0, 0},
         0,
         {"Checksums matched on Shuttle B.", "Shuttle A is missing 1 file (see Log)."},
         "7 of 8 files copied or already there on Shuttle A, 8 of 8 on Shuttle B"},
        {"both lack files",
         {6, 0, 2, 0},
         {7, 0, 1, 0},
         0,
         {"Shuttle A is missing 2 files (see Log).", "Shuttle B is missing 1 file (see Log)."},
         "6 of 8 files copied or already there on Shuttle A, 7 of 8 on Shuttle B"},
        {"the backup held every file, the primary lacks one",
         {7, 0, 1, 0},
         {0, 8, 0, 0},
         0,
         {"Every file was already on Shuttle B; nothing was copied there.", "Shuttle A is missing 1 file (see Log)."},
         "7 of 8 files copied or already there on Shuttle A, 8 of 8 on Shuttle B"},
        {"the backup disconnected before its first file",
         {8, 0, 0, 0},
         {0, 0, 1, 7, Disconnected},
         0,
         {"Checksums matched on Shuttle A.", "Shuttle B is missing 8 files (see Log)."},
         "8 of 8 files copied or already there on Shuttle A, 0 of 8 on Shuttle B"},
        // The unreadable file is on no destination and has its own line; it is not counted against either.
        {"an unreadable file and a full backup",
         {7, 0, 0, 0},
         {3, 0, 1, 3, Full},
         1,
         {"Checksums matched on Shuttle A.", "Shuttle B is missing 4 files (see Log).",
          "F7.MP4 could not be read (see Log)."},
         "7 of 8 files copied or already there on Shuttle A, 3 of 8 on Shuttle B"},
        {"an unreadable file alone",
         {7, 0, 0, 0},
         {7, 0, 0, 0},
         1,
         {"Checksums matched on Shuttle A and Shuttle B.", "F7.MP4 could not be read (see Log)."},
         "7 of 8 files copied or already there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto progress = progress_of(8);
        progress.bytes_done = 800;
        transfer::TransferSummary summary;
        summary.verification = settings::Verification::SourceAndDestination;
        for (const Destination& d : {c.a, c.b}) {
            // The failed count has no field to go into, because the summary keeps a list of
            // failures; the loop below fills it.
            transfer::DestinationSummary destination{
                .copied = d.copied, .skipped = d.skipped, .not_copied = d.not_copied, .state = d.state};
            for (std::uint64_t i = 0; i < d.failed; ++i) {
                // Names count down from F7.MP4 so that two failures on one destination are
                // different files. This works for up to 8 failures, the number of files in the
                // run.
                destination.failures.push_back({"/card/F" + std::to_string(7 - i) + ".MP4", "No space left"});
                summary.reports.push_back(report(transfer::Severity::Error));
            }
            summary.destinations.push_back(destination);
        }
        for (std::size_t i = 0; i < c.unreadable; ++i) {
            // F7.MP4 again, the name the expected lines use. The cases go no higher than one
            // unreadable file; a second would repeat the same name.
            summary.source_failures.push_back({"/card/F7.MP4", "Input/output error"});
            summary.reports.push_back(report(transfer::Severity::Error));
        }
        apply_final_counters(progress, summary);
        const FinishView view = finish_view(progress, transfer::TransferRequest{}, summary, 4);
        std::string lines = "8 files · 800 B · 4 s";
        for (const auto& line : c.lines) lines += "\n" + line;
        EXPECT_EQ(view.outcome_note, lines);
        EXPECT_EQ(view.footer_title, c.footer);
    }

    // A single destination keeps the plain count.
    auto progress = progress_of(8, 1);
    // A full single destination with 5 copied and 3 not copied. There is no checksum line, since
    // the only destination lacks files, and the footer has no other destination to compare with.
    transfer::TransferSummary summary;
    summary.destinations = {{.copied = 5, .not_copied = 3, .state = Full}};
    summary.reports.push_back(report(transfer::Severity::Error));
    apply_final_counters(progress, summary);
    const FinishView view = finish_view(progress, transfer::TransferRequest{}, summary, 4);
    // The 0 B is expected: this progress has no bytes_done set, and the line shows the counter as
    // it is.
    EXPECT_EQ(view.outcome_note, "8 files · 0 B · 4 s\nShuttle A is missing 3 files (see Log).");
    EXPECT_EQ(view.footer_title, "5 of 8 files copied or already there");
}

// Five files copied to both destinations and their checksums matched.
transfer::TransferSummary five_files_verified() {
    transfer::TransferSummary summary;
    summary.destinations.resize(2);
    summary.destinations[0] = {.copied = 5};
    summary.destinations[1] = {.copied = 5};
    summary.verification = settings::Verification::SourceAndDestination;
    return summary;
}

// What stays on the card is named: the outcome counts it, and says "every file" only when none stays.
TEST(TransferFinish, FilesLeftOnTheCardAreNamed) {
    auto progress = progress_of(5);
    progress.bytes_done = 500;
    transfer::TransferSummary summary = five_files_verified();
    apply_final_counters(progress, summary);
    transfer::TransferRequest request;
    request.source_root = "/media/CARD";
    // Two lists, one for each reason a file stays behind. The first is summed up by file type, "2
    // CTG", the second by folder, "1 in AUDIO".
    request.left_on_card = {.without_kind = {"/media/CARD/DCIM/M0100.CTG", "/media/CARD/DCIM/M0101.CTG"},
                            .outside_layout = {"/media/CARD/AUDIO/ZOOM0001.WAV"}};
    const FinishView view = finish_view(progress, request, summary, 4);
    EXPECT_EQ(view.outcome_title, "Transfer complete");
    // With both reasons present, the total of 2 + 1 = 3 comes first and each reason follows with
    // its own count.
    EXPECT_EQ(view.outcome_note,
              "5 files · 500 B · 4 s\nChecksums matched on Shuttle A and Shuttle B.\n3 files stay on CARD: 2 as no "
              "photo, video or audio (2 CTG), 1 outside the camera's folders (1 in AUDIO).");
    EXPECT_EQ(view.alert.text, "Every file but the 3 that stay on CARD is on Shuttle A and Shuttle B.");
    // Files left on the card do not make the run incomplete: the function sees the summary alone,
    // and those files are listed in the request.
    EXPECT_TRUE(went_through_completely(summary));

    // One file remains, the recording in AUDIO, and the alert changes from "the 3 that stay" to
    // "the one that stays", verb included.
    request.left_on_card.without_kind.clear();
    EXPECT_EQ(finish_view(progress, request, summary, 4).alert.text,
              "Every file but the one that stays on CARD is on Shuttle A and Shuttle B.");
    request.left_on_card.outside_layout.clear();
    // With both lists empty the plain sentence returns, with no mention of the card.
    EXPECT_EQ(finish_view(progress, request, summary, 4).alert.text, "Every file is on Shuttle A and Shuttle B.");

    request.left_on_card.without_kind = {"/media/CARD/DCIM/M0100.CTG"};
    // Set last, because the cancelled flag stays in the summary and would change the texts checked
    // above. After a cancel the checksum line is gone, but the line about the file left behind
    // remains, here in its short form for a single reason.
    summary.cancelled = true;
    EXPECT_EQ(finish_view(progress, request, summary, 4).outcome_note,
              "5 of 5 files · 500 B · 4 s\n1 file stays on CARD, as no photo, video or audio: 1 CTG.");
}

// While files stay on the card, no line of the outcome says "every file" without them: a re-run with
// nothing to copy, a destination that held every file, and a run with a problem beside the copies.
TEST(TransferFinish, EveryLineSaysWhatStaysOnTheCard) {
    struct Case {
        const char* why;
        bool already_there;
        bool problem;
        const char* source_note;
        // When nothing was copied, the usual "every file was already there" would be untrue with
        // files left behind, so the subtitle gives their number instead.
        const char* subtitle;
        const char* held_line;  // empty: none
        const char* alert;
    };
    const Case cases[] = {
        {"a re-run with nothing to copy", true, false,
         "Every file but the 4 that stay on CARD was already on the destinations",
         "Nothing to copy; 4 files stay on CARD",
         "Every file but the 4 that stay on CARD was already on Shuttle A and Shuttle B; nothing was copied there.",
         "Every file but the 4 that stay on CARD is on Shuttle A and Shuttle B."},
        {"a run with a problem beside the copies", false, true, "5 of 5 files read", "Verified with checksums", "",
         "Every file but the 4 that stay on CARD is on Shuttle A and Shuttle B. See the Log for the problem."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto progress = progress_of(5, 2, c.already_there);
        progress.bytes_done = 500;
        // Zero files read together with five skipped is what makes the run one with nothing to
        // copy.
        progress.files_read = c.already_there ? 0 : 5;
        transfer::TransferSummary summary = five_files_verified();
        // The whole entry is replaced, not just its skipped count, so that the five copies set by
        // five_files_verified do not remain beside it.
        if (c.already_there) summary.destinations[0] = summary.destinations[1] = {.skipped = 5};
        // An Error report without any failure: the copies are complete, so the alert keeps its
        // sentence about them and adds a pointer to the Log.
        if (c.problem) summary.reports = {report(transfer::Severity::Error)};
        apply_final_counters(progress, summary);
        transfer::TransferRequest request;
        request.source_root = "/media/CARD";
        // Two files in each of two folders, which shows that the outcome counts per folder and
        // lists AUDIO before THMBNL.
        request.left_on_card = {.outside_layout = {"/media/CARD/AUDIO/A1.WAV", "/media/CARD/AUDIO/A2.WAV",
                                                   "/media/CARD/THMBNL/T1.JPG", "/media/CARD/THMBNL/T2.JPG"}};
        const FinishView view = finish_view(progress, request, summary, 4);
        EXPECT_EQ(view.source_note, c.source_note);
        EXPECT_EQ(view.activity_subtitle, c.subtitle);
        EXPECT_EQ(view.alert.text, c.alert);
        const std::string held = c.held_line;
        // Checks both directions: the sentence has to be there when the case expects it and has to
        // be absent when held_line is empty. Searching for an empty text would succeed on any
        // note, so the exact match below runs only for a line that is expected.
        EXPECT_EQ(view.outcome_note.find("was already on Shuttle") != std::string::npos, !held.empty());
        if (!held.empty()) {
            EXPECT_NE(view.outcome_note.find(held), std::string::npos) << view.outcome_note;
        }
        EXPECT_NE(
            view.outcome_note.find("4 files stay on CARD, outside the camera's folders: 2 in AUDIO, 2 in THMBNL."),
            std::string::npos)
            << view.outcome_note;
    }

    // One file left reads as one.
    auto progress = progress_of(5, 2, true);
    transfer::TransferSummary summary = five_files_verified();
    summary.destinations[0] = summary.destinations[1] = {.skipped = 5};
    apply_final_counters(progress, summary);
    transfer::TransferRequest request;
    request.source_root = "/media/CARD";
    // Here the single file stays for its kind, not its folder; the two texts below need only the
    // number and read the same for either reason.
    request.left_on_card = {.without_kind = {"/media/CARD/DCIM/M0100.CTG"}};
    const FinishView view = finish_view(progress, request, summary, 4);
    EXPECT_EQ(view.source_note, "Every file but the one that stays on CARD was already on the destinations");
    EXPECT_EQ(view.activity_subtitle, "Nothing to copy; 1 file stays on CARD");
}

// A folder of the card that could not be read is a problem of the run: its files are on no destination, so
// the run is not complete, asks to keep the card and ejects nothing.
TEST(TransferFinish, AFolderThatCouldNotBeReadIsAProblem) {
    auto progress = progress_of(5);
    progress.bytes_done = 500;
    transfer::TransferSummary summary = five_files_verified();
    // All counts say five of five on both destinations, so this entry is what turns the run into
    // one with a problem: the files in the folder were never listed and are missing from no count.
    summary.unread_folders = {{"/media/CARD/PRIVATE/M4ROOT", "Permission denied"}};
    summary.reports = {report(transfer::Severity::Error, "PRIVATE/M4ROOT")};
    apply_final_counters(progress, summary);
    transfer::TransferRequest request;
    // The outcome names the folder relative to this root, PRIVATE/M4ROOT instead of the full path.
    request.source_root = "/media/CARD";
    const FinishView view = finish_view(progress, request, summary, 4);
    EXPECT_EQ(view.outcome_title, "Finished with 1 problem");
    EXPECT_EQ(view.outcome_note,
              "5 files · 500 B · 4 s\nChecksums matched on Shuttle A and Shuttle B.\nPRIVATE/M4ROOT could not be "
              "read (see Log).");
    EXPECT_EQ(view.alert.text,
              "A folder of the source could not be read: its files are on no destination. See the Log.");
    // The source was read apart from that folder, so the state stays "Read" with the exception
    // added, and does not become "Stopped".
    EXPECT_EQ(view.source_state_text, "Read, 1 folder not read");
    EXPECT_EQ(view.footer_note, "Some files exist only on CARD. Keep the card until you have checked them.");
    // The window's caller cannot rely on the copied counts for this: they are complete here, and
    // the answer is still false because of the unread folder.
    EXPECT_FALSE(went_through_completely(summary));
}

// A file of the card that could not be read is said to be a file, alone or beside a folder.
TEST(TransferFinish, AFileThatCouldNotBeReadIsAFile) {
    struct Case {
        std::vector<base::UnreadFolder> unread;
        const char* alert;
        const char* state;
    };
    // The first field is the folder that holds the file, the third the file's own name, and the
    // flag says that the entry is a file. The outcome uses that name; without it the line would
    // have just the card's root to show.
    const base::UnreadFolder file{"/media/CARD", "Windows cannot read the name z:same.jpg", "z:same.jpg", true};
    const base::UnreadFolder folder{"/media/CARD/PRIVATE", "Permission denied"};
    // One entry gives a sentence in the singular, two of a kind give the plural, and a mixture
    // names both kinds. In the state text folders come before files, each with its own count.
    const Case cases[] = {
        {{file},
         "A file of the source could not be read: it is on no destination. See the Log.",
         "Read, 1 file not read"},
        {{file, file},
         "Some files of the source could not be read: they are on no destination. See the Log.",
         "Read, 2 files not read"},
        {{folder, file},
         "Some files and folders of the source could not be read: they are on no destination. See the Log.",
         "Read, 1 folder not read, 1 file not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alert);
        auto progress = progress_of(5);
        transfer::TransferSummary summary = five_files_verified();
        summary.unread_folders = c.unread;
        // One Error report for each unread entry, as a problem is counted by its report.
        for (std::size_t i = 0; i < c.unread.size(); ++i) summary.reports.push_back(report(transfer::Severity::Error));
        apply_final_counters(progress, summary);
        transfer::TransferRequest request;
        request.source_root = "/media/CARD";
        const FinishView view = finish_view(progress, request, summary, 4);
        EXPECT_EQ(view.alert.text, c.alert);
        EXPECT_EQ(view.source_state_text, c.state);
        // Searched for instead of compared whole, because the mixed case has a line for the folder
        // as well. The name appears without the card's path in all three cases.
        EXPECT_NE(view.outcome_note.find("z:same.jpg could not be read (see Log)."), std::string::npos)
            << view.outcome_note;
    }
}

#ifndef _WIN32
// A folder of the card that could not be read is named as the Log names it: "caf\xE9" and "caf\xE8" must
// not both read "caf\uFFFD".
TEST(TransferFinish, AnUnreadFolderWhoseNameIsNotUTF8IsNamedAsInTheLog) {
    auto progress = progress_of(5);
    progress.bytes_done = 500;
    transfer::TransferSummary summary = five_files_verified();
    // Two names that differ in one byte that is not valid UTF-8. Replacing such bytes with a
    // common character would give two identical lines; written out as \xE9 and \xE8 they stay
    // apart.
    summary.unread_folders = {{"/media/CARD/DCIM/caf\xE9", "Permission denied"},
                              {"/media/CARD/DCIM/caf\xE8", "Permission denied"}};
    // The report names carry the escaped text, with a real backslash, matching the two lines
    // expected in the outcome.
    summary.reports = {report(transfer::Severity::Error, "DCIM/caf\\xE9"),
                       report(transfer::Severity::Error, "DCIM/caf\\xE8")};
    apply_final_counters(progress, summary);
    transfer::TransferRequest request;
    request.source_root = "/media/CARD";
    const FinishView view = finish_view(progress, request, summary, 4);
    EXPECT_EQ(view.outcome_note,
              "5 files · 500 B · 4 s\nChecksums matched on Shuttle A and Shuttle B.\n"
              "DCIM/caf\\xE9 could not be read (see Log).\nDCIM/caf\\xE8 could not be read (see Log).");
}
#endif

// JPEG copies that received the colour profile are not the card's bytes: the check says what it compared
// (whose checksums matched, or the size written), after the line that names the destinations checked, and
// only where some were.
TEST(TransferFinish, EmbeddedProfilesAreSaidBesideTheCheck) {
    // Used where checksums were taken, for SourceAndDestination as well as Source: they belong to
    // the copies, so they do not match a checksum of the file on the card.
    const std::string checksums = "JPEG copies carry the colour profile; their checksums are those of the copies.";
    // Used where only sizes were compared. The copy is larger than its source, so the line before
    // it says "the size written" and not "its source's size".
    const std::string larger = "JPEG copies carry the colour profile, so they are larger than the card's files.";
    using enum settings::Verification;
    struct Case {
        const char* why;
        settings::Verification verification;
        bool embedded;
        bool cancelled;
        std::string note;
    };
    const Case cases[] = {
        {"embedded", SourceAndDestination, true, false,
         "5 files · 500 B · 4 s\nChecksums matched on Shuttle A and Shuttle B.\n" + checksums},
        {"none embedded", SourceAndDestination, false, false,
         "5 files · 500 B · 4 s\nChecksums matched on Shuttle A and Shuttle B."},
        {"cancelled", SourceAndDestination, true, true, "5 of 5 files · 500 B · 4 s"},
        {"sizes only, embedded", Transfer, true, false,
         "5 files · 500 B · 4 s\nEvery copy matched the size written on Shuttle A and Shuttle B.\n" + larger},
        {"sizes only, none embedded", Transfer, false, false,
         "5 files · 500 B · 4 s\nEvery copy matched its source's size on Shuttle A and Shuttle B."},
        {"the source twice, embedded", Source, true, false,
         "5 files · 500 B · 4 s\nThe source read the same twice; every copy matched the size written on Shuttle A "
         "and Shuttle B.\n" +
             checksums},
        {"the source twice, none embedded", Source, false, false,
         "5 files · 500 B · 4 s\nThe source read the same twice; every copy matched its size on Shuttle A and "
         "Shuttle B."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto progress = progress_of(5);
        progress.bytes_done = 500;
        transfer::TransferSummary summary;
        summary.destinations.resize(2);
        summary.destinations[0] = {.copied = 5};
        summary.destinations[1] = {.copied = 5};
        // Both destinations hold all five files in every case, so the check line always names
        // both; the verification and the two flags below are what change the note.
        summary.verification = c.verification;
        summary.profiles_embedded = c.embedded;
        // A cancelled run has no check line, and the sentence about profiles goes with it, even
        // though profiles were embedded.
        summary.cancelled = c.cancelled;
        apply_final_counters(progress, summary);
        EXPECT_EQ(finish_view(progress, {}, summary, 4).outcome_note, c.note);
    }
}

TEST(TransferFinish, SourceLostStopsAndWatchesForTheSource) {
    auto progress = progress_of(5);
    // The counters are set by hand and apply_final_counters is not called: the footer's "2 of 5
    // files · 200 B of 500 B" shows how far the progress had come when the source went away.
    progress.files_done = 2;
    progress.bytes_done = 200;
    transfer::TransferSummary summary;
    summary.destinations.resize(2);
    summary.source_lost = true;
    // The file named in the outcome comes from the Fatal report, F2.MP4. The Warning before it is
    // there to show that the first report is not simply taken.
    summary.reports = {report(transfer::Severity::Warning, "F0.MP4"), report(transfer::Severity::Fatal, "F2.MP4")};
    transfer::TransferRequest request;
    request.source_name = "CARD";
    // Set although the expected eject text is empty: losing the source overrides it.
    request.eject_root = "/media/u/CARD";
    const FinishView view = finish_view(progress, request, summary, 3);
    EXPECT_EQ(view.activity_title, "Transfer");
    EXPECT_EQ(view.activity_subtitle, "Stopped: the source is gone");
    EXPECT_EQ(view.outcome_title, "Transfer stopped");
    EXPECT_EQ(view.status_text, "Stopped");
    EXPECT_EQ(view.status_kind, StatusKind::error);
    EXPECT_EQ(view.source_state_text, "Disconnected");
    EXPECT_TRUE(view.source_lost);
    EXPECT_EQ(view.source_note, "Not reachable. Reconnect it and run the ingest again.");
    EXPECT_EQ(view.outcome_note,
              "CARD was disconnected while reading F2.MP4.\nFiles already copied are complete on both destinations.\n"
              "The unfinished file was removed from both destinations.");
    EXPECT_EQ(view.alert, (AlertText{StatusKind::error, "CARD disconnected.",
                                     "Without the source nothing more can be copied. Copied files are intact."}));
    EXPECT_EQ(view.footer_title, "Stopped at 2 of 5 files · 200 B of 500 B");
    EXPECT_EQ(view.footer_text, "3 s");  // the time it ran, not the time the copy had left
    // An empty optional, not zero: a stopped run has no final fraction to show, unlike the
    // finished runs that end at 1.0.
    EXPECT_FALSE(view.overall_progress);
    EXPECT_EQ(view.footer_note, "Reconnect CARD and press Try again; files already on a destination will be skipped.");
    // The retry button is shown but disabled, and the view asks for the source to be watched. A
    // retry needs the card, so it makes sense only once that is connected again.
    EXPECT_TRUE(view.can_retry);
    EXPECT_FALSE(view.retry_enabled);
    EXPECT_TRUE(view.watch_source);
    EXPECT_EQ(view.eject_text, "");  // the card is gone
}

// A copy job that broke off shows how long it ran, never the time its copy had left; the card is still there.
TEST(TransferFinish, ABrokenOffJobShowsTheTimeItRan) {
    auto progress = progress_of(5);
    transfer::TransferRequest request;
    request.source_name = "CARD";
    request.eject_root = "/media/u/CARD";
    // There is no summary to pass, as the job ended without one; the view is made from the
    // progress, the request and the time alone. 75 seconds read as 1 min 15 s.
    const FinishView view = failed_job_view(progress, request, 75);
    EXPECT_EQ(view.footer_text, "1 min 15 s");
    EXPECT_EQ(view.status_text, "Stopped");
    EXPECT_EQ(view.eject_text, "Eject CARD");
}

TEST(TransferFinish, LogLineEjectAndCompleteness) {
    transfer::TransferSummary summary;
    summary.destinations.resize(2);
    summary.destinations[0].copied = 2;
    // The failed number in the log line is the length of this list, while not_copied is a count of
    // its own.
    summary.destinations[1].failures.push_back({"/card/x", "y"});
    summary.destinations[1].not_copied = 1;
    EXPECT_EQ(
        ingest_done_text(summary),
        "ingest done: [2 copied, 0 skipped, 0 failed, 0 not copied] [0 copied, 0 skipped, 1 failed, 1 not copied]");
    // A file the card could not give failed on every destination, as the window's rows count it.
    summary.destinations[0].unread = summary.destinations[1].unread = 1;
    EXPECT_EQ(
        ingest_done_text(summary),
        "ingest done: [2 copied, 0 skipped, 1 failed, 0 not copied] [0 copied, 0 skipped, 2 failed, 1 not copied]");
    summary.cancelled = summary.source_lost = summary.no_destination_left = true;
    // The suffixes do not exclude one another: with all three flags set they follow in this fixed
    // order after the last bracket.
    EXPECT_TRUE(ingest_done_text(summary).ends_with("] (cancelled) (source lost) (no destination left)"));
    EXPECT_FALSE(went_through_completely(summary));
    transfer::TransferSummary clean;
    // Two destinations with all counts at zero count as complete: what matters is that nothing
    // failed or was left out, not that something was copied.
    clean.destinations.resize(2);
    EXPECT_TRUE(went_through_completely(clean));
    // A single file not copied on one destination is enough, with no failure and no report beside
    // it.
    clean.destinations[1].not_copied = 1;
    EXPECT_FALSE(went_through_completely(clean));

    transfer::TransferRequest request;
    request.source_name = "A001";
    EXPECT_FALSE(asks_for_eject(request));
    EXPECT_EQ(eject_text_for(request), "");
    request.eject_root = "/media/u/A001";
    // Knowing where to eject is not enough; the user's wish to unmount, set next, is needed as
    // well.
    EXPECT_FALSE(asks_for_eject(request));
    request.unmount_after = true;
    EXPECT_TRUE(asks_for_eject(request));
    EXPECT_EQ(eject_text_for(request), "Eject A001");
    // The last flag is off, so this account does not upload from the card, and ejecting after the
    // copy does not disturb it.
    request.cloud_destinations = {{"acc", "B2", false, false}};
    EXPECT_TRUE(asks_for_eject(request));
    // This account uploads straight from the source and still needs the card after the copy. One
    // such account is enough to hold back the eject and empty its text, whatever the other
    // accounts do.
    request.cloud_destinations.push_back({"acc2", "S3", false, true});
    EXPECT_FALSE(asks_for_eject(request));
    EXPECT_EQ(eject_text_for(request), "");
    // A trailing slash must not give an empty name, and the root, which has no last part, falls
    // back to itself.
    EXPECT_EQ(eject_name("/media/u/A001/"), "A001");
    EXPECT_EQ(eject_name("/"), "/");
}

}  // namespace
}  // namespace reelwarden::transfer_window
