#include "preferences_window/cloud_accounts.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/ascii.h"
#include "base/text.h"

namespace reelwarden::preferences_window {
namespace {

std::string trimmed(std::string_view text) { return std::string(base::text::trim(text)); }

std::string_view without_slashes_at_end(std::string_view text) {
    while (text.ends_with('/')) text.remove_suffix(1);
    return text;
}

std::string_view without_slashes_at_ends(std::string_view text) {
    while (text.starts_with('/')) text.remove_prefix(1);
    return without_slashes_at_end(text);
}

// The length of the scheme and "://" that `text` starts with (a letter, then letters, digits, "+", "-" or
// "."); 0 when it starts with none.
std::size_t scheme_length(std::string_view text) {
    const std::size_t colon = text.find("://");
    if (colon == 0 || colon == std::string_view::npos || !base::ascii::is_letter(text.front())) return 0;
    const bool scheme = std::ranges::all_of(text.substr(0, colon), [&](char c) {
        return base::ascii::is_alphanumeric(c) || c == '+' || c == '-' || c == '.';
    });
    return scheme ? colon + 3 : 0;
}

// "https://host..." or "http://host..." (the scheme in any case), with a host, and no placeholder left in it.
bool is_full_address(std::string_view endpoint) {
    std::string_view rest;
    if (base::text::equal_ignoring_ascii_case(endpoint.substr(0, 8), "https://"))
        rest = endpoint.substr(8);
    else if (base::text::equal_ignoring_ascii_case(endpoint.substr(0, 7), "http://"))
        rest = endpoint.substr(7);
    else
        return false;
    if (endpoint.find('<') != std::string_view::npos) return false;
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    return !host.empty() && host.front() != ':';
}

}  // namespace

ProviderTexts provider_texts(settings::CloudProvider provider) {
    switch (provider) {
        case settings::CloudProvider::AmazonS3:
            return {"Access key ID", "Secret access key", "Secret access key", "secret access key",
                    "https://s3.us-east-1.amazonaws.com"};
        case settings::CloudProvider::BackblazeB2:
            return {"Key ID", "Application key", "Secret application key", "application key",
                    "https://s3.us-east-005.backblazeb2.com"};
        case settings::CloudProvider::Wasabi:
            return {"Access key", "Secret key", "Secret key", "secret key", "https://s3.us-east-1.wasabisys.com"};
        case settings::CloudProvider::CloudflareR2:
            return {"Access key ID", "Secret access key", "Secret access key", "secret access key",
                    "https://<account id>.r2.cloudflarestorage.com"};
        case settings::CloudProvider::S3Compatible:
            return {"Access key", "Secret key", "Secret key", "secret key", "https://"};
    }
    return provider_texts(settings::CloudProvider::AmazonS3);
}

std::string address_as_typed(std::string_view address) {
    for (;;) {
        const std::size_t proposed = scheme_length(address);
        if (proposed == 0 || scheme_length(address.substr(proposed)) == 0) return std::string(address);
        address.remove_prefix(proposed);
    }
}

std::expected<settings::CloudAccount, std::string> account_from_editor(const AccountEditorFields& fields,
                                                                       std::string id,
                                                                       settings::CloudProvider provider) {
    settings::CloudAccount account;
    account.id = std::move(id);
    account.provider = provider;
    account.label = trimmed(fields.label);
    account.endpoint = std::string(without_slashes_at_end(address_as_typed(base::text::trim(fields.endpoint))));
    account.bucket = trimmed(fields.bucket);
    account.path = std::string(without_slashes_at_ends(base::text::trim(fields.path)));
    account.key_id = trimmed(fields.key_id);
    if (!is_full_address(account.endpoint)) return std::unexpected(std::string(bad_address_message));
    if (account.bucket.empty() || account.key_id.empty()) return std::unexpected(std::string(empty_bucket_message));
    return account;
}

bool keeps_connection(const std::optional<settings::CloudAccount>& stored, const settings::CloudAccount& saved,
                      bool key_typed) {
    if (!stored || !stored->connected || key_typed) return false;
    settings::CloudAccount relabelled = *stored;
    relabelled.label = saved.label;
    settings::CloudAccount compared = saved;
    compared.connected = relabelled.connected;
    return relabelled == compared;
}

std::string new_account_id(std::uint64_t unix_nanos, const std::vector<settings::CloudAccount>& existing) {
    for (std::uint64_t nanos = unix_nanos;; ++nanos) {
        std::string id = fmt::format("acct-{:x}", nanos);
        if (std::ranges::none_of(existing, [&](const settings::CloudAccount& account) { return account.id == id; }))
            return id;
    }
}

void keep_known_connections(std::vector<settings::CloudAccount>& imported,
                            const std::vector<settings::CloudAccount>& before) {
    for (settings::CloudAccount& account : imported)
        if (account.connected) account.connected = std::ranges::find(before, account) != before.end();
}

AccountStatus account_status(const settings::CloudAccount& account, const AccountCheck* check) {
    using enum AccountStatus::State;
    if (check && check->state == AccountCheck::State::Checking) return {std::string(connecting_status), NotConnected};
    if (account.connected) return {"Connected", Connected};
    if (check && check->state == AccountCheck::State::Failed) return {check->message, CheckFailed};
    return {"Not connected", NotConnected};
}

std::uint64_t AccountChecks::start(const settings::CloudAccount& account) {
    const std::uint64_t generation = next_generation_++;
    checks_[account.id] = AccountCheck{AccountCheck::State::Checking, {}, account, generation};
    return generation;
}

void AccountChecks::forget(const std::string& id) { checks_.erase(id); }

void AccountChecks::clear() { checks_.clear(); }

const AccountCheck* AccountChecks::find(const std::string& id) const {
    const auto found = checks_.find(id);
    return found == checks_.end() ? nullptr : &found->second;
}

bool AccountChecks::finish(const std::string& id, std::uint64_t generation,
                           const std::optional<settings::CloudAccount>& stored,
                           std::expected<void, std::string> result) {
    const auto found = checks_.find(id);
    if (found == checks_.end()) return false;
    AccountCheck& check = found->second;
    if (check.state != AccountCheck::State::Checking || check.generation != generation) return false;
    if (!stored || *stored != check.checked) return false;
    check.state = result ? AccountCheck::State::Ok : AccountCheck::State::Failed;
    check.message = result ? std::string() : result.error();
    return true;
}

}  // namespace reelwarden::preferences_window
