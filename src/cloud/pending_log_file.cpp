/*
 * Saves the pending cloud transfer logs together with their batches' outcomes, and brings both
 * back at start-up. logs_to_save joins each log with the queue's rows for its batch and account,
 * and the JSON made from that keeps only the account's id. Restoring matches the id against the
 * current accounts, records the outcomes the queue does not hold yet, and then has the queue look
 * up jobs that still lack one. The comparison only has meaning if the queue already holds its own
 * outcomes when restore_pending_logs is called.
 */
#include "cloud/pending_log_file.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/escaped_name.h"
#include "base/json_tree.h"
#include "base/logging.h"
#include "base/xxh64.h"
#include "cloud/kept_file.h"
#include "cloud/outcome_file.h"
#include "cloud/upload_file.h"
#include "platform/file_info.h"
#include "platform/file_ops.h"

namespace reelwarden::cloud {
namespace {

using nlohmann::json;

const auto& log() {
    static const auto logger = base::logging::get("reelwarden::ingest::trail");
    return logger;
}

}  // namespace

std::string serialize_pending_logs(const std::vector<SavedCloudLog>& logs) {
    json list = json::array();
    for (const SavedCloudLog& saved : logs) {
        const PendingCloudLog& log = saved.log;
        json rows = json::array();
        for (const BatchRow& row : saved.rows) rows.push_back(outcome_row_json(row));
        // serialize_jobs yields text, which is parsed again so that the jobs nest as a real array
        // and not as a quoted string. If it fails, an empty array takes their place: the field has
        // to be present, since the reader refuses a log without it.
        auto jobs = serialize_jobs(log.jobs);
        // The names and the folder go through bytes_json and path_json because the replace handler
        // in the dump below would alter any raw byte in them that is not UTF-8.
        list.push_back({{"account", log.account.id},
                        {"source_name", bytes_json(log.source_name)},
                        {"jobs", jobs ? json::parse(*jobs) : json::array()},
                        {"log_folder", log.log_folder ? path_json(*log.log_folder) : json(nullptr)},
                        {"batch", log.batch},
                        {"upload_log", log.upload_log},
                        {"written", log.written ? json(*log.written) : json(nullptr)},
                        {"file_name", log.file_name ? bytes_json(*log.file_name) : json(nullptr)},
                        {"versions", log.versions},
                        {"rows", rows}});
    }
    return list.dump(2, ' ', false, json::error_handler_t::replace);
}

// Stops at the first thing it cannot accept, so one bad log or row also discards the logs parsed
// before it.
std::expected<std::vector<SavedCloudLog>, std::string> parse_pending_logs(std::string_view text) {
    const auto tree = base::json_tree::records_tree(text);
    if (!tree) return std::unexpected(tree.error());
    if (!tree->is_array()) return std::unexpected("the file is not a list of logs");
    std::vector<SavedCloudLog> logs;
    for (const json& item : *tree) {
        if (!item.is_object()) return std::unexpected("a log that is not a record");
        // A log lacking what it is written and uploaded by is refused, never taken as batch 0 or kept local.
        for (const char* field : {"account", "source_name", "jobs", "batch", "upload_log"})
            if (!item.contains(field)) return std::unexpected(fmt::format("a log without its {}", field));
        // The gets further down throw on a wrong type, so the types are settled here. source_name
        // and jobs are left to their own parsers, which report a failure themselves.
        if (!item["account"].is_string() || !item["batch"].is_number_unsigned() || !item["upload_log"].is_boolean())
            return std::unexpected("a log whose account, batch or upload cannot be read");
        SavedCloudLog saved;
        PendingCloudLog& log = saved.log;
        log.account.id = item["account"].get<std::string>();
        const auto source_name = bytes_of_json(item["source_name"]);
        if (!source_name) return std::unexpected("a log without its source's name");
        log.source_name = *source_name;
        // parse_jobs takes text, not a tree, so the nested array is dumped again; this undoes the
        // json::parse in serialize_pending_logs.
        auto jobs = parse_jobs(item["jobs"].dump());
        if (!jobs) return std::unexpected(jobs.error());
        log.jobs = std::move(*jobs);
        // An absent field and a null both mean that there is no folder. A value that is present
        // but is no path fails the file, so a damaged folder is not mistaken for none.
        if (item.contains("log_folder") && !item["log_folder"].is_null()) {
            log.log_folder = path_of_json(item["log_folder"]);
            if (!log.log_folder) return std::unexpected("a log folder that is not a path");
        }
        log.batch = item["batch"].get<std::uint64_t>();
        log.upload_log = item["upload_log"].get<bool>();
        if (item.contains("written") && item["written"].is_string()) log.written = item["written"].get<std::string>();
        if (item.contains("file_name") && !item["file_name"].is_null()) {
            log.file_name = bytes_of_json(item["file_name"]);
            if (!log.file_name) return std::unexpected("a log's file name that cannot be read");
        }
        // A versions field that is present is taken as it stands, even when the list is empty; the
        // fallback below is for an absent field only. It needs the written text, a file name and
        // the upload flag together: a log lacking one of these keeps an empty list.
        if (item.contains("versions")) {
            const json& versions = item["versions"];
            if (!versions.is_array() ||
                !std::ranges::all_of(versions, [](const json& version) { return version.is_string(); }))
                return std::unexpected("a log's versions that cannot be read");
            log.versions = versions.get<std::vector<std::string>>();
        } else if (log.written && log.file_name && log.upload_log) {
            // Saved before the versions were: the one written last is the object in the bucket.
            log.versions = {base::checksum_text(base::xxh64(*log.written))};
        }
        // A saved row does not name its account, so the log's id is handed down to it. Absent rows
        // count as none.
        for (const json& value : item.value("rows", json::array())) {
            auto row = outcome_row_of(value, log.account.id);
            if (!row) return std::unexpected(row.error());
            saved.rows.push_back(std::move(*row));
        }
        logs.push_back(std::move(saved));
    }
    return logs;
}

std::vector<SavedCloudLog> logs_to_save(const std::vector<PendingCloudLog>& pending, const UploadQueue& queue) {
    std::vector<SavedCloudLog> logs;
    for (const PendingCloudLog& log : pending) {
        SavedCloudLog saved{log, {}};
        // Rows of other accounts in the same batch must be left out: the file stores no account
        // per row, so they would be read back as belonging to this log's account.
        for (BatchRow& row : queue.batch_rows(log.batch))
            if (row.account == log.account.id) saved.rows.push_back(std::move(row));
        logs.push_back(std::move(saved));
    }
    return logs;
}

std::vector<PendingCloudLog> restore_pending_logs(const std::filesystem::path& file,
                                                  const std::vector<settings::CloudAccount>& accounts,
                                                  UploadQueue& queue) {
    if (!platform::file_info(file)) return {};
    const auto bytes = platform::read_whole_file(file);
    auto saved = bytes ? parse_pending_logs(*bytes)
                       : std::expected<std::vector<SavedCloudLog>, std::string>(
                             std::unexpect, platform::read_failure_text(bytes.error()));
    if (!saved) {
        queue.note_set_aside(set_aside_unreadable(file, "record of pending cloud transfer logs", saved.error(),
                                                  bytes ? std::optional<std::string_view>(*bytes) : std::nullopt));
        return {};
    }
    std::vector<PendingCloudLog> pending;
    for (SavedCloudLog& entry : *saved) {
        // When the account is not found, the whole entry is skipped, so its rows are not recorded
        // in the queue either.
        const auto account = std::ranges::find(accounts, entry.log.account.id, &settings::CloudAccount::id);
        if (account == accounts.end()) continue;  // the account is gone: so is its log
        entry.log.account = *account;
        // The queue's own record of an outcome is the later one.
        const std::vector<BatchRow> known = queue.batch_rows(entry.log.batch);
        for (const BatchRow& row : entry.rows)
            if (std::ranges::none_of(known, [&](const BatchRow& k) {
                    return k.account == row.account && k.key == row.key && k.path == row.path;
                }))
                queue.record_outcome(Job{.account = row.account,
                                         .path = row.path,
                                         .key = row.key,
                                         .size = row.size,
                                         .xxh64 = row.xxh64,
                                         .batch = entry.log.batch},
                                     row.outcome);
        // A job with no row that the queue does not know either lost it with a record set aside.
        queue.look_up_lost_rows(entry.log.jobs);
        // This move comes last because recording the rows and looking up the lost ones still read
        // the log's batch and jobs.
        pending.push_back(std::move(entry.log));
    }
    return pending;
}

// The full list replaces the file each time. An empty list is written as an empty array, which
// reads back as no logs.
void save_pending_logs(const std::filesystem::path& file, const std::vector<SavedCloudLog>& logs) {
    if (auto saved = platform::replace_file_durably(file, serialize_pending_logs(logs)); !saved)
        log()->warn("cannot save the pending cloud transfer logs to {}: {}", base::escaped_path(file), saved.error());
}

}  // namespace reelwarden::cloud
