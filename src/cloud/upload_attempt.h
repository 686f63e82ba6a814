#pragma once
// One attempt at one queued job: check the file, know its checksum, look at the bucket first when asked,
// upload in one PUT or in parts, verify with HEAD.
#include "cloud/s3.h"
#include "cloud/upload_queue.h"

namespace reelwarden::cloud {

inline constexpr std::uint64_t largest_single_put = 16 * 1024 * 1024;
inline constexpr std::int64_t mtime_tolerance_ms = 2000;

// The object is this copy: the same size and checksum, and recorded for this copy's path when both know one
// (objects of earlier uploads carry no path).
bool is_this_copy(const ObjectHead& head, const Job& job);

// `job` is the upload thread's copy; its checksum and resume state are updated in place.
AttemptResult attempt_upload(UploadQueue& queue, Job& job);

}  // namespace reelwarden::cloud
