#include "cloud/upload_attempt.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fmt/format.h>
#include <memory>
#include <xxhash.h>

#include "base/escaped_name.h"
#include "base/file_time.h"
#include "base/xxh64.h"
#include "cloud/multipart.h"
#include "cloud/s3.h"
#include "platform/file_ops.h"

namespace reelwarden::cloud {
namespace {

using Failed = std::unexpected<UploadFailure>;

constexpr std::size_t hash_buffer_size = 4 * 1024 * 1024;

std::string display(const std::filesystem::path& path) { return base::escaped_path(path); }

UploadFailure unreadable(const std::filesystem::path& path, int error) {
    return UploadFailure::permanent(
        fmt::format("{} can't be read ({})", display(path), platform::os_error_text(error)));
}

class OpenFile {
public:
    explicit OpenFile(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Milliseconds since 1970 of a last-write time, by the file-time rule; earlier times count as 0.
std::int64_t mtime_ms_of(const struct stat& info) {
    const base::FileTime time = base::file_time_from_timespec(info.st_mtim);
    if (time < base::file_time_unix_epoch) return 0;
    const base::FileTime since = time - base::file_time_unix_epoch;
    return static_cast<std::int64_t>(since / base::file_time_units_per_second * 1000 +
                                     since % base::file_time_units_per_second / 10'000);
}

std::expected<void, UploadFailure> check_file(const Job& job) {
    OpenFile file(job.path);
    struct stat info {};
    if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0) return Failed(unreadable(job.path, errno));
    const std::int64_t difference = mtime_ms_of(info) - job.mtime_ms;
    if (static_cast<std::uint64_t>(info.st_size) != job.size || difference > mtime_tolerance_ms ||
        difference < -mtime_tolerance_ms)
        return Failed(UploadFailure::permanent(fmt::format("{} changed since the transfer", display(job.path))));
    return {};
}

std::expected<std::string, UploadFailure> hash_file(const std::filesystem::path& path) {
    OpenFile file(path);
    if (file.fd() < 0) return Failed(unreadable(path, errno));
    const auto buffer = std::make_unique<char[]>(hash_buffer_size);
    XXH64_state_t* digest = XXH64_createState();
    XXH64_reset(digest, 0);
    for (;;) {
        const ssize_t got = ::read(file.fd(), buffer.get(), hash_buffer_size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            XXH64_freeState(digest);
            return Failed(unreadable(path, error));
        }
        if (got == 0) break;
        XXH64_update(digest, buffer.get(), static_cast<std::size_t>(got));
    }
    const std::string checksum = base::checksum_text(XXH64_digest(digest));
    XXH64_freeState(digest);
    return checksum;
}

std::expected<std::string, UploadFailure> read_small_file(const Job& job) {
    OpenFile file(job.path);
    if (file.fd() < 0) return Failed(unreadable(job.path, errno));
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Failed(unreadable(job.path, errno));
        if (got == 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > largest_single_put) break;  // grew past its size: the checksum tells
    }
    return bytes;
}

AttemptResult put_whole_file(UploadQueue& queue, const S3Client& client, const Job& job,
                             const std::vector<HeaderPair>& headers) {
    auto bytes = read_small_file(job);
    if (!bytes) return Failed(bytes.error());
    if (!same_checksum(base::checksum_text(XXH64(bytes->data(), bytes->size(), 0)), *job.xxh64))
        return Failed(UploadFailure::permanent(
            fmt::format("{} reads differently from the transfer's checksum", display(job.path))));
    auto answer = s3_request(client, "PUT", job.key, {}, headers, *bytes);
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

// The object is this copy: the same bytes, and recorded for this copy's path when both know one (objects
// of earlier uploads carry no path).
bool is_this_copy(const ObjectHead& head, const Job& job) {
    if (head.size != job.size || !carries_checksum(head, *job.xxh64)) return false;
    const auto path = head.meta.find("path");
    return path == head.meta.end() || job.copy_path.empty() || path->second == sigv4_uri_encode(job.copy_path, true);
}

// The object under the key is the file: its size and checksum. A failed request leaves a completed
// upload completed; an answer that shows no such object makes the next attempt send the file again.
AttemptResult check_uploaded(UploadQueue& queue, const S3Client& client, Job& job) {
    auto head = s3_head_object(client, job.key);
    if (!head) return Failed(classify_upload_error(head.error()));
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

    // Never over another file's object: an object under the key is either this copy or a refusal. (A
    // multipart upload under way has no object yet.)
    auto head = s3_head_object(*client, job.key);
    if (!head) return Failed(classify_upload_error(head.error()));
    if (*head) {
        if (!is_this_copy(**head, job))
            return Failed(UploadFailure::permanent("a different file is already in the bucket under this name"));
        queue.set_running_bytes(job.size);
        return UploadOutcome::Kind::AlreadyThere;
    }

    const std::vector<HeaderPair> headers = object_metadata(job);
    if (auto state = queue.job_state(job.id)) return Failed(*state);

    if (job.size > largest_single_put) {
        if (auto sent = upload_multipart(queue, *client, job, headers); !sent) return Failed(sent.error());
    } else if (auto sent = put_whole_file(queue, *client, job, headers); !sent) {
        return sent;
    }

    return check_uploaded(queue, *client, job);
}

}  // namespace reelwarden::cloud
