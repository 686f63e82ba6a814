// The Cloud page: the account list, the account editor, bucket checks, disconnecting and removing.
#include "ui/preferences/prefs.h"

#include <algorithm>

#include "cloud/cloud_transfer_log.h"
#include "desktop/qt_text.h"
#include "ui/preferences/account_state_enum.h"
#include "ui/bg.h"

namespace reelwarden::ui::preferences {
namespace {

// Bucket "media" with path "raw/may" gives "media / raw/may"; with no path it gives just "media".
std::string location_of(const settings::CloudAccount& account) {
    return account.path.empty() ? account.bucket : account.bucket + " / " + account.path;
}

}  // namespace

// Copies the selected provider's accounts in stored order. Row numbers from the window index this
// list, not the stored one: with accounts A, B and C stored, and B from another provider, row 1 is
// C, at stored index 2. Methods that change an account therefore turn the row into an id and
// search the stored list for it.
std::vector<settings::CloudAccount> Prefs::provider_accounts() const {
    const settings::CloudProvider provider = settings::cloud_provider_at(state_->selected_provider());
    std::vector<settings::CloudAccount> accounts;
    for (const settings::CloudAccount& account : settings_->cloud.accounts)
        if (account.provider == provider) accounts.push_back(account);
    return accounts;
}

// Returns a copy, so the result stays valid when the stored list grows or shrinks.
std::optional<settings::CloudAccount> Prefs::stored_account(const std::string& id) const {
    const auto& accounts = settings_->cloud.accounts;
    const auto found = std::ranges::find(accounts, id, &settings::CloudAccount::id);
    return found == accounts.end() ? std::nullopt : std::optional(*found);
}

void Prefs::refresh_accounts_model() {
    std::vector<AccountRowValue> rows;
    for (const settings::CloudAccount& account : provider_accounts()) {
        // The status joins the stored account with its latest check, which lives only in this
        // controller and is not part of the settings.
        const preferences_window::AccountStatus status = preferences_window::account_status(account,
                                                                                            checks_.find(account.id));
        rows.push_back({desktop::qt_text(cloud::cloud_account_display_name(account)),
                        desktop::qt_text(location_of(account)), desktop::qt_text(status.text),
                        account_state_enum::of(status.state), account.connected});
    }
    state_->account_rows().set_rows(std::move(rows));
}

void Prefs::select_provider(int index) {
    state_->set_selected_provider(index);
    // The old row number belonged to the previous provider's list and could point at a different
    // account in the new one.
    state_->set_selected_account(-1);
    refresh_accounts_model();
}

void Prefs::fill_account_editor(const std::optional<std::string>& id) {
    PreferencesWindowState& s = *state_;
    const settings::CloudProvider provider = settings::cloud_provider_at(s.selected_provider());
    const preferences_window::ProviderTexts texts = preferences_window::provider_texts(provider);
    // An id that is no longer stored is handled like no id at all, so the editor opens for a new
    // account.
    const std::optional<settings::CloudAccount> stored = id ? stored_account(*id) : std::nullopt;
    settings::CloudAccount account = stored.value_or(
        settings::CloudAccount{{}, provider, {}, texts.default_endpoint, {}, {}, {}, false});
    s.set_key_id_label(desktop::qt_text(texts.key_id_label));
    s.set_secret_label(desktop::qt_text(texts.secret_label));
    s.set_secret_field_label(desktop::qt_text(texts.secret_field_label));
    s.set_secret_noun(desktop::qt_text(texts.secret_noun));
    s.set_editing_existing_account(stored.has_value());
    s.set_account_endpoint(desktop::qt_text(account.endpoint));
    s.set_account_bucket(desktop::qt_text(account.bucket));
    s.set_account_path(desktop::qt_text(account.path));
    s.set_account_key_id(desktop::qt_text(account.key_id));
    s.set_account_label(desktop::qt_text(account.label));
    // The stored key is never put in the field. Left empty on saving, it means the key store is
    // not touched.
    s.set_account_secret({});
    s.set_account_error({});
    // save_account() relies on this to choose between replacing an account and adding one, so it
    // must match what the fields show.
    editing_id_ = stored ? std::optional(account.id) : std::nullopt;
    s.set_account_editor_open(true);
}

void Prefs::edit_account(int row) {
    const std::vector<settings::CloudAccount> accounts = provider_accounts();
    if (row < 0 || row >= static_cast<int>(accounts.size())) return;
    fill_account_editor(accounts[static_cast<std::size_t>(row)].id);
}

// Works in an order that lets each failure stop early: the fields are checked first, then the key
// is stored, and only then do the settings change. On either failure the editor stays open with
// the error and the account list is unchanged.
void Prefs::save_account() {
    PreferencesWindowState& s = *state_;
    // The add path always makes a new id, so it never replaces an account or its key.
    const std::string id = editing_id_ ? *editing_id_
                                       : preferences_window::new_account_id(
                                             services.now_nanos ? services.now_nanos() : 0, settings_->cloud.accounts);
    auto account = preferences_window::account_from_editor(
        {desktop::utf8_text(s.account_label()), desktop::utf8_text(s.account_endpoint()),
         desktop::utf8_text(s.account_bucket()), desktop::utf8_text(s.account_path()),
         desktop::utf8_text(s.account_key_id())},
        id, settings::cloud_provider_at(s.selected_provider()));
    if (!account) {
        s.set_account_error(desktop::qt_text(account.error()));
        return;
    }
    const std::string secret = desktop::utf8_text(s.account_secret());
    if (!secret.empty()) {
        // A missing key store counts as a failure, so an account is not saved as though its new
        // key had been kept.
        const auto stored = services.store_secret ? services.store_secret(id, secret)
                                                  : std::expected<void, std::string>(std::unexpected("no key store"));
        if (!stored) {
            s.set_account_error(desktop::qt_text("Couldn't save the key: " + stored.error() + "."));
            return;
        }
    }
    // Taken before the list is changed, because the old details are needed to decide whether the
    // connection still holds. A new account has none.
    const std::optional<settings::CloudAccount> before = editing_id_ ? stored_account(id) : std::nullopt;
    account->connected = preferences_window::keeps_connection(before, *account, !secret.empty());
    // Earlier check results were for the details being replaced.
    checks_.forget(id);
    auto& accounts = settings_->cloud.accounts;
    // A match is overwritten in place, which keeps its position in the list; otherwise the account
    // goes at the end.
    const auto found = std::ranges::find(accounts, id, &settings::CloudAccount::id);
    if (found != accounts.end())
        *found = *account;
    else
        accounts.push_back(*account);
    accounts_changed();
    s.set_account_editor_open(false);
}

void Prefs::connect_account(int row) {
    const std::vector<settings::CloudAccount> accounts = provider_accounts();
    if (row < 0 || row >= static_cast<int>(accounts.size())) return;
    // A copy, because the check runs after this method and its local list are gone.
    const settings::CloudAccount account = accounts[static_cast<std::size_t>(row)];
    // The generation number ties the answer to this check, so that a late answer can be told from
    // that of a newer check on the same account.
    const std::uint64_t generation = checks_.start(account);
    refresh_accounts_model();
    // The job holds its own copies of the check function and the account, so it reads nothing from
    // the controller while running in the background.
    bg::spawn(
        shared_from_this(), [check = services.bucket_check, account] { return check(account); },
        [id = account.id, generation](Prefs& self, bg::Outcome<std::expected<void, std::string>> outcome) {
            // A job that ended without a result becomes an ordinary error and follows the same
            // path as a failed check.
            const auto result = outcome ? *outcome
                                        : std::expected<void, std::string>(
                                              std::unexpected(std::string("the check stopped unexpectedly")));
            // The account is looked up again as it is stored now, since it may have been edited or
            // removed during the check. When the answer is not accepted, nothing changes.
            if (!self.checks_.finish(id, generation, self.stored_account(id), result)) return;
            // A failed check redraws the rows but leaves the stored connected flag alone, so there
            // is nothing to save.
            if (!result) return self.refresh_accounts_model();
            auto& stored = self.settings_->cloud.accounts;
            if (const auto found = std::ranges::find(stored, id, &settings::CloudAccount::id); found != stored.end())
                found->connected = true;
            self.accounts_changed();
        });
}

// Clears the connected flag and the check result only. The account and its key stay, so it can be
// connected again without typing the key.
void Prefs::disconnect_account(int row) {
    const std::vector<settings::CloudAccount> accounts = provider_accounts();
    if (row < 0 || row >= static_cast<int>(accounts.size())) return;
    const std::string id = accounts[static_cast<std::size_t>(row)].id;
    checks_.forget(id);
    auto& stored = settings_->cloud.accounts;
    if (const auto found = std::ranges::find(stored, id, &settings::CloudAccount::id); found != stored.end())
        found->connected = false;
    accounts_changed();
}

void Prefs::remove_account(int row) {
    const std::vector<settings::CloudAccount> accounts = provider_accounts();
    // Without a way to ask for confirmation, nothing is removed.
    if (row < 0 || row >= static_cast<int>(accounts.size()) || !services.confirm) return;
    const settings::CloudAccount& account = accounts[static_cast<std::size_t>(row)];
    services.confirm(shell::remove_account_confirmation(cloud::cloud_account_display_name(account)),
                     [weak = weak_from_this(), id = account.id](bool confirmed) {
                         const auto self = weak.lock();
                         if (!self || !confirmed) return;
                         // Erasing by id stays correct even if the list changed while the question
                         // was open, when the row number might mean another account.
                         std::erase_if(self->settings_->cloud.accounts,
                                       [&](const settings::CloudAccount& stored) { return stored.id == id; });
                         if (self->services.delete_secrets) self->services.delete_secrets(id);
                         self->checks_.forget(id);
                         // The rows below the removed one move up, so the old selection would
                         // point at a different account.
                         self->state_->set_selected_account(-1);
                         self->accounts_changed();
                     });
}

// The shared last step after a change to the stored accounts: save, pass the list on, then redraw
// the rows. Callers must finish their change first, because each step reads the settings as they
// are now.
void Prefs::accounts_changed() {
    save_settings();
    // The queue gets the accounts of all providers, not just those of the one selected on the
    // page.
    if (upload_queue_) upload_queue_->set_accounts(settings_->cloud.accounts);
    if (on_accounts_changed_) on_accounts_changed_();
    refresh_accounts_model();
}

}  // namespace reelwarden::ui::preferences
