#include "cloud/cloud_transfer_log.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>
#include <fmt/format.h>

#include "base/csv_field.h"
#include "base/escaped_name.h"
#include "base/logging.h"
#include "base/path_text.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "base/xxh64.h"
#include "cloud/s3.h"
#include "platform/file_info.h"
#include "cloud/object_key.h"
#include "platform/file_io.h"
#include "platform/file_ops.h"
#include "reports/log_text.h"
#include "reports/log_times.h"

namespace reelwarden::cloud {
namespace {

std::string trimmed_path(const settings::CloudAccount& account) {
    const auto first = account.path.find_first_not_of('/');
    if (first == std::string::npos) return {};
    return account.path.substr(first, account.path.find_last_not_of('/') - first + 1);
}

std::string destination_column(const settings::CloudAccount& account) {
    return account.path.empty() ? account.bucket : fmt::format("{} / {}", account.bucket, account.path);
}

std::string result_column(const cloud::BatchRow* row) {
    if (!row) return "not uploaded";
    switch (row->outcome.kind) {
        case cloud::UploadOutcome::Kind::Uploaded: return "uploaded";
        case cloud::UploadOutcome::Kind::AlreadyThere: return "already there";
        case cloud::UploadOutcome::Kind::Failed: return fmt::format("failed: {}", row->outcome.message);
        case cloud::UploadOutcome::Kind::Cancelled: return "cancelled";
    }
    return "not uploaded";
}

// The job that uploads the written log; none when the file cannot be looked at. Its object records the
// file's path, by which, with the checksum of one of its earlier versions, a later version of the log knows
// the object for its own.
std::optional<cloud::Job> log_upload_job(const PendingCloudLog& log, const std::filesystem::path& file,
                                         std::string key) {
    auto job = cloud::job_for_file(log.account.id, file, std::move(key), std::nullopt);
    if (!job) return std::nullopt;
    job->keep_existing = true;
    job->copy_path = percent_escaped_name(base::utf8_path(file));
    job->replaces = log.versions;
    return std::move(*job);
}

// The log's file: a later version replaces its own file under the name it was first written under; a new log
// takes the first free of its name (its free_name when it goes to the bucket), " (2)", " (3)" … as the local
// transfer logs do, so that two ingests of one card name settling in one tick (every camera of a make names
// its cards alike) each keep their own.
std::expected<std::filesystem::path, std::string> write_log_file(const PendingCloudLog& log, const std::string& text,
                                                                 std::time_t now) {
    if (auto created = platform::create_folders(*log.log_folder); !created)
        return std::unexpected(created.error().text);
    if (log.file_name) {
        const std::filesystem::path file = *log.log_folder / base::path_from_utf8(*log.file_name);
        if (auto replaced = platform::replace_file_durably(file, text); !replaced)
            return std::unexpected(replaced.error());
        return file;
    }
    const std::string name = log.free_name.value_or(cloud_log_file_name(now, log.source_name, log.account));
    return platform::write_new_file_under_free_name(*log.log_folder / base::path_from_utf8(name), text);
}

void write_log(PendingCloudLog& log, const std::string& text, cloud::UploadQueue& queue, std::time_t now) {
    if (!log.log_folder) return;
    const auto file = write_log_file(log, text, now);
    if (!file) {
        base::logging::get("reelwarden::ingest::trail")
            ->warn("cannot write the cloud transfer log in {}: {}", base::escaped_path(*log.log_folder), file.error());
        return;
    }
    const std::string name = base::utf8_path(file->filename());
    log.file_name = name;
    if (!log.upload_log) return;
    if (auto job = log_upload_job(log, *file, cloud_log_key(log.account, name))) queue.enqueue({std::move(*job)});
    log.versions.push_back(base::checksum_text(base::xxh64(text)));
}

// A new log for the bucket whose name has not been looked up there yet.
bool needs_free_name(const PendingCloudLog& log) {
    return log.log_folder && log.upload_log && !log.file_name && !log.free_name;
}

}  // namespace

std::string cloud_account_display_name(const settings::CloudAccount& account) {
    const std::string_view label = base::text::trim(account.label);
    if (!label.empty()) return std::string(label);
    return destination_column(account);
}

std::string cloud_key_prefix(const settings::CloudAccount& account) {
    const std::string path = trimmed_path(account);
    return path.empty() ? path : path + "/";
}

std::string cloud_log_file_name(std::time_t written, const std::string& source_name,
                                const settings::CloudAccount& account) {
    return fmt::format("{} {} to {}.csv", reports::log_name_stamp(std::chrono::system_clock::from_time_t(written)),
                       reports::sanitize_name_part(source_name),
                       reports::sanitize_name_part(cloud_account_display_name(account)));
}

namespace {

// The whole CSV: a header line, then one line per job, each matched with its outcome in `rows`.
std::string cloud_log_text(const PendingCloudLog& log, const std::vector<cloud::BatchRow>& rows) {
    using base::csv_field;
    const std::string prefix = cloud_key_prefix(log.account);
    std::string text = "destination,path,size,modified,xxh64,result,source\n";
    for (const cloud::Job& job : log.jobs) {
        const auto match = std::find_if(rows.begin(), rows.end(), [&](const cloud::BatchRow& row) {
            return row.account == job.account && row.key == job.key && row.path == job.path;
        });
        const cloud::BatchRow* row = match == rows.end() ? nullptr : &*match;
        const std::string_view key = job.key;
        const std::string path(!prefix.empty() && key.starts_with(prefix) ? key.substr(prefix.size()) : key);
        const std::string checksum = row && row->xxh64 ? *row->xxh64 : job.xxh64.value_or("");
        const std::chrono::system_clock::time_point modified{
            std::chrono::milliseconds(std::max<std::int64_t>(job.mtime_ms, 0))};
        text += fmt::format(
            "{},{},{},{},{},{},{}\n", csv_field(destination_column(log.account)), csv_field(path), job.size,
            csv_field(reports::log_date_time_text(platform::local_date_time_at(modified))), csv_field(checksum),
            csv_field(job.note.empty() ? result_column(row) : fmt::format("{} ({})", result_column(row), job.note)),
            csv_field(base::record_path(job.path)));
    }
    return text;
}

}  // namespace

std::string cloud_log_key(const settings::CloudAccount& account, const std::string& file_name) {
    return fmt::format("{}Transfer logs/{}", cloud_key_prefix(account), file_name);
}

LogTick write_cloud_transfer_logs(std::vector<PendingCloudLog>& pending, cloud::UploadQueue& queue, std::time_t now) {
    LogTick tick;
    std::vector<PendingCloudLog> finished;
    std::vector<PendingCloudLog> waiting;
    for (PendingCloudLog& log : std::exchange(pending, {})) {
        const cloud::BatchSummary summary = queue.batch_summary(log.batch, log.account.id);
        if (summary.pending != 0 || summary.held) {
            waiting.push_back(std::move(log));
            continue;
        }
        // Settled: written when it is new or says something else than last time (a retry has settled).
        std::string text = cloud_log_text(log, queue.batch_rows(log.batch));
        if (log.written != text && needs_free_name(log)) {
            tick.to_name.push_back(
                {log.batch, log.account, *log.log_folder, cloud_log_file_name(now, log.source_name, log.account)});
            waiting.push_back(std::move(log));
            continue;
        }
        if (log.written != text) {
            write_log(log, text, queue, now);
            log.written = std::move(text);
        }
        // Failed jobs still queued may be retried, and a cancelled upload the provider kept open may still
        // complete: the log then follows.
        (summary.files.empty() && summary.may_change == 0 ? finished : waiting).push_back(std::move(log));
    }
    pending = std::move(waiting);
    for (const PendingCloudLog& log : finished) {
        const bool still_pending = std::any_of(pending.begin(), pending.end(),
                                               [&](const PendingCloudLog& other) { return other.batch == log.batch; });
        if (!still_pending && std::ranges::find(tick.cleanable, log.batch) == tick.cleanable.end())
            tick.cleanable.push_back(log.batch);
    }
    return tick;
}

namespace {

// Trips its token once the limit has passed, unless it is destroyed before.
class Deadline {
public:
    explicit Deadline(std::chrono::seconds limit)
        : timer_([this, limit](std::stop_token done) {
              std::mutex lock;
              std::condition_variable_any woken;
              std::unique_lock held(lock);
              if (!woken.wait_for(held, done, limit, [] { return false; }) && !done.stop_requested())
                  passed_.request_stop();
          }) {}
    std::stop_token token() const { return passed_.get_token(); }

private:
    std::stop_source passed_;
    std::jthread timer_;  // last: it ends before passed_ goes
};

// The bucket holds an object under the log's key; none when it cannot be asked.
std::optional<bool> held_in_bucket(const S3Client& client, const LogToName& log, const std::string& name) {
    const auto head = s3_head_object(client, cloud_log_key(log.account, name));
    if (!head) {
        base::logging::get("reelwarden::ingest::trail")
            ->info("cannot ask the bucket whether it holds a log named {}: {}", name, http_error_text(head.error()));
        return std::nullopt;
    }
    return head->has_value();
}

}  // namespace

std::vector<std::string> free_log_names(cloud::UploadQueue& queue, const std::vector<LogToName>& logs) {
    const Deadline deadline(log_name_look_up_limit);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < logs.size(); ++i) {
        const LogToName& log = logs[i];
        std::optional<S3Client> client;
        if (log.account.connected)
            if (auto made = queue.s3_client_for_job(log.account.id)) {
                client = std::move(*made);
                client->agent = std::make_shared<HttpAgent>(deadline.token());
            }
        const auto taken_before = [&](const std::string& name) {
            for (std::size_t j = 0; j < i; ++j)
                if (names[j] == name && base::paths_equal(logs[j].folder, log.folder)) return true;
            return false;
        };
        for (int n = 1;; ++n) {
            const std::string name = base::utf8_path(platform::numbered_name(base::path_from_utf8(log.name), n));
            if (taken_before(name) || platform::file_info(log.folder / base::path_from_utf8(name))) continue;
            const std::optional<bool> held = client ? held_in_bucket(*client, log, name) : std::nullopt;
            if (held == true) continue;
            if (!held) client.reset();  // the rest is not asked either: the upload tells
            names.push_back(name);
            break;
        }
    }
    return names;
}

void naming_done(std::vector<PendingCloudLog>& pending, const std::vector<LogToName>& named,
                 const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < named.size() && i < names.size(); ++i)
        for (PendingCloudLog& log : pending)
            if (log.batch == named[i].batch && log.account.id == named[i].account.id && !log.file_name)
                log.free_name = names[i];
}

}  // namespace reelwarden::cloud
