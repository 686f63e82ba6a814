#pragma once
// What a transfer hands out: its options, the events the transfer window follows, the report lines, the
// per-file and per-destination results and the summary it returns.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/channel.h"
#include "base/compact_path.h"
#include "base/file_time.h"
#include "base/left_on_card.h"
#include "base/rare_text.h"
#include "color/default_profile.h"
#include "settings/ingest.h"
#include "settings/sections.h"

namespace reelwarden::exiftool {
class ExifToolPool;
}

namespace reelwarden::transfer {

// Destination indices are positions in the plan's destination list: 0 the primary, 1 the backup.
struct TransferOptions {
    std::optional<std::filesystem::path> log_folder;  // none: no local transfer log
    std::filesystem::path source_root;
    std::string source_name;
    std::vector<std::string> destination_names;  // one per disk destination, in plan order
    // Per destination, the device its nearest existing folder was on when it was chosen; a destination
    // found on another device at the start is not mounted, and is refused.
    std::vector<std::optional<std::uint64_t>> destination_devices;
    bool checksums = false;  // hash every file even when nothing else needs it
    bool move_files = false;
    settings::Verification verification = settings::Verification::Transfer;
    std::optional<settings::LogFormat> log_format;  // none: no logs on the destinations
    // Written into the sidecars of the copies after the last file, with the plan's shifted times.
    std::optional<std::map<std::string, std::string>> metadata_template;
    std::shared_ptr<exiftool::ExifToolPool> exiftool;    // none: no metadata is written
    std::optional<color::DefaultProfile> embed_profile;  // given to JPEG copies without one; none: copied as is
    base::LeftOnCard left_on_card;                       // named in the report as the run starts
    std::vector<std::string> start_warnings;             // said in the report as the run starts
    bool operator==(const TransferOptions&) const = default;
};

// A destination leaves Live at most once and then receives no further file.
enum class DestinationState : std::uint8_t { Disconnected = 0, Full = 1, Live = 2 };

// What became of one file on one destination.
struct DestinationResult {
    enum class Kind : std::uint8_t { Done, AlreadyThere, Failed, NotCopied };
    Kind kind = Kind::NotCopied;
    std::string failure;  // the error text of Failed
    bool operator==(const DestinationResult&) const = default;
};

struct ReportPlace {
    enum class Kind : std::uint8_t { Source, Dest };
    Kind kind = Kind::Source;
    std::size_t destination = 0;  // for Dest
    static ReportPlace source() { return {}; }
    static ReportPlace dest(std::size_t index) { return {Kind::Dest, index}; }
    bool operator==(const ReportPlace&) const = default;
};

// The local time as report lines carry it, "%H:%M:%S".
std::string local_time_of_day();

// "Source", or "Dest(1)" for the backup: the form the log file shows.
std::string debug_form(const ReportPlace& place);

// Warning: the copies are complete (metadata, logs); Error: a file missed a destination; Fatal: the run ended.
enum class Severity : std::uint8_t { Warning = 0, Error = 1, Fatal = 2 };
std::string_view severity_word(Severity severity);

struct ReportEntry {
    ReportPlace place;
    std::string time;     // local "%H:%M:%S"
    std::string file;     // the file's display name; empty for a line about no single file
    std::string message;  // a second line follows a line feed
    Severity severity = Severity::Warning;
    bool operator==(const ReportEntry&) const = default;
};

struct FileProblem {
    std::filesystem::path path;
    std::string text;
    bool source_changed = false;  // a source failure of a file that read whole but changed meanwhile
    bool operator==(const FileProblem&) const = default;
};

struct DestinationSummary {
    std::vector<FileProblem> failures;             // source path and error of every file that failed here
    std::vector<FileProblem> warnings;             // sidecar path and error of every metadata write that failed here
    std::vector<std::filesystem::path> differing;  // copies found here that differ from their source
    std::vector<std::filesystem::path> unread_copies;  // copies found here that could not be read to compare
    std::vector<std::filesystem::path> sidecars;       // the sidecars this run wrote here, each once
    std::uint64_t copied = 0;
    std::uint64_t skipped = 0;  // already there, also after a stop
    std::uint64_t not_copied = 0;
    std::uint64_t unread = 0;  // files the source could not give (in the summary's `source_failures`) meant for here
    DestinationState state = DestinationState::Live;
    bool operator==(const DestinationSummary&) const = default;
};

// The final state of one file on one destination, as the logs record it.
struct FileOutcome {
    enum class Kind : std::uint8_t { Copied, Moved, AlreadyThere, Failed, NotCopied };
    Kind kind = Kind::NotCopied;
    base::RareText failure;  // empty but for Failed
    bool operator==(const FileOutcome&) const = default;
};

struct TransferRow {
    std::optional<std::uint64_t> checksum;  // only for Copied or Moved files that were hashed
    base::CompactPath source;
    base::CompactPath destination_path;
    base::CompactPath sidecar_path;
    FileOutcome outcome;
    std::size_t destination = 0;
    std::uint64_t size = 0;  // of the copy where there is one (a JPEG's may hold a profile), else of the source
    base::FileTime modified = 0;
    bool operator==(const TransferRow&) const = default;
};

// A record the options ask for (a destination's transfer log or ASC MHL history, the local transfer log) that
// the run did not write: where, and a sentence saying which and why.
struct MissingRecord {
    ReportPlace place;
    std::string text;
    bool operator==(const MissingRecord&) const = default;
};

struct TransferSummary {
    std::vector<DestinationSummary> destinations;  // in plan order
    std::vector<FileProblem> source_failures;
    std::vector<base::UnreadFolder> unread_folders;  // of the source: what they hold is on no destination
    std::vector<TransferRow> rows;  // file by file in plan order, destination by destination within a file
    std::vector<ReportEntry> reports;
    std::vector<MissingRecord> missing_records;     // each also a report line of its own
    std::set<std::filesystem::path> photo_folders;  // primary folders that photos of this run went into
    bool source_lost = false;
    bool no_destination_left = false;
    bool cancelled = false;
    bool moved = false;
    bool profiles_embedded = false;  // some JPEG copy received a colour profile: it is not the card's bytes
    settings::Verification verification = settings::Verification::Transfer;
    bool operator==(const TransferSummary&) const = default;
};

namespace event {
struct Start {
    std::uint64_t files = 0;  // files that still have to reach at least one destination
    std::uint64_t bytes = 0;
    bool operator==(const Start&) const = default;
};
struct FileStarted {
    std::string name;
    std::uint64_t index = 0;
    // Started before: it waits for another ingest's copy of its name to end, then is judged by what stands there.
    bool awaits_another_ingest = false;
    bool operator==(const FileStarted&) const = default;
};
struct Progress {
    std::vector<std::uint64_t> destination_bytes;  // per destination: written plus read back
    std::uint64_t bytes_done = 0;
    bool operator==(const Progress&) const = default;
};
struct FileResult {
    std::vector<DestinationResult> results;  // per destination, in plan order
    std::uint64_t index = 0;
    bool operator==(const FileResult&) const = default;
};
struct Report {
    ReportEntry entry;
    bool operator==(const Report&) const = default;
};
struct DestinationState {
    std::uint64_t destination = 0;
    transfer::DestinationState state = transfer::DestinationState::Live;
    bool operator==(const DestinationState&) const = default;
};
// The check of the copies already there that a destination's ASC MHL history does not list yet, read back
// with their sources before the generation is written: sent as each copy's check begins (`name` that copy's)
// and once when the check ends (no name; `checked` < `copies` when it was stopped).
struct HistoryCheck {
    std::uint64_t destination = 0;
    std::uint64_t checked = 0;  // copies whose check has ended
    std::uint64_t copies = 0;   // copies to check on this destination
    std::uint64_t bytes_done = 0;
    std::uint64_t bytes = 0;
    std::string name;  // the copy being checked, as shown
    bool operator==(const HistoryCheck&) const = default;
};
struct Finished {
    std::shared_ptr<const TransferSummary> summary;  // the one the run returns, shared rather than copied
    bool operator==(const Finished&) const = default;
};
}  // namespace event

using TransferEvent = std::variant<event::Start, event::FileStarted, event::Progress, event::FileResult, event::Report,
                                   event::DestinationState, event::HistoryCheck, event::Finished>;

// The sending end of a transfer's unbounded event channel; the stream ends when the last one goes.
using EventSender = base::Sender<TransferEvent>;

// Never blocks; discarded without notice when the receiving end is gone.
void send_event(EventSender& sender, TransferEvent event);

// The one way a run adds a report line: kept in the summary, logged at warn, sent as Report.
void report_event(TransferSummary& summary, EventSender& sender, Severity severity, ReportPlace place,
                  std::string_view file, std::string_view message);

// The progress state of a run, handed to the copy of each file. Only the job's thread touches it.
struct ProgressSink {
    std::uint64_t bytes_done = 0;
    std::uint64_t base_done = 0;    // bytes_done when the current file started
    std::vector<std::size_t> live;  // destinations of the current file, in plan order
    std::vector<std::uint64_t> destination_bytes;
    std::vector<std::uint64_t> base_destination_bytes;
    std::chrono::steady_clock::time_point last_sent;
    EventSender* sender = nullptr;
};

// Updates the totals from the current file's bytes read and one value per `live` entry; sends Progress at
// most every 100 ms.
void send_progress(ProgressSink& sink, std::uint64_t file_bytes, const std::vector<std::uint64_t>& values);

// The outcome a row records; a file the run never reached is AlreadyThere when planned so, else NotCopied.
FileOutcome file_outcome(const std::optional<DestinationResult>& result, bool planned_already_there, bool move_mode);

}  // namespace reelwarden::transfer
