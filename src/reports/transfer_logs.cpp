#include "reports/transfer_logs.h"

#include <algorithm>
#include <fmt/format.h>
#include <system_error>
#include <utility>

#include "base/csv_field.h"
#include "base/escaped_name.h"
#include "base/logging.h"
#include "base/utf8_path.h"
#include "base/xxh64.h"
#include "platform/dir_entries.h"
#include "platform/file_io.h"
#include "platform/file_ops.h"
#include "platform/local_date_time.h"
#include "reports/log_text.h"
#include "reports/log_times.h"
#include "reports/mhl.h"
#include "reports/mhl_history.h"

namespace reelwarden::reports {
namespace fs = std::filesystem;
using std::chrono::system_clock;

namespace {

std::string outcome_text(const transfer::FileOutcome& outcome) {
    switch (outcome.kind) {
        case transfer::FileOutcome::Kind::Copied: return "copied";
        case transfer::FileOutcome::Kind::Moved: return "moved";
        case transfer::FileOutcome::Kind::AlreadyThere: return "already there";
        case transfer::FileOutcome::Kind::Failed: return "failed: " + outcome.failure.string();
        case transfer::FileOutcome::Kind::NotCopied: return "not copied";
    }
    return {};
}

constexpr std::string_view destination_log_header = "path,size,modified,xxh64,result,source\n";
constexpr std::string_view local_log_header = "destination,path,size,modified,xxh64,result,source\n";

std::string modified_text(base::FileTime modified) {
    return log_date_time_text(platform::local_date_time_from_file_time(modified));
}

// In the system's own form (backslashes on Windows), names that are not UTF-8 escaped.
std::string path_text(const fs::path& path) { return base::record_path(fs::path(path).make_preferred()); }

std::string csv_line(const transfer::TransferRow& row, const std::vector<fs::path>& roots, bool with_destination) {
    const fs::path* root = row.destination < roots.size() ? &roots[row.destination] : nullptr;
    std::string line;
    if (with_destination) line += base::csv_field(root ? path_text(*root) : std::string()) + ',';
    const auto relative = root ? relative_path_escaped(*root, row.destination_path) : std::nullopt;
    line += base::csv_field(relative ? *relative : path_text(row.destination_path)) + ',';
    line += fmt::format("{},", row.size);
    line += base::csv_field(modified_text(row.modified)) + ',';
    line += (row.checksum ? base::checksum_text(*row.checksum) : std::string()) + ',';
    line += base::csv_field(outcome_text(row.outcome)) + ',';
    line += base::csv_field(path_text(row.source));
    line += '\n';
    return line;
}

// Whether `bytes` read as a whole log as written: a known first line, then lines of as many fields, the last
// one ended. What a kill or a power cut cut off mid-line, or filled with zeros, is not.
bool whole_log(std::string_view bytes) {
    std::size_t fields = 0;
    if (bytes.starts_with(destination_log_header))
        fields = 6;
    else if (bytes.starts_with(local_log_header))
        fields = 7;
    else
        return false;
    std::size_t in_line = 1;
    bool quoted = false;
    for (const char c : bytes) {
        if (c == '\0') return false;
        if (c == '"')
            quoted = !quoted;  // a doubled quote inside a field toggles twice
        else if (c == ',' && !quoted)
            ++in_line;
        else if (c == '\n' && !quoted) {
            if (in_line != fields) return false;
            in_line = 1;
        }
    }
    return !quoted && bytes.ends_with('\n');
}

}  // namespace

void settle_left_logs(const fs::path& folder) {
    std::vector<std::pair<fs::path, fs::path>> left;  // the temporary, and the log it was written for
    for (const auto& entry : platform::list_dir(folder).value_or(platform::DirListing{}))
        if (auto meant = entry ? platform::left_by_gone_writer(entry->path) : std::nullopt;
            meant && meant->extension() == ".csv")
            left.emplace_back(entry->path, std::move(*meant));
    const auto log = base::logging::get("reelwarden::ingest::trail");
    for (const auto& [temporary, meant] : left) {
        const auto bytes = platform::read_whole_file(temporary);
        if (bytes && whole_log(*bytes)) {
            if (auto named = platform::rename_to_free_name(temporary, meant))
                log->info("a transfer log left unnamed by an ingest that ended early is now {}", path_text(*named));
            else
                log->warn("cannot name the transfer log left as {}: {}", path_text(temporary), named.error());
            continue;
        }
        if (bytes) platform::remove_quietly(temporary);  // one that cannot be read is left as it is
    }
}

namespace {

// "2025-03-14_093005 Card 1.csv": the local time the logs were started and the source's name, as much of it as
// the drive holds.
std::string transfer_log_name(system_clock::time_point now, std::string_view source_name) {
    const std::string head = log_name_stamp(now) + " ";
    return fmt::format("{}{}.csv", head, record_name_part(head, sanitize_name_part(source_name), ".csv"));
}

}  // namespace

std::expected<fs::path, std::string> write_transfer_log_csv(const fs::path& file,
                                                            const std::vector<const transfer::TransferRow*>& rows,
                                                            const std::vector<fs::path>& destination_roots,
                                                            bool with_destination) {
    // Through the platform layer, which names every path as it is: Windows' own resolution would write the
    // log of "Cam." into "Cam".
    if (auto created = platform::create_folders(file.parent_path()); !created)
        return std::unexpected(created.error().text);
    std::string text(with_destination ? local_log_header : destination_log_header);
    for (const transfer::TransferRow* row : rows) text += csv_line(*row, destination_roots, with_destination);
    return platform::write_new_file_under_free_name(file, text);
}

void prune_transfer_logs(const fs::path& folder, system_clock::time_point cutoff) {
    const auto since_unix = std::chrono::duration_cast<std::chrono::seconds>(cutoff.time_since_epoch()).count();
    const base::FileTime oldest_kept = base::file_time_unix_epoch +
                                       static_cast<base::FileTime>(since_unix) * base::file_time_units_per_second;
    for (const auto& entry : platform::list_dir(folder).value_or(platform::DirListing{})) {
        if (!entry || entry->directory) continue;
        const std::string& name = entry->name;
        const auto dot = name.rfind('.');
        if (dot == std::string::npos || dot == 0 || name.substr(dot + 1) != "csv") continue;
        if (entry->modified >= oldest_kept) continue;
        platform::remove_quietly(entry->path);  // a log that cannot be removed is left for the next run
    }
}

namespace {

// A record the options ask for that was not written: an error of the run, which its outcome names.
TrailWarning not_written(transfer::ReportPlace place, std::string_view record, std::string_view why) {
    return {place, fmt::format("{} not written ({}).", record, why), transfer::Severity::Error, true};
}

bool holds_a_copy(const std::vector<const transfer::TransferRow*>& rows) {
    using Kind = transfer::FileOutcome::Kind;
    return std::any_of(rows.begin(), rows.end(), [](const transfer::TransferRow* row) {
        return row->outcome.kind == Kind::Copied || row->outcome.kind == Kind::Moved ||
               row->outcome.kind == Kind::AlreadyThere;
    });
}

// The destination's ASC MHL generation: its entries from the rows, the copies an earlier run left unlisted and
// the sidecars; what it cannot list or mend becomes warnings.
void write_history(const fs::path& root, std::size_t j, const std::vector<const transfer::TransferRow*>& rows,
                   const std::vector<fs::path>& roots, const std::vector<fs::path>& sidecars_written,
                   system_clock::time_point now, const std::atomic<bool>* stop, transfer::EventSender* events,
                   std::vector<TrailWarning>& warnings) {
    const auto place = transfer::ReportPlace::dest(j);
    std::vector<MhlEntry> entries;
    for (const transfer::TransferRow* row : rows) {
        if (!row->checksum) continue;
        if (auto relative = relative_path_bytes(roots[j], row->destination_path))
            entries.push_back({*relative, row->size, row->modified, *row->checksum});
    }
    // The history covers every file on the destination, also those an earlier run left unlisted.
    UnlistedCopies unlisted = unlisted_copies(root, rows, {stop, events, j});
    entries.insert(entries.end(), unlisted.entries.begin(), unlisted.entries.end());
    // And the sidecars an ingest writes beside its copies.
    UnlistedCopies sidecars = sidecar_entries(root, rows, sidecars_written);
    entries.insert(entries.end(), sidecars.entries.begin(), sidecars.entries.end());
    for (std::vector<std::string>* left_out : {&unlisted.warnings, &sidecars.warnings})
        for (std::string& warning : *left_out)
            warnings.push_back({place, std::move(warning), transfer::Severity::Error});
    for (std::string& warning : unlisted.stopped)
        warnings.push_back({place, std::move(warning), transfer::Severity::Error, false, true});
    // Called also with no entry left: a history a killed writer left short is mended all the same.
    auto written = write_ascmhl(root, entries, now);
    if (!written) return warnings.push_back(not_written(place, "ASC MHL", written.error().text));
    for (const std::string& warning : written->warnings) warnings.push_back({place, warning});
    for (const std::vector<std::string>* errors : {&written->left_out, &written->damaged})
        for (const std::string& error : *errors) warnings.push_back({place, error, transfer::Severity::Error});
}

}  // namespace

std::vector<TrailWarning> write_transfer_logs(const transfer::TransferSummary& summary,
                                              const std::vector<fs::path>& roots,
                                              const transfer::TransferOptions& options, const std::atomic<bool>* stop,
                                              transfer::EventSender* events) {
    const auto now = system_clock::now();
    const std::string name = transfer_log_name(now, options.source_name);
    std::vector<TrailWarning> warnings;

    if (options.log_format) {
        const bool csv = *options.log_format == settings::LogFormat::Csv;
        const std::string_view record = csv ? "Transfer log" : "ASC MHL";
        for (std::size_t j = 0; j < roots.size(); ++j) {
            std::vector<const transfer::TransferRow*> rows;
            for (const transfer::TransferRow& row : summary.rows)
                if (row.destination == j) rows.push_back(&row);
            if (rows.empty()) continue;
            // A destination that filled up still takes the record of what it holds where there is room for it;
            // one that is gone takes nothing, or it would land in its empty mount folder.
            if (j < summary.destinations.size() &&
                summary.destinations[j].state == transfer::DestinationState::Disconnected) {
                if (holds_a_copy(rows))
                    warnings.push_back(
                        not_written(transfer::ReportPlace::dest(j), record, "the drive was disconnected"));
                continue;
            }
            settle_left_logs(roots[j] / "Transfer logs");
            if (csv) {
                if (auto written = write_transfer_log_csv(roots[j] / "Transfer logs" / base::path_from_utf8(name), rows,
                                                          roots, false);
                    !written)
                    warnings.push_back(not_written(transfer::ReportPlace::dest(j), record, written.error()));
                continue;
            }
            write_history(roots[j], j, rows, roots,
                          j < summary.destinations.size() ? summary.destinations[j].sidecars : std::vector<fs::path>{},
                          now, stop, events, warnings);
        }
    }

    if (options.log_folder) {
        settle_left_logs(*options.log_folder);
        std::vector<const transfer::TransferRow*> all;
        for (const transfer::TransferRow& row : summary.rows) all.push_back(&row);
        if (auto written = write_transfer_log_csv(*options.log_folder / base::path_from_utf8(name), all, roots, true);
            !written)
            warnings.push_back(not_written(transfer::ReportPlace::source(), "Local transfer log", written.error()));
        prune_transfer_logs(*options.log_folder, now - std::chrono::days(90));
    }
    return warnings;
}

}  // namespace reelwarden::reports
