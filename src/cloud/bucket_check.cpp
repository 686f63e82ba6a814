/*
 * Loads an account's stored secret, then sends one HEAD request whose outcome alone is the
 * verdict; without a secret no request is made.
 */
#include "cloud/bucket_check.h"

#include "cloud/s3.h"
#include "cloud/secrets.h"

namespace reelwarden::cloud {

std::expected<void, std::string> check_bucket(const settings::CloudAccount& account, std::string secret) {
    const S3Client client = S3Client::create(account, std::move(secret));
    // The empty key leaves the bucket itself as the target; a HEAD answer has no body to explain a
    // refusal.
    auto answer = s3_request(client, "HEAD", "", {}, {}, {});
    if (answer) return {};
    return std::unexpected(http_error_text(with_status_reason(std::move(answer.error()))));
}

std::expected<void, std::string> bucket_check_job(settings::CloudAccount account) {
    auto secret = cloud_secret_load(account.id);
    if (!secret) return std::unexpected(std::move(secret.error()));
    return check_bucket(account, std::move(*secret));
}

}  // namespace reelwarden::cloud
