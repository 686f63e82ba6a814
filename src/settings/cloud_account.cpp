/*
 * Converts a cloud provider to its shown text and a list index to its provider, falling back to
 * Amazon S3 in both directions for a value outside the known five.
 */
#include "settings/cloud_account.h"

namespace reelwarden::settings {

std::string_view display_name(CloudProvider provider) {
    switch (provider) {
        case CloudProvider::AmazonS3: return "Amazon S3";
        case CloudProvider::BackblazeB2: return "Backblaze B2";
        case CloudProvider::Wasabi: return "Wasabi";
        case CloudProvider::CloudflareR2: return "Cloudflare R2";
        case CloudProvider::S3Compatible: return "S3-compatible";
    }
    return "Amazon S3";
}

CloudProvider cloud_provider_at(int index) {
    // The sign is tested before the cast, as -1 would become a huge std::size_t; 4 is the last
    // valid index.
    if (index < 0 || index >= static_cast<int>(cloud_providers.size())) return CloudProvider::AmazonS3;
    return cloud_providers[static_cast<std::size_t>(index)];
}

}  // namespace reelwarden::settings
