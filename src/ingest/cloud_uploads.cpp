/*
 * Builds upload jobs for the cloud accounts that upload from the source. The sidecars are staged
 * once for the batch, and that one result then feeds the job list of each such account.
 */
#include "ingest/cloud_uploads.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "cloud/cloud_staging.h"

namespace reelwarden::ingest {

std::expected<std::vector<CloudUploads>, std::string> uploads_from_source(
    const std::vector<transfer::CloudDestination>& clouds, std::uint64_t batch, const plan::TransferPlan& plan,
    const IngestSetup& setup, const std::optional<std::map<std::string, std::string>>& template_fields) {
    std::vector<CloudUploads> uploads;
    // Returning here, before staging, means an ingest with no such account stages no sidecars.
    if (std::ranges::none_of(clouds, &transfer::CloudDestination::from_source)) return uploads;
    cloud::StagedSidecars staged;
    cloud::UnstagedSidecars unstaged;
    // With sidecars off or no staging root, both collections stay empty and the jobs are still
    // made.
    if (setup.staging_root && setup.cloud_sidecars)
        staged = cloud::stage_for_cloud(plan, *setup.staging_root / std::to_string(batch), template_fields,
                                        setup.pool.get(), &unstaged);
    for (const auto& destination : clouds) {
        if (!destination.from_source) continue;
        const auto account = std::ranges::find(setup.accounts, destination.account_id, &settings::CloudAccount::id);
        // One missing account fails the whole call, and jobs already gathered for earlier accounts
        // are dropped.
        if (account == setup.accounts.end())
            return std::unexpected(fmt::format("The cloud account {} is gone.", destination.label));
        uploads.push_back(
            {destination.account_id, cloud::staged_file_entries(*account, plan, staged, batch, unstaged)});
    }
    return uploads;
}

}  // namespace reelwarden::ingest
