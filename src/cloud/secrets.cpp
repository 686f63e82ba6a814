/*
 * Keeps secrets under one service name and reads them with a fallback to an earlier one. A load
 * that finds the secret only under the earlier name writes it under the current one, so that the
 * next load succeeds at its first read.
 */
#include "cloud/secrets.h"

#include <fmt/format.h>

#include "platform/credentials.h"

namespace reelwarden::cloud {
namespace {

std::unexpected<std::string> refused(const platform::CredentialError& error) {
    if (error.locked)
        return std::unexpected(
            fmt::format("The {} is locked: unlock it to read the key", platform::credential_store_name));
    return std::unexpected(fmt::format("The {} refused the key ({})", platform::credential_store_name, error.message));
}

}  // namespace

std::expected<void, std::string> cloud_secret_store(std::string_view account_id, std::string_view secret) {
    auto written = platform::write_credential(cloud_secret_service, account_id, secret);
    if (!written) return std::unexpected(fmt::format("cannot store the key ({})", written.error()));
    return {};
}

std::expected<std::string, std::string> cloud_secret_load(std::string_view account_id) {
    auto current = platform::read_credential(cloud_secret_service, account_id);
    if (current) return std::move(*current);
    // Only a missing entry leads on to the earlier name. A locked store or another failure ends
    // here, as a newer secret may exist that the old one must not replace.
    if (!current.error().no_entry) return refused(current.error());

    auto earlier = platform::read_credential(earlier_cloud_secret_service, account_id);
    if (!earlier) {
        if (earlier.error().no_entry) return std::unexpected(std::string("No key saved: Edit… to enter it"));
        return refused(earlier.error());
    }
    // The old entry goes only once the secret is safe under the current name.
    if (cloud_secret_store(account_id, *earlier))
        (void)platform::delete_credential(earlier_cloud_secret_service, account_id);
    // A failed move doesn't fail the load: the old entry is then still there, and the next load
    // tries again.
    return std::move(*earlier);
}

}  // namespace reelwarden::cloud
