#include "cloud/bucket_check.h"

#include "cloud/s3.h"
#include "cloud/secrets.h"

namespace reelwarden::cloud {

std::expected<void, std::string> check_bucket(const settings::CloudAccount& account, std::string secret) {
    const S3Client client = S3Client::create(account, std::move(secret));
    auto answer = s3_request(client, "HEAD", "", {}, {}, {});
    if (answer) return {};
    S3Error error = std::move(answer.error());
    // A HEAD's answer has no body: a message here already says why (the computer's clock is off).
    if (!error.message.empty()) return std::unexpected(http_error_text(error));
    if (error.status == 301 || error.status == 400)
        error.message = "the bucket is in another region: check the address";
    else if (error.status == 403)
        error.message = "the keys don't give access to this bucket";
    else if (error.status == 404)
        error.message = "no such bucket at this address";
    return std::unexpected(http_error_text(error));
}

std::expected<void, std::string> bucket_check_job(settings::CloudAccount account) {
    auto secret = cloud_secret_load(account.id);
    if (!secret) return std::unexpected(std::move(secret.error()));
    return check_bucket(account, std::move(*secret));
}

}  // namespace reelwarden::cloud
