#pragma once
// Cloud accounts' secret keys in the credential store, keyed by account id.
#include <expected>
#include <string>
#include <string_view>

namespace reelwarden::cloud {

inline constexpr std::string_view cloud_secret_service = "Reelwarden cloud";
inline constexpr std::string_view earlier_cloud_secret_service = "Tallyport cloud";  // read only, to move

// Stores the secret unchanged, replacing an earlier one. Error: "cannot store the key ({})".
std::expected<void, std::string> cloud_secret_store(std::string_view account_id, std::string_view secret);

// The secret; one found only under the earlier service name is moved to the current one.
// Errors: "No key saved: Edit… to enter it", "The system keyring is locked: unlock it to read the key",
// "The system keyring refused the key ({})".
std::expected<std::string, std::string> cloud_secret_load(std::string_view account_id);

}  // namespace reelwarden::cloud
