#include "cloud/upload_attempt.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <fmt/format.h>

#include "base/escaped_name.h"
#include "base/xxh64.h"
#include "cloud/multipart.h"
#include "cloud/s3.h"
#include "platform/file_io.h"
#include "transfer/checksum.h"

namespace reelwarden::cloud {
namespace {

using Failed = std::unexpected<UploadFailure>;

std::string display(const std::filesystem::path& path) { return base::escaped_path(path); }

std::expected<void, UploadFailure> check_file(const Job& job) {
    const auto file = platform::File::open_for_reading(job.path);
    if (!file) return Failed(unreadable_file(job.path, file.error().text));
    const auto stamp = file->stamp();
    if (!stamp) return Failed(unreadable_file(job.path, stamp.error().text));
    const std::int64_t difference = mtime_ms_of(stamp->modified) - job.mtime_ms;
    if (stamp->size != job.size || difference > mtime_tolerance_ms || difference < -mtime_tolerance_ms)
        return Failed(UploadFailure::permanent(fmt::format("{} changed since the transfer", display(job.path))));
    return {};
}

std::expected<std::string, UploadFailure> hash_file(const std::filesystem::path& path) {
    std::atomic<std::uint64_t> unseen{0};  // the upload's progress counts what is sent, not this read
    const auto checksum = transfer::xxh64_file(path, unseen);
    if (!checksum) return Failed(unreadable_file(path, checksum.error().text));
    return base::checksum_text(*checksum);
}

std::expected<std::string, UploadFailure> read_small_file(const Job& job) {
    auto file = platform::File::open_for_reading(job.path);
    if (!file) return Failed(unreadable_file(job.path, file.error().text));
    std::string bytes;
    std::array<std::byte, 65536> buffer;
    for (;;) {
        const auto got = file->read(buffer);
        if (!got) return Failed(unreadable_file(job.path, got.error().text));
        if (*got == 0) return bytes;
        bytes.append(reinterpret_cast<const char*>(buffer.data()), *got);
        if (bytes.size() > largest_single_put) break;  // grew past its size: the checksum tells
    }
    return bytes;
}

AttemptResult put_whole_file(UploadQueue& queue, const S3Client& client, Job& job,
                             const std::vector<HeaderPair>& headers) {
    auto bytes = read_small_file(job);
    if (!bytes) return Failed(bytes.error());
    if (!same_checksum(base::checksum_text(base::xxh64(*bytes)), *job.xxh64))
        return Failed(file_reads_differently(job.path));
    auto answer = s3_request(client, "PUT", job.key, {}, headers, *bytes);
    if (is_final_answer(answer)) queue.record_answered(job);
    if (!answer) return Failed(classify_upload_error(answer.error()));
    queue.set_running_bytes(job.size);
    return UploadOutcome::Kind::Uploaded;
}

bool carries_checksum(const ObjectHead& head, std::string_view checksum) {
    const auto found = head.meta.find("xxh64");
    return found != head.meta.end() && same_checksum(found->second, checksum);
}

// The metadata every object gets: the file's checksum and, when known, the copy's path (encoded, as a header
// value must be ASCII), so that an object tells which copy it is.
std::vector<HeaderPair> object_metadata(const Job& job) {
    std::vector<HeaderPair> headers{{"x-amz-meta-xxh64", *job.xxh64}};
    if (!job.copy_path.empty()) headers.emplace_back("x-amz-meta-path", sigv4_uri_encode(job.copy_path, true));
    return headers;
}

// The object is the one this job's file put there in an earlier version: it records the path, and carries
// the checksum of one of those versions. Another computer's file of the same path is none of them.
bool is_earlier_version(const ObjectHead& head, const Job& job) {
    const auto path = head.meta.find("path");
    if (job.copy_path.empty() || path == head.meta.end() || path->second != sigv4_uri_encode(job.copy_path, true))
        return false;
    return std::ranges::any_of(job.replaces,
                               [&](const std::string& earlier) { return carries_checksum(head, earlier); });
}

// The object under the key is the file: its size and checksum. A failed request leaves a completed
// upload completed; an answer that shows no such object makes the next attempt send the file again.
AttemptResult check_uploaded(UploadQueue& queue, const S3Client& client, Job& job) {
    auto head = s3_head_object(client, job.key);
    if (!head) return Failed(classify_upload_error(head_refusal_reason(client, job.key, std::move(head.error()))));
    const auto not_there = [&](UploadFailure failure) -> AttemptResult {
        if (job.completed) {
            job.completed = false;
            queue.record_progress(job);
        }
        return Failed(std::move(failure));
    };
    if (!*head) return not_there(UploadFailure::transient("the uploaded object isn't listed yet"));
    if ((*head)->size != job.size)
        return not_there(
            UploadFailure::permanent(fmt::format("the uploaded object has {} bytes, not {}", (*head)->size, job.size)));
    if (!carries_checksum(**head, *job.xxh64))
        return not_there(UploadFailure::permanent("the uploaded object doesn't carry the file's checksum"));
    return UploadOutcome::Kind::Uploaded;
}

}  // namespace

bool is_this_copy(const ObjectHead& head, const Job& job) {
    if (!job.xxh64 || head.size != job.size || !carries_checksum(head, *job.xxh64)) return false;
    const auto path = head.meta.find("path");
    return path == head.meta.end() || job.copy_path.empty() || path->second == sigv4_uri_encode(job.copy_path, true);
}

AttemptResult attempt_upload(UploadQueue& queue, Job& job) {
    auto client = queue.s3_client_for_job(job.account);
    if (!client) return Failed(client.error());
    // The provider has the whole file already (it may have left the card since): only the check is left.
    if (job.completed && job.xxh64) {
        queue.set_running_bytes(job.size);
        return check_uploaded(queue, *client, job);
    }
    if (auto checked = check_file(job); !checked) return Failed(checked.error());

    if (!job.xxh64) {
        auto checksum = hash_file(job.path);
        if (!checksum) return Failed(checksum.error());
        job.xxh64 = std::move(*checksum);
        queue.record_progress(job);
    }

    // Never over another file's object: an object under the key is either this copy, an earlier version of
    // it, or a refusal. (A multipart upload under way has no object yet.)
    auto head = s3_head_object(*client, job.key);
    if (!head) return Failed(classify_upload_error(head_refusal_reason(*client, job.key, std::move(head.error()))));
    if (*head && is_this_copy(**head, job)) {
        queue.set_running_bytes(job.size);
        if (!job.sent) return UploadOutcome::Kind::AlreadyThere;  // an upload it had begun is aborted
        // Put there, or its multipart upload completed, before a quit or a crash that came before its check:
        // it is this job's upload, and a completed upload is open no more, so nothing is aborted for it.
        if (job.upload_id) {
            job.upload_id.reset();
            job.parts.clear();
            queue.record_progress(job);
        }
        return UploadOutcome::Kind::Uploaded;
    }
    if (*head && !is_earlier_version(**head, job))
        return Failed(UploadFailure::permanent("a different file is already in the bucket under this name"));

    const std::vector<HeaderPair> headers = object_metadata(job);
    if (auto state = queue.job_state(job.id)) return Failed(*state);
    if (job.size > largest_single_put) {
        if (auto sent = upload_multipart(queue, *client, job, headers); !sent) return Failed(sent.error());
    } else {
        queue.record_sent(job);
        if (auto sent = put_whole_file(queue, *client, job, headers); !sent) return sent;
    }

    return check_uploaded(queue, *client, job);
}

}  // namespace reelwarden::cloud
