#pragma once
// A file above 16 MiB sent as an S3 multipart upload: resumed or created, read once in order by the
// calling thread, parts sent by four workers, every stored part recorded so a later run resumes.
#include <cstdint>
#include <expected>

#include "cloud/s3_client.h"
#include "cloud/sigv4.h"
#include "cloud/upload_failure.h"
#include "cloud/upload_job.h"

namespace reelwarden::cloud {

class UploadQueue;

inline constexpr std::uint64_t smallest_part_size = 8 * 1024 * 1024;
inline constexpr std::uint64_t most_parts = 9000;
inline constexpr unsigned part_workers = 4;
inline constexpr std::size_t handed_parts = 4;  // parts waiting between the reader and the workers

// Part size of a new upload: at least 8 MiB and at most 9,000 parts.
std::uint64_t new_part_size(std::uint64_t size);

// Runs one upload of `job` (its resume state is updated in place); `create_headers` (the object's metadata)
// go with the create request only. Returns when every worker has ended.
std::expected<void, UploadFailure> upload_multipart(UploadQueue& queue, const S3Client& client, Job& job,
                                                    const std::vector<HeaderPair>& create_headers);

}  // namespace reelwarden::cloud
