#pragma once
// Cloud accounts as the settings hold them: provider, endpoint and bucket; their secrets are kept elsewhere.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace reelwarden::settings {

enum class CloudProvider : std::uint8_t { AmazonS3, BackblazeB2, Wasabi, CloudflareR2, S3Compatible };

// The providers in the order of the provider list; an entry's index is its variant's number.
inline constexpr std::array<CloudProvider, 5> cloud_providers = {CloudProvider::AmazonS3, CloudProvider::BackblazeB2,
                                                                 CloudProvider::Wasabi, CloudProvider::CloudflareR2,
                                                                 CloudProvider::S3Compatible};

// "Amazon S3", "Backblaze B2", "Wasabi", "Cloudflare R2", "S3-compatible".
std::string_view display_name(CloudProvider provider);

// The provider at a list index; an index outside the list gives AmazonS3.
CloudProvider cloud_provider_at(int index);

// One S3 bucket to back ingested files up to. The secret key is never here: it lives in the
// credential store under the account's id.
struct CloudAccount {
    std::string id;
    CloudProvider provider = CloudProvider::AmazonS3;
    std::string label;
    std::string endpoint;  // the full https address of the S3 endpoint
    std::string bucket;
    std::string path;    // optional path inside the bucket
    std::string key_id;  // id of the access key
    bool connected = false;
    bool operator==(const CloudAccount&) const = default;
};

}  // namespace reelwarden::settings
