#pragma once
// The uploads that start with the copy: for each cloud account that uploads from the source, the sidecars
// staged and a job per file. The Windows build has no cloud backup (cloud_uploads_without_cloud.cpp).
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cloud/upload_job.h"
#include "ingest/ingest_choice.h"
#include "plan/plan.h"
#include "transfer/transfer_request.h"

namespace reelwarden::ingest {

// One account's jobs.
struct CloudUploads {
    std::string account_id;
    std::vector<cloud::Job> jobs;
    bool operator==(const CloudUploads&) const = default;
};

// The jobs of every destination of `clouds` that uploads from the source, in their order, with the sidecars
// staged in the setup's staging folder; or the one line that says why they cannot be made.
std::expected<std::vector<CloudUploads>, std::string> uploads_from_source(
    const std::vector<transfer::CloudDestination>& clouds, std::uint64_t batch, const plan::TransferPlan& plan,
    const IngestSetup& setup, const std::optional<std::map<std::string, std::string>>& template_fields);

}  // namespace reelwarden::ingest
