#include "platform/credentials.h"

#include <fmt/format.h>
#include <libsecret/secret.h>

namespace reelwarden::platform {
namespace {

// Matched by attributes alone, so `secret-tool lookup service S user U` finds the same entries.
const SecretSchema credential_schema = {
    "org.reelwarden.Credential",
    SECRET_SCHEMA_DONT_MATCH_NAME,
    {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"user", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
    0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

std::string take_message(GError* error) {
    std::string message = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}

}  // namespace

std::expected<std::string, CredentialError> read_credential(std::string_view service, std::string_view user) {
    const std::string service_text(service), user_text(user);
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(&credential_schema, nullptr, &error, "service", service_text.c_str(),
                                                "user", user_text.c_str(), nullptr);
    if (error) return std::unexpected(CredentialError{false, take_message(error)});
    if (!secret) return std::unexpected(CredentialError{true, "no such entry"});
    std::string value(secret);
    secret_password_free(secret);  // wipes the store's copy
    return value;
}

std::expected<void, std::string> write_credential(std::string_view service, std::string_view user,
                                                  std::string_view secret) {
    const std::string service_text(service), user_text(user), secret_text(secret);
    const std::string label = fmt::format("{}: {}", service, user);
    GError* error = nullptr;
    const gboolean stored =
        secret_password_store_sync(&credential_schema, SECRET_COLLECTION_DEFAULT, label.c_str(), secret_text.c_str(),
                                   nullptr, &error, "service", service_text.c_str(), "user", user_text.c_str(), nullptr);
    if (error || !stored) return std::unexpected(take_message(error));
    return {};
}

std::expected<void, std::string> delete_credential(std::string_view service, std::string_view user) {
    const std::string service_text(service), user_text(user);
    GError* error = nullptr;
    secret_password_clear_sync(&credential_schema, nullptr, &error, "service", service_text.c_str(), "user",
                               user_text.c_str(), nullptr);
    if (error) return std::unexpected(take_message(error));
    return {};
}

}  // namespace reelwarden::platform
