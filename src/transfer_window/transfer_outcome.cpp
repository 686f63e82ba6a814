/*
 * Turns the state of a copy run into the text and colours the transfer window shows, while it runs
 * and once it ends. During the run, progress_panel builds a full panel from the live
 * TransferProgress, and two helpers then overwrite parts of it for a history check or a wait on
 * another ingest. At the end, finish_view combines the same progress with the request and the
 * run's TransferSummary, while failed_job_view covers a job that ended without a summary. The
 * remaining functions write the final counts back into the progress, word the Log lines, and
 * decide on ejecting the source. Nothing here keeps state between calls: apply_final_counters
 * changes the progress it is given, and the others build a new value.
 */
#include "transfer_window/transfer_outcome.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <fmt/format.h>
#include <limits>
#include <span>

#include "base/count_text.h"
#include "base/escaped_name.h"
#include "base/format_bytes.h"
#include "base/left_on_card.h"
#include "base/percent.h"
#include "base/utf8_path.h"
#include "transfer/end_state.h"

namespace reelwarden::transfer_window {
namespace {

// Turns a computed rate into a byte count. Casting a double outside the target's range to an
// integer is undefined behaviour, so both ends are cut off before the cast.
std::uint64_t whole_bytes(double value) {
    // Written as a negated comparison so that NaN, for which every comparison is false, also gives
    // 0.
    if (!(value > 0.0)) return 0;
    // The largest 64-bit value has no exact double and rounds up to 2^64, so the test must be >=:
    // a value equal to that double would no longer fit the cast.
    if (value >= static_cast<double>(std::numeric_limits<std::uint64_t>::max()))
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(value);
}

// A file's name as the Log names it: one that is not UTF-8 escaped.
std::string last_component(const std::filesystem::path& path) { return base::escaped_path(path.filename()); }

std::string join_lines(const std::vector<std::string>& lines) { return fmt::format("{}", fmt::join(lines, "\n")); }

// How the copies on `names` were checked. A JPEG copy that received the colour profile is larger than its
// source: a size check compared it with the size written.
std::string check_line(const transfer::TransferSummary& summary, const std::string& names) {
    // A move settles the wording before verification or profiles are looked at, so a moved run
    // never claims checksums or sizes were compared.
    if (summary.moved) return fmt::format("Moved into place on {}.", names);
    const bool profiled = summary.profiles_embedded;
    switch (summary.verification) {
        case settings::Verification::Source:
            return fmt::format("The source read the same twice; every copy matched {} on {}.",
                               profiled ? "the size written" : "its size", names);
        case settings::Verification::SourceAndDestination: return fmt::format("Checksums matched on {}.", names);
        // Leaves the switch for the size wording below, which is the only one that changes with
        // the profile for this setting.
        case settings::Verification::Transfer: break;
    }
    return profiled ? fmt::format("Every copy matched the size written on {}.", names)
                    : fmt::format("Every copy matched its source's size on {}.", names);
}

// Said after the check line of a run whose JPEG copies received the colour profile: what they are checked by.
std::string profile_line(settings::Verification verification) {
    // With a size check the reader could stumble over sizes that differ from the card's; with
    // checksums, over sums that differ from the source's. Each setting therefore gets its own
    // sentence.
    if (verification == settings::Verification::Transfer)
        return "JPEG copies carry the colour profile, so they are larger than the card's files.";
    return "JPEG copies carry the colour profile; their checksums are those of the copies.";
}

// Per disk destination, the files it should hold after the run and does not. Files the source could not give
// are left out: they are on no destination, and the outcome names each of them on its own line.
std::vector<std::uint64_t> missing_per_destination(const TransferProgress& progress,
                                                   const transfer::TransferSummary& summary) {
    // The result covers only destinations present in both lists, so callers must bound their index
    // by its size. Every source failure counts as held, changed files as well as unreadable ones.
    // With 10 files expected, 6 copied, 2 skipped and 1 source failure, held is 9 and 1 is
    // missing.
    std::vector<std::uint64_t> missing;
    const std::uint64_t unreadable = summary.source_failures.size();
    for (std::size_t d = 0; d < summary.destinations.size() && d < progress.destination_files.size(); ++d) {
        const std::uint64_t held = summary.destinations[d].copied + summary.destinations[d].skipped + unreadable;
        // Compared before subtracting, because the counts are unsigned and a held count above the
        // expected one would wrap to a huge number.
        missing.push_back(progress.destination_files[d] > held ? progress.destination_files[d] - held : 0);
    }
    return missing;
}

// "8 of 8 files copied or already there", counted per destination once the destinations hold different
// numbers: the least alone would not say which destination it counts.
std::string done_footer_title(const TransferProgress& progress, const transfer::TransferSummary& summary,
                              std::uint64_t file_count) {
    // Counts copied and skipped together per destination. With 8 files and counts of 8 and 6 on A
    // and B, the text is "8 of 8 files copied or already there on A, 6 of 8 on B"; with 8 and 8 it
    // is the short form without names.
    std::vector<std::uint64_t> done;
    for (const transfer::DestinationSummary& destination : summary.destinations)
        done.push_back(destination.copied + destination.skipped);
    // Looks for the first neighbouring pair that differs. Finding none means all counts are equal,
    // which also holds for one destination or none.
    const bool all_alike = std::adjacent_find(done.begin(), done.end(), std::not_equal_to<>()) == done.end();
    // Too few names also lead to the short form, since the long one indexes the names by
    // destination. The short form then gives the least count, and 0 when there are no
    // destinations.
    if (all_alike || progress.destination_names.size() < done.size())
        return fmt::format("{} of {} copied or already there",
                           done.empty() ? 0 : *std::min_element(done.begin(), done.end()),
                           base::files_count_text(file_count));
    std::vector<std::string> counts;
    for (std::size_t d = 0; d < done.size(); ++d)
        counts.push_back(d == 0 ? fmt::format("{} of {} copied or already there on {}", done[d],
                                              base::files_count_text(file_count), progress.destination_names[d])
                                : fmt::format("{} of {} on {}", done[d], file_count, progress.destination_names[d]));
    return fmt::format("{}", fmt::join(counts, ", "));
}

// What "every file" leaves out while files stay on the card: " but the 3 that stay on CARD"; empty when none
// stays, so that no line claims those copied too.
std::string but_those_left(const transfer::TransferRequest& request, const std::string& source) {
    // The text starts with a space and ends without punctuation, so that callers can put it
    // straight after "Every file" whether or not it is empty.
    const std::uint64_t left = request.left_on_card.size();
    if (left == 0) return {};
    if (left == 1) return fmt::format(" but the one that stays on {}", source);
    return fmt::format(" but the {} that stay on {}", base::format_count(left), source);
}

// Each record the options asked for that the run did not write, by the destination it is missing on.
void add_missing_record_lines(const transfer::TransferSummary& summary, const std::vector<std::string>& names,
                              std::vector<std::string>& lines) {
    for (const transfer::MissingRecord& missing : summary.missing_records) {
        // The index is used only after the kind says the place is a destination and the range test
        // passes; any other record is listed by its text alone, without a name in front.
        const std::size_t d = missing.place.destination;
        if (missing.place.kind == transfer::ReportPlace::Kind::Dest && d < names.size())
            lines.push_back(fmt::format("{}: {}", names[d], missing.text));
        else
            lines.push_back(missing.text);
    }
}

// What could not be read of the source is on no destination: folders, files, or both.
std::string unread_alert(std::span<const base::UnreadFolder> unread) {
    // The list mixes folders and files, and its `file` member tells them apart. Callers must not
    // pass an empty list: it would count no files and be worded as unread folders. finish_view
    // tests for that first.
    const auto files = static_cast<std::size_t>(std::ranges::count_if(unread, &base::UnreadFolder::file));
    if (files == 0)
        return fmt::format("{} could not be read: its files are on no destination. See the Log.",
                           unread.size() == 1 ? "A folder of the source" : "Some folders of the source");
    if (files == unread.size())
        return unread.size() == 1 ? "A file of the source could not be read: it is on no destination. See the Log."
                                  : "Some files of the source could not be read: they are on no destination. See "
                                    "the Log.";
    return "Some files and folders of the source could not be read: they are on no destination. See the Log.";
}

bool some_differing(const transfer::TransferSummary& summary) {
    return std::any_of(summary.destinations.begin(), summary.destinations.end(),
                       [](const transfer::DestinationSummary& d) { return !d.differing.empty(); });
}

bool some_unread_copies(const transfer::TransferSummary& summary) {
    return std::any_of(summary.destinations.begin(), summary.destinations.end(),
                       [](const transfer::DestinationSummary& d) { return !d.unread_copies.empty(); });
}

// While a destination's history checks the copies already there against the card, the panel says so: which
// copy, how many of how many, and the bytes read, the copies' progress standing for the run's.
void show_history_check(ProgressPanel& panel, const TransferProgress& progress) {
    // Runs after progress_panel has filled the panel and replaces only the status, source note and
    // footer; cards, alert and media counts stay. history_check must be set, as it is dereferenced
    // here.
    const transfer::event::HistoryCheck& check = *progress.history_check;
    // Copies with no bytes at all count as fully checked, which also avoids dividing by zero.
    const float fraction = check.bytes == 0 ? 1.0F
                                            : static_cast<float>(check.bytes_done) / static_cast<float>(check.bytes);
    const std::string where = check.destination < progress.destination_names.size()
                                  ? progress.destination_names[check.destination]
                                  : std::string("the destination");
    panel.status_text = fmt::format("Checking copies already there · {}%", base::whole_percent(fraction));
    // `checked` counts finished copies, so the one being read is the next: with 4 of 10 done and a
    // name known, the note reads "Checking copy 5 of 10". Without a name no copy is in hand, and
    // the plain count is shown.
    panel.source_note = check.name.empty()
                            ? fmt::format("Checked {} of {} copies on {}", check.checked, check.copies, where)
                            : fmt::format("Checking copy {} of {} on {}: {}", check.checked + 1, check.copies, where,
                                          check.name);
    panel.footer_title = fmt::format("{} of {} copies checked · {} of {}", check.checked, check.copies,
                                     base::format_bytes(check.bytes_done), base::format_bytes(check.bytes));
    panel.overall_progress = fraction;
    panel.footer_text.clear();
    panel.footer_note = fmt::format(
        "Copies an earlier ingest left on {} are read back and checked against the card before its ASC MHL "
        "history lists them. Cancel leaves those not yet checked out of it.",
        where);
}

// The current file, copied once already, waits for another ingest writing its name to end, and is then judged
// by what stands there: nothing moves meanwhile, so no share or speed is shown for it.
void show_wait_for_another_ingest(ProgressPanel& panel, const TransferProgress& progress) {
    // Overwrites the fields that would suggest movement and leaves the bar and the footer title as
    // progress_panel set them, so the share reached so far stays visible in the bar.
    panel.status_text = "Waiting for another ingest";
    panel.source_state_text = "Waiting";
    // current_file must hold a value whenever awaiting_another_ingest is set. Only the name lookup
    // has a fallback, for an index beyond the known names.
    const std::size_t c = *progress.current_file;
    const std::string name = c < progress.file_names.size() ? progress.file_names[c] : std::string("A file");
    panel.source_note = fmt::format("{} waits for another ingest's copy of that name", name);
    panel.current_file_progress_text.clear();
    panel.footer_text.clear();
    panel.footer_note =
        "Another ingest is writing a file of the same name into this folder. Once its copy ends, this file is "
        "judged by what stands there: the same bytes are its copy, other bytes leave it the next free name.";
}

}  // namespace

// Builds the whole panel anew on each call from the progress alone, so a field not set here or in
// the two helpers keeps its default rather than an earlier text. `file_fraction` is the current
// file's share and `elapsed` the seconds used for speed and time left.
ProgressPanel progress_panel(const TransferProgress& progress, float file_fraction, double elapsed) {
    ProgressPanel panel;
    // An empty total gives 0 rather than a division by zero, unlike the history check, where
    // nothing to read means done.
    const float fraction = progress.total_bytes == 0
                               ? 0.0F
                               : static_cast<float>(progress.bytes_done) / static_cast<float>(progress.total_bytes);
    // Lost destinations are kept as indexes, because their state and counters are needed below;
    // live ones are kept as names, because they are only listed.
    std::vector<std::size_t> lost;
    std::vector<std::string> live_names;
    for (std::size_t i = 0; i < progress.destination_count(); ++i) {
        if (progress.destination_states[i] != transfer::DestinationState::Live)
            lost.push_back(i);
        else if (i < progress.destination_names.size())
            live_names.push_back(progress.destination_names[i]);
    }
    // In the first half second the average would jump about, and at zero elapsed it would divide
    // by zero. Until then the speed is 0, and neither the speed nor the time left is shown.
    const bool timed = elapsed > 0.5;
    const double speed = timed ? static_cast<double>(progress.bytes_done) / elapsed : 0.0;

    panel.status_kind = lost.empty() ? StatusKind::busy : StatusKind::warning;
    panel.status_text = fmt::format("Copying · {}%", base::whole_percent(fraction));
    panel.source_state = StatusKind::busy;
    panel.source_state_text = "Reading";
    panel.source_note = fmt::format("Reading file {} of {}", progress.files_started, progress.files_to_copy);
    panel.media_counts = {progress.remaining_photos, progress.remaining_videos, progress.remaining_audio};
    panel.current_file_progress_text = fmt::format(
        "{}%{}", base::whole_percent(file_fraction),
        timed ? fmt::format(" · {}/s", base::format_bytes(whole_bytes(speed))) : "");
    // The note is worded for a loss with something still live, or for exactly one or two live
    // destinations. With three or more live, or with all lost, it stays empty.
    if (!lost.empty()) {
        if (!live_names.empty())
            panel.write_note = fmt::format("{} is offline. Writing to {} only.",
                                           progress.destination_names[lost.front()], fmt::join(live_names, ", "));
    } else if (live_names.size() == 1) {
        panel.write_note = fmt::format("Written to {}.", live_names[0]);
    } else if (live_names.size() == 2) {
        panel.write_note = fmt::format("Read once, written to {} and {} at the same time.", live_names[0],
                                       live_names[1]);
    }
    panel.destination_cards = build_destination_rows(progress, nullptr);
    // The alert speaks of the first lost destination only, and only while another can go on. Index
    // 0 is called the primary, any other a backup.
    if (!lost.empty() && !live_names.empty()) {
        const std::size_t d = lost.front();
        const std::string& name = progress.destination_names[d];
        // Skipped files are on the destination already, so they count as reached. With 100 files
        // expected, 60 copied and 10 skipped, 30 are reported missing.
        const std::uint64_t reached = progress.copied[d] + progress.skipped[d];
        const std::uint64_t missing = progress.destination_files[d] > reached ? progress.destination_files[d] - reached
                                                                              : 0;
        panel.alert = AlertText{
            StatusKind::warning,
            progress.destination_states[d] == transfer::DestinationState::Full ? fmt::format("{} is full.", name)
                                                                               : fmt::format("{} disconnected.", name),
            fmt::format("The transfer continues to {} only. {} missing from the {}.", fmt::join(live_names, ", "),
                        missing == 1 ? std::string("1 file is") : fmt::format("{} files are", missing),
                        d == 0 ? "primary" : "backup")};
    }
    // The total here is every file of the run, while the source note above counts only the files
    // to copy, so the two can differ when files were already on a destination.
    panel.footer_title = fmt::format("{} of {} · {} of {}", progress.files_done,
                                     base::files_count_text(progress.file_names.size()),
                                     base::format_bytes(progress.bytes_done), base::format_bytes(progress.total_bytes));
    panel.overall_progress = fraction;
    panel.progress_kind = StatusKind::busy;
    // The time left divides by the average speed since the start, so the speed must be above zero.
    // With 1000 MB in total and 400 MB done in 20 seconds, the speed is 20 MB/s and 600 MB are
    // left, which gives 30 seconds.
    if (timed && speed > 0.0 && progress.bytes_done != 0) {
        const std::uint64_t left = progress.total_bytes > progress.bytes_done
                                       ? progress.total_bytes - progress.bytes_done
                                       : 0;
        panel.footer_text = fmt::format("about {} left",
                                        duration_text(static_cast<std::uint64_t>(static_cast<double>(left) / speed)));
    }
    // Shown when a single live destination remains out of several. A run that had only one from
    // the start gets the ordinary note.
    if (live_names.size() == 1 && progress.destination_count() > 1)
        panel.footer_note = fmt::format("The transfer ends if {} disconnects too, since no destination would be left.",
                                        live_names[0]);
    else
        panel.footer_note = "Files already on a destination are skipped for that destination only.";
    // Both helpers must come after the general fields, since they replace some of them. The wait
    // comes last, so its status, source note and footer note win if both conditions hold.
    if (progress.history_check) show_history_check(panel, progress);
    if (progress.awaiting_another_ingest) show_wait_for_another_ingest(panel, progress);
    return panel;
}

// Replaces the live counters with the summary's instead of adding to them, so applying the same
// summary twice changes nothing. Only destinations known to both sides are touched.
void apply_final_counters(TransferProgress& progress, const transfer::TransferSummary& summary) {
    for (std::size_t d = 0; d < summary.destinations.size() && d < progress.destination_count(); ++d) {
        const transfer::DestinationSummary& destination = summary.destinations[d];
        progress.copied[d] = destination.copied;
        progress.skipped[d] = destination.skipped;
        progress.failed[d] = transfer::failed_files(summary, d);
        progress.destination_states[d] = destination.state;
    }
}

// Chooses every text of the result from one set of counts taken at the top. A lost source has its
// own branch with fixed wording; every other ending shares the second branch, where cancelled, no
// destination left, problems and complete are tested in that order.
FinishView finish_view(const TransferProgress& progress, const transfer::TransferRequest& request,
                       const transfer::TransferSummary& summary, std::uint64_t elapsed_seconds) {
    FinishView view;
    // Warnings are not problems: a run whose reports are all warnings still ends as "Transfer
    // complete".
    const std::uint64_t problems = static_cast<std::uint64_t>(
        std::count_if(summary.reports.begin(), summary.reports.end(),
                      [](const transfer::ReportEntry& r) { return r.severity != transfer::Severity::Warning; }));
    // Files the source did not give as they were: unreadable ones, and ones that changed while read.
    const std::uint64_t source_failed = summary.source_failures.size();
    // Changed files are counted from the same list as source_failed, so the subtraction below
    // cannot wrap. With 5 failures of which 2 changed, 3 are unreadable.
    const auto changed = static_cast<std::uint64_t>(
        std::count_if(summary.source_failures.begin(), summary.source_failures.end(),
                      [](const transfer::FileProblem& p) { return p.source_changed; }));
    const std::uint64_t unreadable = source_failed - changed;
    // The least that any destination holds, or 0 without destinations. The first one has to seed
    // the minimum, as starting from 0 would always leave 0.
    std::uint64_t least_done = 0;
    for (std::size_t d = 0; d < summary.destinations.size(); ++d) {
        const std::uint64_t done = summary.destinations[d].copied + summary.destinations[d].skipped;
        least_done = d == 0 ? done : std::min(least_done, done);
    }
    const std::uint64_t file_count = progress.file_names.size();
    const std::vector<std::uint64_t> missing = missing_per_destination(progress, summary);
    const std::string names = join_with_and(progress.destination_names);
    const std::string elapsed = duration_text(elapsed_seconds);
    const std::string& source = progress.source_name;

    // Tested before everything else, so a lost source is reported as such even if the run is also
    // marked cancelled or has problems.
    if (summary.source_lost) {
        view.status_kind = StatusKind::error;
        view.status_text = "Stopped";
        view.source_state = StatusKind::error;
        view.source_state_text = "Disconnected";
        view.source_lost = true;
        view.source_note = "Not reachable. Reconnect it and run the ingest again.";
        view.activity_title = "Transfer";
        view.activity_subtitle = "Stopped: the source is gone";
        view.outcome_title = "Transfer stopped";
        // The first fatal report supplies the name of the file that was being read.
        const auto fatal = std::find_if(
            summary.reports.begin(), summary.reports.end(),
            [](const transfer::ReportEntry& r) { return r.severity == transfer::Severity::Fatal; });
        const std::string file = fatal == summary.reports.end() ? std::string() : fatal->file;
        const std::string place = progress.destination_count() >= 2 ? "both destinations" : "the destination";
        view.outcome_note = join_lines({fmt::format("{} was disconnected while reading {}.", source, file),
                                        fmt::format("Files already copied are complete on {}.", place),
                                        fmt::format("The unfinished file was removed from {}.", place)});
        view.alert = {StatusKind::error, fmt::format("{} disconnected.", source),
                      "Without the source nothing more can be copied. Copied files are intact."};
        view.footer_title = fmt::format("Stopped at {} of {} · {} of {}", progress.files_done,
                                        base::files_count_text(file_count),
                                        base::format_bytes(progress.bytes_done),
                                        base::format_bytes(progress.total_bytes));
        view.footer_text = elapsed;  // not the time the copy had left: it ended
        view.progress_kind = StatusKind::error;
        view.footer_note = fmt::format(
            "Reconnect {} and press Try again; files already on a destination will be skipped.", source);
        // Try again is offered but not enabled yet, since there is no source to read. watch_source
        // is set only in this branch.
        view.can_retry = true;
        view.retry_enabled = false;
        view.watch_source = true;
    } else {
        // A run that stopped early read only part of the card, and one with nothing to copy read none of it.
        const bool stopped = summary.cancelled || summary.no_destination_left;
        // A stopped run is excluded, because a count of zero files to copy does not show there
        // that everything was already in place.
        const bool nothing_to_copy = progress.files_to_copy == 0 && !stopped;
        const std::string read_word = stopped ? "Stopped" : nothing_to_copy ? "Nothing to read" : "Read";
        const bool all_read = source_failed == 0 && summary.unread_folders.empty();
        view.source_state = all_read && !stopped ? StatusKind::success : StatusKind::warning;
        // The pieces are joined with commas into one state text, for example "Read, 2 unreadable
        // files, 1 file changed while copied". Parts with a zero count are left out.
        std::vector<std::string> state{read_word};
        if (unreadable != 0)
            state.push_back(unreadable == 1 ? "1 unreadable file" : fmt::format("{} unreadable files", unreadable));
        if (changed != 0) state.push_back(fmt::format("{} changed while copied", count_noun_text(changed, "file")));
        // Despite its name, unread_folders lists files as well, so the two are counted apart to be
        // worded correctly.
        const auto unread_files = static_cast<std::size_t>(
            std::ranges::count_if(summary.unread_folders, &base::UnreadFolder::file));
        const std::size_t unread_folders = summary.unread_folders.size() - unread_files;
        if (unread_folders != 0) state.push_back(fmt::format("{} not read", count_noun_text(unread_folders, "folder")));
        if (unread_files != 0) state.push_back(fmt::format("{} not read", count_noun_text(unread_files, "file")));
        view.source_state_text = fmt::format("{}", fmt::join(state, ", "));
        // Unreadable files are taken out of files_read, but changed ones still count as read. With
        // files_read at 10 and 2 unreadable, the note says 8.
        const std::uint64_t read = progress.files_read > unreadable ? progress.files_read - unreadable : 0;
        const std::string but_left = but_those_left(request, source);
        view.source_note = nothing_to_copy ? fmt::format("Every file{} was already on the destinations", but_left)
                                           : fmt::format("{} of {} read", read,
                                                         base::files_count_text(progress.files_to_copy));
        view.activity_title = "Result";
        if (nothing_to_copy)  // short, as a subtitle: the lines under it say the rest
            view.activity_subtitle = request.left_on_card.empty()
                                         ? std::string("Nothing to copy: every file was already there")
                                         : fmt::format("Nothing to copy; {}",
                                                       base::files_stay_text(request.left_on_card, source));
        else if (summary.moved)
            view.activity_subtitle = "Moved on the same volume";
        else if (summary.verification == settings::Verification::Transfer)
            view.activity_subtitle = "Size-checked on every destination";
        else if (summary.verification == settings::Verification::Source)
            view.activity_subtitle = "Source checksummed twice; copies size-checked";
        else
            view.activity_subtitle = "Verified with checksums";

        // The first match names the result, so a cancelled run that also had problems is titled as
        // cancelled, and its problem count does not appear in the title.
        if (summary.cancelled) {
            view.outcome_title = "Transfer cancelled", view.status_kind = StatusKind::warning,
            view.status_text = "Cancelled";
        } else if (summary.no_destination_left) {
            view.outcome_title = "Transfer stopped", view.status_kind = StatusKind::error, view.status_text = "Stopped";
        } else if (problems > 0) {
            view.outcome_title = fmt::format("Finished with {}", count_noun_text(problems, "problem"));
            view.status_kind = StatusKind::warning;
            view.status_text = count_noun_text(problems, "problem");
        } else {
            view.outcome_title = "Transfer complete", view.status_kind = StatusKind::success,
            view.status_text = "Complete";
        }

        // A stopped run gives the count that every destination reached: with 5 and 3 files done
        // out of 8, the line starts with "3 of 8 files".
        const std::string files = stopped ? fmt::format("{} of {}", least_done, base::files_count_text(file_count))
                                          : base::files_count_text(file_count);
        std::vector<std::string> lines{
            fmt::format("{} · {} · {}", files, base::format_bytes(progress.bytes_done), elapsed)};
        // The lines per destination are left out of a stopped run, where files not yet reached
        // would be listed as missing.
        if (!stopped) {
            // The check names only the destinations that hold every file, the ones that received copies; a
            // destination that lacks some is named on a line of its own, so no one reads it as checked.
            std::vector<std::string> checked;
            std::vector<std::string> held;
            std::vector<std::string> lacking;
            for (std::size_t d = 0; d < missing.size() && d < progress.destination_names.size(); ++d) {
                const std::string& name = progress.destination_names[d];
                // Missing files are tested first, so a destination that received copies but lacks
                // one file is never listed as checked. Of the complete ones, those with at least
                // one copy go to the check line, and those where all was skipped to the "already
                // on" line.
                if (missing[d] != 0)
                    lacking.push_back(
                        fmt::format("{} is missing {} (see Log).", name, count_noun_text(missing[d], "file")));
                else if (summary.destinations[d].copied != 0)
                    checked.push_back(name);
                else
                    held.push_back(name);
            }
            if (!checked.empty()) lines.push_back(check_line(summary, join_with_and(checked)));
            // Needs a checked destination, because the sentence is about copies this run made.
            if (!checked.empty() && summary.profiles_embedded) lines.push_back(profile_line(summary.verification));
            if (!held.empty())
                lines.push_back(fmt::format("Every file{} was already on {}; nothing was copied there.", but_left,
                                            join_with_and(held)));
            lines.insert(lines.end(), lacking.begin(), lacking.end());
        }
        add_missing_record_lines(summary, progress.destination_names, lines);
        // At most three source failures get a line of their own, so a bad card cannot flood the
        // note. With five, three are named here while source_state_text still counts all five.
        for (std::size_t i = 0; i < summary.source_failures.size() && i < 3; ++i) {
            const transfer::FileProblem& failure = summary.source_failures[i];
            const std::string name = last_component(failure.path);
            lines.push_back(failure.source_changed ? fmt::format("{} changed while it was copied (see Log).", name)
                                                   : fmt::format("{} could not be read (see Log).", name));
        }
        // Has its own limit of three, separate from the failures above, so both lists together add
        // at most six lines.
        for (std::size_t i = 0; i < summary.unread_folders.size() && i < 3; ++i)
            lines.push_back(
                fmt::format("{} could not be read (see Log).",
                            base::escaped_name(base::unread_place(summary.unread_folders[i], request.source_root))));
        // An empty text means no file stays on the card, and then no line is added, not even the
        // lone full stop.
        if (const std::string left = base::left_on_card_text(request.left_on_card, request.source_root, source);
            !left.empty())
            lines.push_back(left + ".");
        view.outcome_note = join_lines(lines);

        // Kind and title are taken from the outcome chosen above, so the alert and the result
        // cannot disagree.
        view.alert.kind = view.status_kind;
        view.alert.title = fmt::format("{}.", view.outcome_title);
        // True if a destination had a failed file or is no longer live. While it is false and no
        // source failure exists, the alerts below may say that the copies are in place.
        const bool destination_trouble = std::any_of(
            summary.destinations.begin(), summary.destinations.end(),
            [](const auto& d) { return !d.failures.empty() || d.state != transfer::DestinationState::Live; });
        // The order matters, because each test relies on those before it having failed. The cases
        // with no source failure and no destination trouble come first; after them, a source
        // failure count of 0 can only mean destination trouble. The last three cases therefore
        // concern the source alone: all unreadable, all changed, or a mix of both.
        if (summary.cancelled)
            view.alert.text = "What was copied stays; run the ingest again to copy the rest.";
        else if (summary.no_destination_left)
            view.alert.text = "No destination was left to write to. Copied files are intact.";
        else if (problems == 0)
            view.alert.text = fmt::format("Every file{} is on {}.", but_left, names);
        else if (!summary.unread_folders.empty())
            view.alert.text = unread_alert(summary.unread_folders);
        else if (source_failed == 0 && !destination_trouble && !summary.missing_records.empty())
            view.alert.text = fmt::format(
                "The copies are on {}, but not every record of them was written. See the Log.", names);
        else if (source_failed == 0 && !destination_trouble && some_differing(summary))
            view.alert.text =
                "A copy already on a destination differs from the card; the card's file was copied "
                "beside it. See the Log.";
        else if (source_failed == 0 && !destination_trouble && some_unread_copies(summary))
            view.alert.text =
                "A copy already on a destination could not be read to compare it with the card; the card's file "
                "was copied beside it. See the Log.";
        else if (source_failed == 0 && !destination_trouble)  // a problem beside the copies (their history)
            view.alert.text = fmt::format("Every file{} is on {}. See the Log for {}.", but_left, names,
                                          problems == 1 ? "the problem" : "the problems");
        else if (source_failed == 0 || destination_trouble)
            view.alert.text = "Some files are missing from a destination. See the Log.";
        else if (changed == 0)
            view.alert.text = fmt::format("{} not be read and {} not copied. Everything else was copied.",
                                          files_could_text(unreadable), unreadable == 1 ? "was" : "were");
        else if (unreadable == 0)
            view.alert.text = fmt::format(
                "{} while {} copied and {} not copied. Everything else was copied.",
                changed == 1 ? std::string("One file changed") : fmt::format("{} files changed", changed),
                changed == 1 ? "it was" : "they were", changed == 1 ? "was" : "were");
        else
            view.alert.text = "Some files could not be read or changed while they were copied. See the Log.";

        view.footer_title = done_footer_title(progress, summary, file_count);
        view.footer_text = elapsed;
        // The bar is full for every ending in this branch, cancelled ones included; its kind tells
        // how the run went.
        view.overall_progress = 1.0F;
        view.progress_kind = view.status_kind;
        // Unread folders come first, since how many files they hold is unknown and the plural
        // wording fits. A single failed file is named; several are not.
        if (!summary.unread_folders.empty())
            view.footer_note = fmt::format("Some files exist only on {}. Keep the card until you have checked them.",
                                           source);
        else if (source_failed == 0)
            view.footer_note = summary.cancelled || summary.no_destination_left
                                   ? "Files already on a destination are skipped next time."
                                   : "";
        else if (source_failed == 1)
            view.footer_note = fmt::format("{} exists only on {}. Keep the card until you have checked it.",
                                           last_component(summary.source_failures[0].path), source);
        else
            view.footer_note = fmt::format("Some files exist only on {}. Keep the card until you have checked them.",
                                           source);
        // Only a run that ran out of destinations can be retried from here, and at once. A
        // cancelled or finished run gets no retry.
        view.can_retry = view.retry_enabled = summary.no_destination_left;
    }
    // Applies to every ending, a lost source included. The test for an empty list must stand
    // before the access to the first destination, which is the only one whose state counts here.
    view.can_open_sheets = !summary.destinations.empty() && !summary.photo_folders.empty() &&
                           summary.destinations[0].state == transfer::DestinationState::Live;
    // A card that is gone cannot be ejected.
    if (!summary.source_lost) view.eject_text = eject_text_for(request);
    return view;
}

// Works from the progress alone, as this ending has no summary: no check lines, missing files or
// failures can be listed, only how far the counters got. Unlike after a lost source, retry is
// enabled at once.
FinishView failed_job_view(const TransferProgress& progress, const transfer::TransferRequest& request,
                           std::uint64_t elapsed_seconds) {
    FinishView view;
    view.activity_title = "Transfer";
    view.activity_subtitle = "Stopped: the copy job ended early";
    view.status_kind = StatusKind::error;
    view.status_text = "Stopped";
    view.outcome_title = "Transfer stopped";
    view.outcome_note = "The copy job ended before its last file. See the Log for the reason.";
    view.source_state = StatusKind::warning;
    view.source_state_text = "Stopped";
    view.alert = {StatusKind::error, "Transfer stopped.",
                  "Copied files are intact; run the ingest again to copy the rest."};
    view.footer_title = fmt::format("Stopped at {} of {} · {} of {}", progress.files_done,
                                    base::files_count_text(progress.file_names.size()),
                                    base::format_bytes(progress.bytes_done),
                                    base::format_bytes(progress.total_bytes));
    view.footer_text = duration_text(elapsed_seconds);
    view.progress_kind = StatusKind::error;
    view.footer_note = "Files already on a destination are skipped next time.";
    view.can_retry = view.retry_enabled = true;
    view.eject_text = eject_text_for(request);
    return view;
}

LogLine failed_job_line(const std::string& reason, const std::string& time) {
    // The values are given by position, so they must keep the order of LogLine's members.
    return {"", fmt::format("The copy job stopped: {}", reason), "Source", "Fatal", time, StatusKind::error};
}

// Writes one bracket per destination in the summary's order and without names, so the position
// tells them apart. One destination of a cancelled run could give "ingest done: [6 copied, 1
// skipped, 1 failed, 0 not copied] (cancelled)".
std::string ingest_done_text(const transfer::TransferSummary& summary) {
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < summary.destinations.size(); ++i) {
        const transfer::DestinationSummary& d = summary.destinations[i];
        pieces.push_back(fmt::format("[{} copied, {} skipped, {} failed, {} not copied]", d.copied, d.skipped,
                                     transfer::failed_files(summary, i), d.not_copied));
    }
    return fmt::format("ingest done: {}{}{}{}", fmt::join(pieces, " "), summary.cancelled ? " (cancelled)" : "",
                       summary.source_lost ? " (source lost)" : "",
                       summary.no_destination_left ? " (no destination left)" : "");
}

// Looks at what was read and written, not at the reports: a missing record or a differing older
// copy does not make it false, although finish_view may then show problems. Skipped files do not
// count against it either.
bool went_through_completely(const transfer::TransferSummary& summary) {
    if (summary.cancelled || summary.source_lost || summary.no_destination_left || !summary.source_failures.empty() ||
        !summary.unread_folders.empty())
        return false;
    // True for a run without disk destinations, since all_of holds for an empty list; such a run
    // is judged by the checks above alone.
    return std::all_of(
        summary.destinations.begin(), summary.destinations.end(), [](const transfer::DestinationSummary& d) {
            return d.failures.empty() && d.state == transfer::DestinationState::Live && d.not_copied == 0;
        });
}

namespace {
// One cloud destination that uploads from the source is enough, as the source must then stay
// mounted after the disk copies end.
bool uploads_from_source(const transfer::TransferRequest& request) {
    return std::any_of(request.cloud_destinations.begin(), request.cloud_destinations.end(),
                       [](const transfer::CloudDestination& cloud) { return cloud.from_source; });
}
}  // namespace

// Needs a known root to eject, the option to unmount, and no upload still reading from the source.
bool asks_for_eject(const transfer::TransferRequest& request) {
    return request.eject_root && request.unmount_after && !uploads_from_source(request);
}

// Differs from asks_for_eject in not looking at unmount_after, so the eject text is there even
// when the option is off. An empty string means there is nothing to offer.
std::string eject_text_for(const transfer::TransferRequest& request) {
    if (!request.eject_root || uploads_from_source(request)) return {};
    return fmt::format("Eject {}", request.source_name);
}

std::string eject_name(const std::filesystem::path& root) {
    // A path with a trailing separator has an empty file name, so "/Volumes/CARD/" is first cut to
    // "/Volumes/CARD". The loop must also stop at a bare root such as "/", whose parent is itself,
    // or it would never end.
    std::filesystem::path trimmed = root;
    while (trimmed.has_relative_path() && !trimmed.has_filename()) trimmed = trimmed.parent_path();
    const std::string name = base::display_path(trimmed.filename());
    // A bare root has no last component, so it is shown whole.
    return name.empty() ? base::display_path(root) : name;
}

}  // namespace reelwarden::transfer_window
