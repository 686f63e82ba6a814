#pragma once
// The live model of one run as the transfer window follows it, the records of what the window shows, and
// the steps that apply each transfer event to the model. No Qt: the window's controller copies the records
// into its list models.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/media_type.h"
#include "transfer/transfer_events.h"
#include "transfer/transfer_request.h"

namespace reelwarden::transfer_window {

// The window's status kinds: the colour, icon or spinner of a status text.
enum class StatusKind : std::uint8_t { busy, success, warning, error, paused };

// The state of one file on one destination.
enum class CellState : std::uint8_t { waiting, in_progress, done, skipped, failed, not_done };

struct FileCell {
    std::string text;
    float fraction = 0.0F;
    CellState state = CellState::waiting;
    bool operator==(const FileCell&) const = default;
};

struct FileRowText {
    std::string name;  // the source name, or "source → copy" when the copy is named otherwise
    std::string size;
    std::vector<FileCell> cells;  // the disk destinations in plan order, then the cloud ones in request order
    base::MediaType kind = base::MediaType::Photo;
    bool operator==(const FileRowText&) const = default;
};

// One destination or cloud card.
struct DestinationCard {
    std::string name;
    std::string detail;  // the root folder, or "Cloud"
    std::string role;    // "Primary" or "Backup"
    std::string status;
    std::string summary;
    float progress = 0.0F;
    StatusKind state = StatusKind::busy;
    bool operator==(const DestinationCard&) const = default;
};

struct LogLine {
    std::string file;
    std::string message;
    std::string where;     // "Source", "Primary" or "Backup"
    std::string severity;  // "Warning", "Error" or "Fatal"
    std::string time;
    StatusKind state = StatusKind::warning;
    bool operator==(const LogLine&) const = default;
};

struct TransferProgress {
    std::optional<std::size_t> current_file;
    std::string source_name;
    std::vector<std::string> destination_names;  // every name of the request
    std::vector<std::string> cloud_names;
    // Per file of the primary list.
    std::vector<base::MediaType> file_groups;
    std::vector<std::uint64_t> file_sizes;
    std::vector<std::string> file_names;
    std::vector<bool> file_needed;
    // Per disk destination (D of them: the names or the plan's lists, whichever are fewer).
    std::vector<std::uint64_t> destination_bytes;  // doubled with a read-back
    std::vector<std::uint64_t> destination_done;
    std::vector<std::uint64_t> copied;
    std::vector<std::uint64_t> skipped;
    std::vector<std::uint64_t> failed;
    std::vector<transfer::DestinationState> destination_states;
    std::vector<std::string> destination_roots;
    std::vector<std::uint64_t> destination_files;
    std::uint64_t file_start_done = 0;
    std::vector<std::uint64_t> file_start_destination_done;
    std::chrono::steady_clock::time_point started_at;
    std::uint64_t files_done = 0;
    std::uint64_t total_bytes = 0;
    std::uint64_t bytes_done = 0;
    std::uint64_t files_started = 0;
    std::uint64_t files_to_copy = 0;
    std::uint64_t files_read = 0;  // files read from the source to the end or to a read error
    std::uint64_t problems = 0;    // Error and Fatal report lines
    std::int32_t remaining_photos = 0;
    std::int32_t remaining_videos = 0;
    std::int32_t remaining_audio = 0;
    // The history's check of copies already there, from its first event on.
    std::optional<transfer::event::HistoryCheck> history_check;
    bool read_back = false;
    bool awaiting_another_ingest = false;  // the current file waits for another ingest's copy of its name
    bool primary_is_cloud = false;
    bool source_failed = false;

    std::size_t destination_count() const { return destination_states.size(); }
};

// The disk destinations a run shows: the request's names or the plan's lists, whichever are fewer.
std::size_t disk_destination_count(const transfer::TransferRequest& request);
// The model at the start of a run.
TransferProgress make_transfer_progress(const transfer::TransferRequest& request,
                                        std::chrono::steady_clock::time_point now);
// The file table at the start: "Waiting" or "Skipped · already there", then the cloud cells.
std::vector<FileRowText> initial_file_rows(const transfer::TransferRequest& request);

// The header's "586 KB · 3 files": the size of the source's files and the number of media files planned. A
// file without a media kind of its own (a clip's XML) is copied with its clip and counted with it, as the
// Ingest window counts the card.
std::string source_detail_text(const transfer::TransferRequest& request);

// "CARD → A + B + C" while every disk destination is live, "CARD → A, B (lost), C" once one is not.
std::string build_route_text(const TransferProgress& progress);
// "1 file", "0 files", "12 failed uploads".
std::string count_noun_text(std::uint64_t n, std::string_view noun);
// "A", "A and B", "A, B and C".
std::string join_with_and(const std::vector<std::string>& names);
// "59 s", "1 min 1 s", "1 h 2 min".
std::string duration_text(std::uint64_t seconds);
// "One file could", "4 files could".
std::string files_could_text(std::uint64_t n);
// Seconds since `since`; 0 when the clock reads earlier.
double seconds_since(std::chrono::steady_clock::time_point since, std::chrono::steady_clock::time_point now);

// The disk destination cards; with a summary, their final states.
std::vector<DestinationCard> build_destination_rows(const TransferProgress& progress,
                                                    const transfer::TransferSummary* summary);

// What the current-file card shows.
struct CurrentFileText {
    std::string name;
    std::string extension;  // in capitals
    std::string detail;     // "Video · 12 MB · file 2 of 5"
    std::string next_file;  // "Next: {}", or empty
    base::MediaType kind = base::MediaType::Photo;
    bool operator==(const CurrentFileText&) const = default;
};

// The steps of the event pump: each changes the model and returns what the window shows of it.
CurrentFileText apply_file_started(TransferProgress& progress, const transfer::event::FileStarted& started);
// A waiting disk cell becomes "Copying 0%" when its file starts; others stay. When the file waits for another
// ingest's copy of its name, a cell in progress becomes "Waiting for another ingest".
FileCell started_cell(const FileCell& cell, bool awaits_another_ingest = false);
// The current file's fraction, when a file is current.
std::optional<float> apply_progress(TransferProgress& progress, const transfer::event::Progress& update);
// The cell of disk destination `destination` of the current file while it is copied or read back.
FileCell progress_cell(const TransferProgress& progress, std::size_t destination);
// The file's cells on the disk destinations, with the counters and the remaining media counted.
std::vector<FileCell> apply_file_result(TransferProgress& progress, const transfer::event::FileResult& result);
struct ReportStep {
    LogLine line;
    bool select_log = false;  // the first Error or any Fatal line brings the log to the front
};
ReportStep apply_report(TransferProgress& progress, const transfer::ReportEntry& entry);
void apply_destination_state(TransferProgress& progress, const transfer::event::DestinationState& change);
void apply_history_check(TransferProgress& progress, const transfer::event::HistoryCheck& check);

}  // namespace reelwarden::transfer_window
