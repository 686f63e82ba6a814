#pragma once
// The working state of one run and the handling of lost destinations and a lost source. Used by the
// transfer job only.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plan/plan.h"
#include "platform/file_io.h"
#include "platform/mount_presence.h"
#include "transfer/copy_file.h"
#include "transfer/transfer_events.h"

namespace reelwarden::transfer {

// The deepest existing path, from the path itself upwards, at the start of the run, with the volume it
// was on then.
struct Anchor {
    std::filesystem::path path;
    std::optional<platform::MountPresence> presence;
};

Anchor find_anchor(const std::filesystem::path& path);
// Gone once the anchor is unreadable, or lies on another device or mount than at the start.
bool is_gone(const Anchor& anchor);

// The entry of `destination_names`, else "Primary" for index 0 and "Backup" for any other.
std::string destination_name(const TransferOptions& options, std::size_t destination);
// "Primary" for index 0, "Backup" otherwise, whatever the name.
std::string_view destination_role(std::size_t destination);
// The stem, a full stop and the extension; the stem alone without an extension. A name that is not UTF-8
// is escaped (base/escaped_name.h), so two such files read apart.
std::string display_name(const plan::ScannedFile& file);

using ResultList = std::vector<DestinationResult>;

struct TransferRun {
    const plan::TransferPlan& plan;
    const TransferOptions& options;
    EventSender events;
    std::vector<std::span<const plan::PlannedFile>> lists;  // the plan's destination lists
    TransferSummary summary;
    Anchor source_anchor;
    std::vector<Anchor> destination_anchors;
    // Per destination: the drive-level error its last files failed with in a row, and how many.
    struct FailingInARow {
        platform::FileError error;
        std::size_t files = 0;
    };
    std::vector<FailingInARow> failing_in_a_row;

    // Makes the summary's rows at once, each as planned (already there, else not copied): the rows take the
    // place of the files' results, so a run of many files never holds both.
    TransferRun(const plan::TransferPlan& plan, const TransferOptions& options, EventSender events);
    // The row of file i on destination d.
    const TransferRow& row(std::size_t file, std::size_t destination) const {
        return summary.rows[file * lists.size() + destination];
    }
    TransferRow& row(std::size_t file, std::size_t destination) {
        return summary.rows[file * lists.size() + destination];
    }
    // The checksum of file i's copies, and their size where it differs from the source's, go into its rows
    // at once, not into lists of their own beside them; record_results keeps them on the rows of copies only.
    void note_written(std::size_t file, std::optional<std::uint64_t> checksum, std::optional<std::uint64_t> size);
    // The last results sent for file i become its rows' outcomes.
    void record_results(std::size_t file, const ResultList& results);
    std::size_t file_count() const { return lists.front().size(); }
    bool is_live(std::size_t destination) const {
        return summary.destinations[destination].state == DestinationState::Live;
    }
    void report(Severity severity, ReportPlace place, std::string_view file, std::string_view message) {
        report_event(summary, events, severity, place, file, message);
    }
    // After a stop: every entry from `first_file` on counts as skipped when already there, else not copied.
    void count_rest_as_stopped(std::size_t first_file);
    // A copy reached the destination: whatever failed there before, its drive still takes files.
    void note_copied(std::size_t destination) { failing_in_a_row[destination].files = 0; }
};

// A failure of file i on destination d: reported, recorded, and d may become Full or Disconnected; also
// after the same drive-level error (an I/O error, a read-only or dead file system, a root that is no
// folder) for a few files in a row, as the drive then takes none.
void handle_destination_failure(TransferRun& run, std::size_t file, std::size_t destination,
                                const platform::FileError& error, ResultList& results);

// A file the source did not deliver. Returns true when the source is gone: the run then stops, and this
// call has stored and sent the file's results.
bool handle_unreadable_source(TransferRun& run, std::size_t file, const CopyFailed& failure,
                              std::span<const std::size_t> live, ResultList& results);

// True when a read that failed with `error` says the source is gone, or its root is.
bool source_is_gone(const TransferRun& run, const platform::FileError& error);

// The source is gone while file i was read for the destinations of `live`: the Fatal report, and the file failed
// there; its results are left to the caller to record, and the files after it to count.
void report_lost_source(TransferRun& run, std::size_t file, std::span<const std::size_t> live, ResultList& results);

// Once per destination whose file system refused to lock a part file: the copies went on unlocked.
void report_unlocked_destination(TransferRun& run, std::size_t destination);

// The destination leaves Live for good, and the window hears of it.
void lose_destination(TransferRun& run, std::size_t destination, DestinationState state);

// No destination is Live any more: the fatal report, and the files from `first_unreached` on counted.
void stop_with_no_destination_left(TransferRun& run, std::size_t first_unreached);

}  // namespace reelwarden::transfer
