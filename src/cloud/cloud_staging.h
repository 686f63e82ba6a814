#pragma once
// The sidecars of a cloud-only ingest: the files go up straight from the source, their XMP sidecars are
// written into a staging folder first ("cloud-staging/<batch>" in the config folder), and a job is made
// for each file and each staged sidecar.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cloud/upload_job.h"
#include "plan/plan.h"
#include "settings/cloud_account.h"

namespace reelwarden::exiftool {
class ExifToolPool;
}

namespace reelwarden::cloud {

// Planned sidecar path → its staged copy.
using StagedSidecars = std::map<std::filesystem::path, std::filesystem::path>;
// Planned sidecar path → why it could not be staged.
using UnstagedSidecars = std::map<std::filesystem::path, std::string>;

// Writes the template (when given) and the shifted capture date (when the plan has one) of each primary
// file's sidecar into `staging`, at the sidecar's place below the plan's first destination. A sidecar
// several files share is written once. Never fails: problems are logged, put in `unstaged` when given,
// and the file goes up without it.
StagedSidecars stage_for_cloud(const plan::TransferPlan& plan, const std::filesystem::path& staging,
                               const std::optional<std::map<std::string, std::string>>& template_fields,
                               exiftool::ExifToolPool* pool, UnstagedSidecars* unstaged = nullptr);

// One job per primary file readable now (from the source, keyed like its planned copy below the account's
// path), and one per staged sidecar, in plan order; each kept when the bucket already has another object.
// A file whose sidecar is in `unstaged` has a note that says so.
std::vector<Job> staged_file_entries(const settings::CloudAccount& account, const plan::TransferPlan& plan,
                                     const StagedSidecars& staged, std::uint64_t batch,
                                     const UnstagedSidecars& unstaged = {});

}  // namespace reelwarden::cloud
