/*
 * Keeps secrets in the desktop's secret service through libsecret's blocking calls, finding each
 * entry by its service and user strings. Reading, storing and deleting pass the same schema and
 * attribute pair, so what one writes the others find. Their errors go through take_message, which
 * turns a GError into text and frees it. A read that yields neither a secret nor an error is
 * checked again with has_locked_entry, to tell a locked entry from an absent one.
 */
#include "platform/credentials.h"

#include <fmt/format.h>
#include <libsecret/secret.h>

namespace reelwarden::platform {

const std::string_view credential_store_name = "system keyring";

namespace {

// Matched by attributes alone, so `secret-tool lookup service S user U` finds the same entries.
const SecretSchema credential_schema = {"org.reelwarden.Credential",
                                        SECRET_SCHEMA_DONT_MATCH_NAME,
                                        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};

// Takes ownership of the error, so a caller must not use it afterwards. Null is accepted and gives
// "unknown error", which covers a store that fails without setting an error.
std::string take_message(GError* error) {
    std::string message = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}

// Whether the store holds the entry in a locked collection; locked items are listed, their secrets not.
bool has_locked_entry(const std::string& service, const std::string& user) {
    GHashTable* attributes = secret_attributes_build(&credential_schema, "service", service.c_str(), "user",
                                                     user.c_str(), nullptr);
    GError* error = nullptr;
    // SECRET_SEARCH_ALL asks for every match, not just the first. Neither the unlock nor the
    // load-secrets flag is passed, so the search does not ask for the collection to be unlocked
    // again. A failed search leaves the list null: the answer is then false, and read_credential
    // reports no entry.
    GList* items = secret_service_search_sync(nullptr, &credential_schema, attributes, SECRET_SEARCH_ALL, nullptr,
                                              &error);
    g_hash_table_unref(attributes);
    if (error) g_error_free(error);
    bool locked = false;
    for (GList* item = items; item; item = item->next)
        locked = locked || secret_item_get_locked(SECRET_ITEM(item->data));
    // The caller owns both the list and a reference to each item, so both are released here.
    g_list_free_full(items, g_object_unref);
    return locked;
}

}  // namespace

std::expected<std::string, CredentialError> read_credential(std::string_view service, std::string_view user) {
    // libsecret takes null-terminated strings, which a string_view does not promise.
    const std::string service_text(service), user_text(user);
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(&credential_schema, nullptr, &error, "service", service_text.c_str(),
                                                "user", user_text.c_str(), nullptr);
    if (error) return std::unexpected(CredentialError{.message = take_message(error)});
    // libsecret answers a dismissed unlock with nothing and no error, as if there were no entry.
    if (!secret && has_locked_entry(service_text, user_text))
        return std::unexpected(CredentialError{.locked = true, .message = "locked"});
    if (!secret) return std::unexpected(CredentialError{.no_entry = true, .message = "no such entry"});
    std::string value(secret);
    secret_password_free(secret);  // wipes the store's copy
    return value;
}

std::expected<void, std::string> write_credential(std::string_view service, std::string_view user,
                                                  std::string_view secret) {
    const std::string service_text(service), user_text(user), secret_text(secret);
    const std::string label = fmt::format("{}: {}", service, user);
    GError* error = nullptr;
    const gboolean stored = secret_password_store_sync(&credential_schema, SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                       secret_text.c_str(), nullptr, &error, "service",
                                                       service_text.c_str(), "user", user_text.c_str(), nullptr);
    if (error || !stored) return std::unexpected(take_message(error));
    return {};
}

std::expected<void, std::string> delete_credential(std::string_view service, std::string_view user) {
    const std::string service_text(service), user_text(user);
    GError* error = nullptr;
    // The returned flag is ignored: it is false when nothing matched, so deleting an absent entry
    // succeeds and only a set error fails.
    secret_password_clear_sync(&credential_schema, nullptr, &error, "service", service_text.c_str(), "user",
                               user_text.c_str(), nullptr);
    if (error) return std::unexpected(take_message(error));
    return {};
}

}  // namespace reelwarden::platform
