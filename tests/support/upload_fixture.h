/*
 * Generates repeatable file contents, describes a file on disk as an upload job, and builds a
 * queue with one account to take such jobs. job_for and test_account both use the id "acc", which
 * ties job to account; change them together.
 */
#pragma once
// Files, jobs and queues for the upload tests.
#include <sys/stat.h>

#include <xxhash.h>

#include "base/xxh64.h"
#include "cloud/upload_queue.h"
#include "support/test_support.h"

namespace reelwarden::testing {

// Bytes that differ from file to file and position to position.
inline std::string varied_bytes(std::size_t size, std::uint64_t seed) {
    std::string bytes(size, '\0');
    // The added 1 gives seed 0 a state of 1; a state of zero would stay zero through the shifts
    // below.
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    for (std::size_t i = 0; i < size; i += 8) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Each state yields eight bytes, lowest first. With size 10 the second round starts at 8
        // and writes only bytes 8 and 9.
        for (std::size_t b = 0; b < 8 && i + b < size; ++b) bytes[i + b] = static_cast<char>(state >> (8 * b));
    }
    return bytes;
}

inline std::string checksum_of(std::string_view bytes) {
    return base::checksum_text(XXH64(bytes.data(), bytes.size(), 0));
}

inline std::int64_t mtime_ms_of(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    // Fractions of a millisecond are cut off: 5 s and 1,999,999 ns give 5001.
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1'000'000;
}

inline cloud::Job job_for(const std::filesystem::path& path, std::string key, bool with_checksum = true) {
    cloud::Job job;
    job.account = "acc";
    job.path = path;
    job.key = std::move(key);
    job.size = std::filesystem::file_size(path);
    job.mtime_ms = mtime_ms_of(path);
    // Size, time and checksum come from the file as it is now, so write it before making the job;
    // a later change leaves the job describing the old content.
    if (with_checksum) job.xxh64 = checksum_of(read_file(path));
    return job;
}

inline settings::CloudAccount test_account(const std::string& endpoint, std::string key_id = "AKIDTEST") {
    settings::CloudAccount account;
    account.id = "acc";
    account.provider = settings::CloudProvider::S3Compatible;
    account.endpoint = endpoint;
    account.bucket = "bkt";
    account.key_id = std::move(key_id);
    account.connected = true;
    return account;
}

inline std::shared_ptr<cloud::UploadQueue> test_queue(const settings::CloudAccount& account,
                                                      std::optional<std::filesystem::path> file,
                                                      std::string secret = "secret",
                                                      cloud::RestoredQueue restored = {}) {
    // The callback ignores its argument and returns the same secret each time.
    return std::make_shared<cloud::UploadQueue>(
        std::move(file), std::vector{account},
        [secret](const std::string&) -> std::expected<std::string, std::string> { return secret; },
        std::move(restored));
}

}  // namespace reelwarden::testing
