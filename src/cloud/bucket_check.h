#pragma once
// The Preferences window's check of a cloud account: one HEAD request on the bucket with its stored key.
#include <expected>
#include <string>

#include "settings/cloud_account.h"

namespace reelwarden::cloud {

// Reads the account's secret from the credential store, then checks the bucket. The error is one line
// for the user. Blocks its (background) thread for one request.
std::expected<void, std::string> bucket_check_job(settings::CloudAccount account);

// The same check with a secret already at hand.
std::expected<void, std::string> check_bucket(const settings::CloudAccount& account, std::string secret);

}  // namespace reelwarden::cloud
