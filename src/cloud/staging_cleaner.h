#pragma once
// Removes the staged sidecars no queued upload needs any more.
#include <cstdint>
#include <filesystem>
#include <set>

#include "cloud/upload_queue.h"

namespace reelwarden::cloud {

// Deletes everything below `folder` but the paths in `keep` (exact path text) and the folders that hold
// them; real folders are entered, links are deleted like files. True when nothing is left. Failures are
// ignored and count as something left.
bool prune_dir(const std::filesystem::path& folder, const std::set<std::filesystem::path>& keep);

// Cleans the "cloud-staging" folder: what a queued job names stays, and so does the batch folder of every
// ingest still being prepared (its jobs are not queued yet). The folder itself goes once empty. Nothing
// happens when it is missing or not a real folder.
void clean_cloud_staging(const std::filesystem::path& staging_root, const UploadQueue& queue,
                         const std::set<std::uint64_t>& batches_in_preparation);

}  // namespace reelwarden::cloud
