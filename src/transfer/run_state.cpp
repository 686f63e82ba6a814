/*
 * Decides what a failed read or write means for the rest of a run, and keeps the summary, the
 * report and the events in step with that decision. A destination failure is sorted into full,
 * gone, dead after repeated errors, or a problem of the one file; a read failure into a lost
 * source or one unreadable file. Anchors, found by climbing from a path to its mount, tell a
 * vanished drive from an ordinary error. The handlers change the TransferRun and the caller's
 * result list together, and stopping the run means counting the files not yet reached exactly
 * once.
 */
#include "transfer/run_state.h"

#include <fmt/format.h>

#include "base/format_bytes.h"
#include "base/escaped_name.h"
#include "plan/drive_names.h"
#include "platform/dir_entries.h"
#include "platform/file_info.h"
#include "platform/file_io.h"

namespace reelwarden::transfer {
namespace {

using platform::FileErrorKind;

// Files in a row that fail with the same drive-level error before the destination counts as dead.
constexpr std::size_t dead_after_files = 3;

DestinationResult failed(std::string text) { return {DestinationResult::Kind::Failed, std::move(text)}; }

// The failing destination is excluded by index because its state is still the old one at this
// point: handle_destination_failure calls lose_destination only after building its message.
std::string other_live_names(const TransferRun& run, std::size_t destination) {
    std::string names;
    for (std::size_t d = 0; d < run.summary.destinations.size(); ++d) {
        if (d == destination || !run.is_live(d)) continue;
        if (!names.empty()) names += ", ";
        names += destination_name(run.options, d);
    }
    return names;
}

// Whether the error tells of the drive rather than of the file.
bool is_drive_level(const TransferRun& run, std::size_t destination, const platform::FileError& error) {
    // These two kinds speak for the drive by themselves. A not_a_folder error is ambiguous, since
    // a plain file may stand somewhere in the path, so it counts only when the destination root
    // can no longer be read or is no directory.
    if (error.kind == FileErrorKind::device_failed || error.kind == FileErrorKind::drive_gone) return true;
    if (error.kind != FileErrorKind::not_a_folder || destination >= run.plan.destinations.size()) return false;
    const auto root = platform::entry_metadata(run.plan.destinations[destination]);
    return !root || !root->directory;
}

// True once the destination failed with the same drive-level error for `dead_after_files` files in a row.
bool counts_as_dead(TransferRun& run, std::size_t destination, const platform::FileError& error) {
    auto& row = run.failing_in_a_row[destination];
    if (!is_drive_level(run, destination, error)) {
        // An error about a single file breaks the streak, so scattered bad names do not end a
        // destination.
        row.files = 0;
        return false;
    }
    // A different drive-level error starts again at 1. Errors A, A, B, B, B give 1, 2, 1, 2, 3, so
    // the destination is declared dead at the fifth failure.
    row.files = row.files > 0 && row.error == error ? row.files + 1 : 1;
    row.error = error;
    return row.files >= dead_after_files;
}

// Does the final bookkeeping for the file being read when the source vanished, because copy_one
// returns without reaching count_and_send. Destinations that already had the file are counted as
// skipped here, live ones through their failures entries, and later files start at file + 1.
void stop_after_lost_source(TransferRun& run, std::size_t file, std::span<const std::size_t> live,
                            ResultList& results) {
    report_lost_source(run, file, live, results);
    for (std::size_t d = 0; d < results.size(); ++d)
        if (results[d].kind == DestinationResult::Kind::AlreadyThere) ++run.summary.destinations[d].skipped;
    run.record_results(file, results);
    send_event(run.events, event::FileResult{results, file});
    run.count_rest_as_stopped(file + 1);
}

}  // namespace

// Marks the source as lost, reports it once, and then fails the file on each destination that was
// being written. Destinations outside live keep the result they had.
void report_lost_source(TransferRun& run, std::size_t file, std::span<const std::size_t> live, ResultList& results) {
    run.summary.source_lost = true;
    const std::string where = run.lists.size() == 2 ? "both destinations" : destination_name(run.options, 0);
    run.report(Severity::Fatal, ReportPlace::source(), display_name(*run.lists.front()[file].source),
               fmt::format("{} disconnected while reading. Transfer stopped.\n"
                           "The unfinished .part file was removed from {}.",
                           run.options.source_name, where));
    for (const std::size_t d : live) {
        results[d] = failed("source disconnected");
        run.summary.destinations[d].failures.push_back({run.lists.front()[file].source->path, "source disconnected"});
    }
}

bool source_is_gone(const TransferRun& run, const platform::FileError& error) {
    // A card whose file system's driver ended still shows its root from the kernel's cache: the error says it.
    return error.kind == FileErrorKind::drive_gone || is_gone(run.source_anchor);
}

// Climbs from the path until mount_presence gives a value. If only /mnt/card has one,
// /mnt/card/DCIM/100 is tried first, then /mnt/card/DCIM, then /mnt/card, which becomes the
// anchor.
Anchor find_anchor(const std::filesystem::path& path) {
    for (std::filesystem::path current = path;;) {
        if (auto presence = platform::mount_presence(current)) return {current, std::move(presence)};
        // Never above the root the path starts from: a share's anchor is the share, not the working drive.
        const std::filesystem::path parent = platform::parent_folder(current);
        // Nothing was found up to the top: the original path is returned without a presence, and
        // is_gone then falls back to asking whether that path exists.
        if (parent.empty() || parent == current) return {path, std::nullopt};
        current = parent;
    }
}

// With a recorded presence the mount itself is checked; without one, the existence of the path is
// the only evidence.
bool is_gone(const Anchor& anchor) {
    if (!anchor.presence) return !platform::path_exists(anchor.path);
    return !platform::still_present(*anchor.presence);
}

std::string destination_name(const TransferOptions& options, std::size_t destination) {
    // The name list may be shorter than the number of destinations; the others are called by their
    // role, where every index above 0 is "Backup".
    if (destination < options.destination_names.size()) return options.destination_names[destination];
    return std::string(destination_role(destination));
}

std::string_view destination_role(std::size_t destination) { return destination == 0 ? "Primary" : "Backup"; }

std::string display_name(const plan::ScannedFile& file) {
    // The dot is added only when there is an extension, so a bare stem gets no trailing dot.
    // Escaping covers the joined name, as it goes into reports and events.
    return base::escaped_name(file.ext.empty() ? file.stem : file.stem + "." + file.ext);
}

// Sizes the per-destination state from the plan's lists and creates a row for each file and
// destination up front. Rows begin with the outcome of a file that has no result, so a run that
// stops early still describes the files it never reached.
TransferRun::TransferRun(const plan::TransferPlan& plan, const TransferOptions& options, EventSender events)
    : plan(plan), options(options), events(std::move(events)), lists(plan.destination_lists()) {
    summary.destinations.resize(lists.size());
    summary.moved = options.move_files;
    summary.verification = options.verification;
    failing_in_a_row.resize(lists.size());
    summary.rows.reserve(file_count() * lists.size());
    for (std::size_t i = 0; i < file_count(); ++i) {
        const plan::ScannedFile& source = *lists.front()[i].source;
        // The nesting fixes the row order that record_results and note_written rely on: index =
        // file * lists.size() + destination. With two destinations, file 3 on destination 1 is row
        // 7.
        for (std::size_t d = 0; d < lists.size(); ++d) {
            const plan::PlannedFile& entry = lists[d][i];
            TransferRow row;
            row.outcome = file_outcome(std::nullopt, entry.already_there, options.move_files);
            row.source = source.path;
            row.destination_path = entry.dest_path;
            row.sidecar_path = entry.sidecar_path;
            row.destination = d;
            row.size = source.size;
            row.modified = source.modified;
            summary.rows.push_back(std::move(row));
        }
    }
}

// Needs one result per destination, in list order. Rows of copied or moved files keep the checksum
// and size from note_written; all others lose the checksum and return to the source size.
void TransferRun::record_results(std::size_t file, const ResultList& results) {
    const plan::ScannedFile& source = *lists.front()[file].source;
    for (std::size_t d = 0; d < lists.size(); ++d) {
        TransferRow& row = summary.rows[file * lists.size() + d];
        row.outcome = file_outcome(results[d], lists[d][file].already_there, options.move_files);
        const bool copied = row.outcome.kind == FileOutcome::Kind::Copied ||
                            row.outcome.kind == FileOutcome::Kind::Moved;
        if (copied) continue;
        row.checksum = std::nullopt;
        row.size = source.size;
        // A row gives the size of the copy its path names, on every run: one already there may be a JPEG an
        // earlier run gave a colour profile, larger than the card's file.
        if (row.outcome.kind == FileOutcome::Kind::AlreadyThere && source.kind == base::MediaKind::Jpeg)
            if (const auto there = platform::file_info(row.destination_path)) row.size = there->size;
    }
}

// Fills the rows of every destination without looking at their outcome, so it has to run before
// record_results, which clears the ones that did not receive the copy. Called afterwards, it would
// give failed rows a checksum.
void TransferRun::note_written(std::size_t file, std::optional<std::uint64_t> checksum,
                               std::optional<std::uint64_t> size) {
    const std::uint64_t source_size = lists.front()[file].source->size;
    for (std::size_t d = 0; d < lists.size(); ++d) {
        TransferRow& row = summary.rows[file * lists.size() + d];
        row.checksum = checksum;
        row.size = size.value_or(source_size);  // a copy that took a profile grew
    }
}

// Only a warning: the destination keeps its state and goes on receiving files.
void report_unlocked_destination(TransferRun& run, std::size_t destination) {
    run.report(Severity::Warning, ReportPlace::dest(destination), "",
               fmt::format("{} cannot lock files, so another ingest writing the same folders at the same time "
                           "cannot be detected there.",
                           destination_name(run.options, destination)));
}

void lose_destination(TransferRun& run, std::size_t destination, DestinationState state) {
    run.summary.destinations[destination].state = state;
    send_event(run.events, event::DestinationState{destination, state});
}

void TransferRun::count_rest_as_stopped(std::size_t first_file) {
    // Counts each remaining file once per destination: with 5 files, first_file 3 and two
    // destinations, four counts are added. A first_file equal to file_count() adds nothing, so
    // callers may pass i + 1 after the last file.
    for (std::size_t i = first_file; i < file_count(); ++i)
        for (std::size_t d = 0; d < lists.size(); ++d)
            ++(lists[d][i].already_there ? summary.destinations[d].skipped : summary.destinations[d].not_copied);
}

// Classifies the error, reports it, and stores it for this file and destination. Only a full, gone
// or dead destination leaves the run; with any other error just this file is lost and the next one
// is tried again.
void handle_destination_failure(TransferRun& run, std::size_t file, std::size_t destination,
                                const platform::FileError& failure, ResultList& results) {
    // A name the drive's file system cannot hold fails at every run: the system's own word for it
    // ("Operation not permitted", "Invalid argument", or from exFAT through FUSE "No such file or directory")
    // does not say so.
    platform::FileError error = failure;
    // Only these two vague kinds are checked against the drive's naming rules. The replaced text
    // then appears in the report, the failure list and the result; the kind stays as it was.
    if (error.kind == FileErrorKind::other || error.kind == FileErrorKind::not_found)
        if (auto refused = plan::name_the_drive_refuses(run.lists[destination][file].dest_path,
                                                        run.plan.destinations[destination]))
            error.text = *refused;
    const bool full = error.kind == FileErrorKind::storage_full;
    // Full is ruled out first, so a drive that merely ran out of space is never reported as
    // disconnected.
    const bool gone = !full &&
                      (error.kind == FileErrorKind::drive_gone || is_gone(run.destination_anchors[destination]));
    // counts_as_dead changes the streak, so the order of the conditions matters: full or vanished
    // drives must not reach it.
    const bool dead = !full && !gone && counts_as_dead(run, destination, error);
    std::optional<DestinationState> lost;
    if (full)
        lost = DestinationState::Full;
    else if (gone || dead)
        lost = DestinationState::Disconnected;

    const std::string name = destination_name(run.options, destination);
    const std::string_view role = destination_role(destination);
    std::string message;
    if (lost == DestinationState::Full) {
        message = fmt::format("{} is full. {} stopped.", name, role);
    } else if (lost == DestinationState::Disconnected) {
        const std::string what =
            dead ? fmt::format("{} cannot be written to: {} files in a row failed with the same error ({}).", name,
                               dead_after_files, error.text)
                 : fmt::format("{} disconnected during the write ({}).", name, error.text);
        // Empty when this was the last destination; the message then does not promise that another
        // one continues, and the caller reports the end of the run separately.
        const std::string continuing = other_live_names(run, destination);
        message = continuing.empty() ? what
                                     : fmt::format(
                                           "{}\n{} stopped. {} continues; re-run the ingest later to "
                                           "complete it.",
                                           what, role, continuing);
    } else if (error.kind == FileErrorKind::invalid_data) {
        // Here the error text already forms the sentence, so it is not wrapped in "Not copied".
        message = fmt::format("{}. The copy was removed.", error.text);
    } else {
        message = fmt::format("Not copied ({}). No partial file was left behind.", error.text);
    }
    const plan::ScannedFile& source = *run.lists.front()[file].source;
    run.report(Severity::Error, ReportPlace::dest(destination), display_name(source), message);
    // This entry is also how the failure is counted: count_and_send adds nothing for Failed
    // results.
    run.summary.destinations[destination].failures.push_back({source.path, error.text});
    // Comes after the report, so the explanation precedes the change of state in the run's output.
    if (lost) lose_destination(run, destination, *lost);
    results[destination] = failed(error.text);
}

// Returns true when the source is gone and the run has to stop, with everything already counted.
// On false only this file is given up; the caller still has to count and send the results.
bool handle_unreadable_source(TransferRun& run, std::size_t file, const CopyFailed& failure,
                              std::span<const std::size_t> live, ResultList& results) {
    if (source_is_gone(run, failure.error)) {
        stop_after_lost_source(run, file, live, results);
        return true;
    }
    // Names the position only when the failure carries one; otherwise the message reads
    // "Unreadable" followed by the error.
    const std::string position = failure.read_position ? " at " + base::format_bytes(*failure.read_position) : "";
    const std::string_view skipped = run.lists.size() == 2 ? "Skipped on every destination." : "Not copied.";
    const plan::ScannedFile& source = *run.lists.front()[file].source;
    // A file that changed while it was read was read well: it is no unreadable file.
    const std::string what = failure.source_changed ? std::string("Changed while it was copied")
                                                    : fmt::format("Unreadable{} ({})", position, failure.error.text);
    run.report(Severity::Error, ReportPlace::source(), display_name(source),
               fmt::format("{}. {}\nNo partial file was left behind.", what, skipped));
    // Recorded once per file, while unread below goes up once per live destination: one bad file
    // with two live destinations gives one source failure and an unread count of 1 on each. It
    // does not enter the destinations' failures lists.
    run.summary.source_failures.push_back({source.path, failure.error.text, failure.source_changed});
    const std::string cell = failure.source_changed ? "changed while it was copied"
                                                    : "unreadable: " + failure.error.text;
    for (const std::size_t d : live) {
        results[d] = failed(cell);
        ++run.summary.destinations[d].unread;
    }
    return false;
}

// first_unreached must be the first file not yet counted: 0 when no destination was mounted at the
// start, or the index after the current file once that one has been counted.
void stop_with_no_destination_left(TransferRun& run, std::size_t first_unreached) {
    run.summary.no_destination_left = true;
    run.report(Severity::Fatal, ReportPlace::dest(0), "", "No destination left. Transfer stopped.");
    run.count_rest_as_stopped(first_unreached);
}

}  // namespace reelwarden::transfer
