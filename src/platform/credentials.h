#pragma once
// The operating system's credential store: one secret per (service name, user name).
#include <expected>
#include <string>
#include <string_view>

namespace reelwarden::platform {

// What people call the store on this system ("system keyring", "Windows Credential Manager").
extern const std::string_view credential_store_name;

struct CredentialError {
    bool no_entry = false;  // the store answered that it holds no such entry
    bool locked = false;    // the entry is there, but the store stays locked (an unlock was dismissed)
    std::string message;    // the store's own description otherwise
    bool operator==(const CredentialError&) const = default;
};

// With no store running these fail with its error; nothing ever falls back to a file.
std::expected<std::string, CredentialError> read_credential(std::string_view service, std::string_view user);
std::expected<void, std::string> write_credential(std::string_view service, std::string_view user,
                                                  std::string_view secret);  // replaces an existing one
std::expected<void, std::string> delete_credential(std::string_view service, std::string_view user);

}  // namespace reelwarden::platform
