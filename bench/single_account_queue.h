/*
 * Makes an account record from plain strings and wraps it in an upload queue, with no settings
 * store involved. The record from single_s3_account is what single_account_queue takes, and the
 * secret travels beside it, never inside it.
 */
#pragma once
// An upload queue for one S3-compatible bucket whose secret is given directly, as the drivers take it.
#include <memory>
#include <string>
#include <vector>

#include "cloud/upload_queue.h"
#include "settings/settings.h"

namespace reelwarden {

inline settings::CloudAccount single_s3_account(std::string id, std::string endpoint, std::string bucket,
                                                std::string key_id) {
    settings::CloudAccount account;
    account.id = std::move(id);
    account.provider = settings::CloudProvider::S3Compatible;
    account.endpoint = std::move(endpoint);
    account.bucket = std::move(bucket);
    account.key_id = std::move(key_id);
    // Set without contacting the endpoint.
    account.connected = true;
    return account;
}

inline std::shared_ptr<cloud::UploadQueue> single_account_queue(const settings::CloudAccount& account,
                                                                std::string secret) {
    // The secret lookup ignores its argument, which suffices for a single account, and owns its
    // secret.
    return std::make_shared<cloud::UploadQueue>(
        std::nullopt, std::vector{account},
        [secret = std::move(secret)](const std::string&) -> std::expected<std::string, std::string> { return secret; },
        cloud::RestoredQueue{});
}

}  // namespace reelwarden
