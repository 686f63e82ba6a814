/*
 * Moves preference values between the shared settings object and the window's state, and connects
 * the window's requests to the controller. populate() writes the settings into the state,
 * refresh() reads the state back to set the changed flag, and apply() checks, stores, saves and
 * then populates again. The settings object is edited in place, so its other holders see a change
 * as soon as it is made. Some actions skip apply() and save directly, and then refill only their
 * own page.
 */
#include "ui/preferences/prefs.h"

#include <chrono>

#include "cloud/secrets.h"
#include "desktop/qt_text.h"
#include "platform/credentials.h"
#include "ui/preferences/prefs_fields.h"
#include "ui/shell/file_dialogs.h"
#include "ui/shell/window_centring.h"
#include "ui/shell/window_showing.h"
#include "ui/templates/templates_ui.h"

namespace reelwarden::ui::preferences {
namespace {

// Runs `action` on the controller while it lives.
template <typename... Args>
auto weakly(std::weak_ptr<Prefs> self, void (Prefs::*action)(Args...)) {
    // The locked pointer lasts until the action returns, so the controller cannot be destroyed
    // halfway through its own method.
    return [self = std::move(self), action](Args... args) {
        if (const auto prefs = self.lock()) ((*prefs).*action)(args...);
    };
}

}  // namespace

Prefs::Prefs(PreferencesWindowState& state, std::function<QQuickWindow*()> window,
             std::shared_ptr<settings::Settings> settings, std::optional<std::filesystem::path> settings_path,
             std::vector<std::filesystem::path> profile_folders)
    : state_(&state),
      window_(std::move(window)),
      settings_(std::move(settings)),
      settings_path_(std::move(settings_path)),
      profile_folders_(std::move(profile_folders)) {}

void Prefs::show(int page) {
    if (page >= 0) state_->set_selected_page(page);
    // The state is filled before the window is asked for, so a window built by this call starts
    // with current values.
    populate();
    QQuickWindow* shown = window();
    if (!shown) return;
    shell::bring_up(*shown, [center = services.center](QWindow& window) { return center && center(window); });
}

void Prefs::populate() {
    show_fields(*this, *settings_);
    // The accounts and the Metadata page show what is stored: each of their changes is saved at once.
    refresh_accounts_model();
    fill_metadata_page();
    // Must follow the filling steps, because it works out the changed flag from what the state now
    // holds.
    refresh();
    empty_disk_cache(false);
    empty_sort_cache(false);
}

void Prefs::refresh() {
    const settings::Settings edited = settings_from_window(*settings_);
    // The flag is worked out afresh each time rather than switched on by an edit, so typing a
    // value and then putting the old one back can clear it again.
    state_->set_settings_changed(edited != *settings_ || rows_differ_from(*settings_));
}

settings::Settings Prefs::settings_from_window(const settings::Settings& base) const {
    return read_fields(*this, base);
}

bool Prefs::apply() {
    // This check comes before any change to the settings, so a refused apply leaves both memory
    // and file as they were.
    if (const auto invalid = invalid_template_kind()) {
        // Nothing is stored while a template cannot be used: the page shows the row and its error.
        state_->set_selected_page(static_cast<int>(Page::Templates));
        state_->set_template_kind(*invalid);
        // The kind doubles as the row index: kind 2 copies row 2 into the editor.
        state_->set_edited_template(state_->template_rows().rows()[static_cast<std::size_t>(*invalid)]);
        return false;
    }
    settings::Settings edited = settings_from_window(*settings_);
    // Compared before the move below, which overwrites the stored settings and empties `edited`.
    const bool changed = edited != *settings_;
    *settings_ = std::move(edited);
    // With nothing changed, no file is written and no listener is called, yet the result is still
    // true, so ok() closes the window.
    if (changed) {
        save_settings();
        if (on_applied_) on_applied_();
    }
    populate();
    return true;
}

// No result comes back, so callers carry on with the settings in memory whether or not the file
// was written.
void Prefs::save_settings() { settings_->save_or_log(settings_path_, {"reelwarden::prefs"}); }

void Prefs::setting_edited() {
    const int selected = state_->selected_profile();
    // An index outside the list keeps the earlier choice. With four choices, 0 to 3 are taken,
    // while -1 or 4 changes nothing.
    if (selected >= 0 && selected < static_cast<int>(profile_choices_.size())) chosen_profile_ = selected;
    refresh();
}

void Prefs::reset_to_defaults(int page) {
    show_defaults(*this, static_cast<Page>(page));
    // No save follows: the defaults stay in the window until apply() stores them.
    refresh();
}

void Prefs::reset_alerts() {
    settings_->preferences.suppressed_alerts.clear();
    save_settings();
    // Refills this page alone, since populate() would overwrite edits on other pages that are not
    // applied yet.
    fill_metadata_page();
}

void Prefs::clear_recent_values() {
    settings_->recent_values.clear();
    save_settings();
    fill_metadata_page();
}

void Prefs::choose_cache_folder() {
    QQuickWindow* over = window();
    if (!over) return;
    services.file_dialog(shell::disk_cache_location_dialog(*over),
                         [weak = weak_from_this()](std::optional<std::filesystem::path> folder) {
                             const auto self = weak.lock();
                             // The dialog may answer after the controller is gone, and an empty
                             // answer means no folder was chosen. Either way the location stays as
                             // it was.
                             if (!self || !folder) return;
                             self->state_->set_cache_location(desktop::qt_path_text(*folder));
                             self->refresh();
                         });
}

void Prefs::ok() {
    if (apply()) hide();
}

// Edits are not undone here. They stay in the state until the next show() populates it from the
// stored settings.
void Prefs::cancel() { hide(); }

void Prefs::hide() {
    if (QQuickWindow* shown = window()) shell::hide_giving_keyboard_back(*shown);
}

void Prefs::edit_metadata_template() const {
    if (on_edit_metadata_template_) on_edit_metadata_template_();
}

void register_callbacks(const std::shared_ptr<Prefs>& prefs, templates::TemplateSamples& samples,
                        const std::optional<std::filesystem::path>& default_cache_folder) {
    PreferencesWindowState& s = prefs->state();
    s.text_tokens().set_rows(text_token_rows(0));
    prefs->set_template_samples(samples);
    // The samples are made once and owned by the handler, so previews need no controller.
    s.on_text_line_preview = [samples = preferences_window::text_line_samples()](const QString& line, int kind) {
        return desktop::qt_text(preferences_window::text_line_preview(samples, desktop::utf8_text(line), kind));
    };
    s.on_text_kind_chosen = weakly(prefs, &Prefs::choose_text_kind);
    s.on_insert_token = templates::insert_token_at_cursor;
    s.set_default_cache_folder(default_cache_folder ? desktop::qt_path_text(*default_cache_folder) : QString());

    const std::weak_ptr<Prefs> self = prefs;
    s.on_setting_edited = weakly(self, &Prefs::setting_edited);
    s.on_choose_profile = weakly(self, &Prefs::choose_profile);
    s.on_reset_to_defaults = weakly(self, &Prefs::reset_to_defaults);
    s.on_ok = weakly(self, &Prefs::ok);
    // Written out because weakly() takes only non-const methods returning void, and apply()
    // returns a bool. Others below are written out because their method is const or needs a fixed
    // argument.
    s.on_apply = [self] {
        if (const auto alive = self.lock()) alive->apply();
    };
    s.on_cancel = weakly(self, &Prefs::cancel);
    s.on_choose_cache_folder = weakly(self, &Prefs::choose_cache_folder);
    s.on_edit_metadata_template = [self] {
        if (const auto alive = self.lock()) alive->edit_metadata_template();
    };
    s.on_empty_disk_cache = [self] {
        if (const auto alive = self.lock()) alive->empty_disk_cache(true);
    };
    s.on_empty_sort_cache = [self] {
        if (const auto alive = self.lock()) alive->empty_sort_cache(true);
    };
    s.on_import_settings = weakly(self, &Prefs::start_import);
    s.on_export_settings = weakly(self, &Prefs::start_export);
    s.on_provider_selected = weakly(self, &Prefs::select_provider);
    s.on_account_selected = weakly(self, &Prefs::edit_account);
    s.on_remove_account = weakly(self, &Prefs::remove_account);
    s.on_account_saved = weakly(self, &Prefs::save_account);
    s.on_connect_account = weakly(self, &Prefs::connect_account);
    s.on_account_row_action = weakly(self, &Prefs::disconnect_account);
    // No id means a new account, so the editor opens with blank fields and the provider's default
    // endpoint.
    s.on_add_account = [self] {
        if (const auto alive = self.lock()) alive->fill_account_editor(std::nullopt);
    };
    s.on_reset_alerts = weakly(self, &Prefs::reset_alerts);
    s.on_clear_recent_values = weakly(self, &Prefs::clear_recent_values);
    templates::setup(samples, prefs->shared_settings(), prefs->settings_path());
}

PrefsServices desktop_prefs_services(std::function<QQuickWindow*()> window) {
    PrefsServices services;
    services.message = [window](const shell::Message& message) {
        if (QQuickWindow* over = window()) shell::show_message(*over, message);
    };
    services.confirm = [window](const shell::Confirmation& confirmation, std::function<void(bool)> handler) {
        // Without a window the handler is never called, so an action waiting for an answer does
        // not go ahead.
        if (QQuickWindow* over = window()) shell::show_confirmation(*over, confirmation, std::move(handler));
    };
    services.store_secret = [](const std::string& id, const std::string& secret) {
        return cloud::cloud_secret_store(id, secret);
    };
    services.delete_secrets = [](const std::string& id) {
        (void)platform::delete_credential(cloud::cloud_secret_service, id);
        (void)platform::delete_credential(cloud::earlier_cloud_secret_service, id);
    };
    services.now_nanos = [] {
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
        // A clock set before 1970 gives a negative count, which the cast would turn into a huge
        // number: -1 would become 18446744073709551615. Such times count as 0.
        return nanos < 0 ? std::uint64_t{0} : static_cast<std::uint64_t>(nanos);
    };
    services.center = shell::center_on_browser_window;
    return services;
}

}  // namespace reelwarden::ui::preferences
