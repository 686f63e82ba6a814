#pragma once
// The rules of the Cloud page: what each provider's fields are called, how an edited account is
// checked and stored, what its row says, and which bucket-check results still count.
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/cloud_account.h"

namespace reelwarden::preferences_window {

struct ProviderTexts {
    std::string key_id_label;        // "Access key ID"
    std::string secret_label;        // "Secret access key"
    std::string secret_field_label;  // "Secret access key", "Secret application key"
    std::string secret_noun;         // "application key"
    std::string default_endpoint;    // what a new account's address starts as
    bool operator==(const ProviderTexts&) const = default;
};
ProviderTexts provider_texts(settings::CloudProvider provider);

// The account editor's texts as typed.
struct AccountEditorFields {
    std::string label;
    std::string endpoint;
    std::string bucket;
    std::string path;
    std::string key_id;
};

inline constexpr std::string_view bad_address_message =
    "The address must be a full https:// address of the provider's S3 endpoint.";
inline constexpr std::string_view connecting_status = "Connecting…";  // while the account's bucket check runs
inline constexpr std::string_view empty_bucket_message = "The bucket and the key id can't be empty.";

// The address as the user meant it: a scheme typed after the one the field proposed replaces it, so that
// "https://http://127.0.0.1:9000" is "http://127.0.0.1:9000".
std::string address_as_typed(std::string_view address);

// The account the editor describes, trimmed (the address without trailing "/", the path without "/" at
// either end) and not connected; or the editor's error line.
std::expected<settings::CloudAccount, std::string> account_from_editor(const AccountEditorFields& fields,
                                                                       std::string id,
                                                                       settings::CloudProvider provider);

// A saved account stays connected only when nothing but its label changed and no key was typed.
bool keeps_connection(const std::optional<settings::CloudAccount>& stored, const settings::CloudAccount& saved,
                      bool key_typed);

// "acct-" and the time in lower-case hexadecimal; a later time when that id is taken.
std::string new_account_id(std::uint64_t unix_nanos, const std::vector<settings::CloudAccount>& existing);

// Accounts read from an import stay connected only when the same account was connected before.
void keep_known_connections(std::vector<settings::CloudAccount>& imported,
                            const std::vector<settings::CloudAccount>& before);

// The last bucket check of an account in this run.
struct AccountCheck {
    enum class State { Checking, Ok, Failed };
    State state = State::Checking;
    std::string message;             // Failed only
    settings::CloudAccount checked;  // the account as the check was started
    std::uint64_t generation = 0;
    bool operator==(const AccountCheck&) const = default;
};

struct AccountStatus {
    enum class State : std::uint8_t { NotConnected, Connected, CheckFailed };  // connecting counts as not connected
    std::string text;
    State state = State::NotConnected;
    bool operator==(const AccountStatus&) const = default;
};
AccountStatus account_status(const settings::CloudAccount& account, const AccountCheck* check);

// The checks of this run, by account id. Saving, disconnecting or removing an account forgets its check,
// so a result that arrives afterwards no longer counts.
class AccountChecks {
public:
    // Marks the account Checking; the generation the result must bring back.
    std::uint64_t start(const settings::CloudAccount& account);
    void forget(const std::string& id);
    void clear();
    const AccountCheck* find(const std::string& id) const;
    // Records a result while the check is still the one started with `generation` and the account is
    // still stored as it was checked; false when the result no longer counts.
    bool finish(const std::string& id, std::uint64_t generation, const std::optional<settings::CloudAccount>& stored,
                std::expected<void, std::string> result);

private:
    std::map<std::string, AccountCheck> checks_;
    std::uint64_t next_generation_ = 1;
};

}  // namespace reelwarden::preferences_window
