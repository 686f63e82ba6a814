#include "ingest/cloud_uploads.h"

// The Windows build has no cloud backup (no libcurl): an account that uploads from the source is refused.
namespace reelwarden::ingest {

std::expected<std::vector<CloudUploads>, std::string> uploads_from_source(
    const std::vector<transfer::CloudDestination>& clouds, std::uint64_t, const plan::TransferPlan&, const IngestSetup&,
    const std::optional<std::map<std::string, std::string>>&) {
    for (const auto& destination : clouds)
        if (destination.from_source)
            return std::unexpected("Cloud backup is not part of this build: " + destination.label + " cannot be used.");
    return std::vector<CloudUploads>{};
}

}  // namespace reelwarden::ingest
