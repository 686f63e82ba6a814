#pragma once
// The Preferences window's controller. It fills the window from the stored settings each time the
// window is shown, reads the window back to decide Apply and to store it, and carries out the actions
// that save at once (accounts, alerts, field history, import). It talks to the window only through its
// state object; dialogs, cache jobs and bucket checks go through replaceable functions, so tests answer
// them. UI thread only.
#include <QPointer>
#include <QQuickWindow>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/bucket_check.h"
#include "cloud/upload_queue.h"
#include "exiftool/exiftool.h"
#include "preferences_window/cloud_accounts.h"
#include "preferences_window/profile_choices.h"
#include "preferences_window/text_line_samples.h"
#include "settings/settings.h"
#include "thumbs/disk_cache.h"
#include "thumbs/sort_cache.h"
#include "ui/preferences/preferences_window_state.h"
#include "ui/shell/confirmations.h"
#include "ui/shell/file_dialog.h"
#include "ui/shell/messages.h"
#include "ui/templates/template_samples.h"

namespace reelwarden::ui::preferences {

// How the controller reaches the desktop and the background; each member may be replaced.
struct PrefsServices {
    std::function<void(const shell::FileDialogRequest&, shell::FileDialogHandler)> file_dialog =
        shell::show_file_dialog;
    std::function<void(const shell::Message&)> message;                                  // over the window
    std::function<void(const shell::Confirmation&, std::function<void(bool)>)> confirm;  // over the window
    std::function<thumbs::DiskCacheReport(const std::shared_ptr<thumbs::DiskCache>&, bool)> disk_cache_job =
        thumbs::disk_cache_job;
    std::function<std::uint64_t(const std::shared_ptr<thumbs::sort_cache::SortCache>&, bool)> sort_cache_job =
        thumbs::sort_cache::sort_cache_job;
    std::function<std::expected<void, std::string>(settings::CloudAccount)> bucket_check = cloud::bucket_check_job;
    std::function<std::expected<void, std::string>(const std::string& id, const std::string& secret)> store_secret;
    std::function<void(const std::string& id)> delete_secrets;  // under the current and the earlier name
    std::function<std::uint64_t()> now_nanos;
    std::function<bool(QWindow&)> center;  // over the main window
};

class Prefs : public std::enable_shared_from_this<Prefs> {
public:
    // `window` gives the window, loading it on its first call (nullptr when it cannot be made), so that
    // it is built only once shown. `profile_folders`: the system's colour-profile folders; the program's
    // own folder ("profiles" beside settings.json) is searched after them.
    Prefs(PreferencesWindowState& state, std::function<QQuickWindow*()> window,
          std::shared_ptr<settings::Settings> settings, std::optional<std::filesystem::path> settings_path,
          std::vector<std::filesystem::path> profile_folders);
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    PrefsServices services;

    // Opens the window on `page`; a negative page keeps the page shown last.
    void show(int page);
    void populate();
    void refresh();
    // False when nothing could be stored: a template row cannot be used (the page then shows it).
    bool apply();
    void save_settings();
    settings::Settings settings_from_window(const settings::Settings& base) const;
    void fill_metadata_page();
    void empty_disk_cache(bool empty);
    void empty_sort_cache(bool empty);
    void export_settings_to(const std::filesystem::path& file);
    void import_settings_file(const std::filesystem::path& file);

    void set_upload_queue(std::shared_ptr<cloud::UploadQueue> queue) { upload_queue_ = std::move(queue); }
    void set_disk_cache(std::shared_ptr<thumbs::DiskCache> cache) { disk_cache_ = std::move(cache); }
    void set_sort_cache(std::shared_ptr<thumbs::sort_cache::SortCache> cache) { sort_cache_ = std::move(cache); }
    void set_exiftool(std::shared_ptr<exiftool::ExifToolCell> exiftool) { exiftool_ = std::move(exiftool); }
    void set_template_samples(templates::TemplateSamples& samples) { template_samples_ = &samples; }
    void set_on_applied(std::function<void()> handler) { on_applied_ = std::move(handler); }
    void set_on_edit_metadata_template(std::function<void()> handler) {
        on_edit_metadata_template_ = std::move(handler);
    }
    void set_on_accounts_changed(std::function<void()> handler) { on_accounts_changed_ = std::move(handler); }

    // The settings the field table (prefs_fields.cpp) leaves to the controller, which keeps an editing
    // copy of them or a list to choose from: the templates and the text lines of the three kinds, the
    // colour profile choices. Reset of the Templates page restores only the kind shown.
    void show_templates(const settings::Settings& settings);
    void read_templates(settings::Settings& into) const;
    void reset_shown_template();
    void show_text_lines(const settings::Settings& settings);
    void read_text_lines(settings::Settings& into) const;
    void show_profiles(const settings::Settings& settings);
    void read_profile(settings::Settings& into) const;

    // The Cloud page.
    std::vector<settings::CloudAccount> provider_accounts() const;
    void refresh_accounts_model();
    void fill_account_editor(const std::optional<std::string>& id);
    void accounts_changed();
    void select_provider(int index);
    void edit_account(int row);
    void save_account();
    void connect_account(int row);
    void disconnect_account(int row);
    void remove_account(int row);

    // The page actions the window's requests lead to.
    void setting_edited();
    void reset_to_defaults(int page);
    void reset_alerts();
    void clear_recent_values();
    void choose_text_kind(int kind);
    void choose_cache_folder();
    void choose_profile();
    void start_export();
    void start_import();
    void ok();
    void cancel();
    void edit_metadata_template() const;

    PreferencesWindowState& state() { return *state_; }
    const PreferencesWindowState& state() const { return *state_; }
    const std::shared_ptr<settings::Settings>& shared_settings() const { return settings_; }
    const std::optional<std::filesystem::path>& settings_path() const { return settings_path_; }
    const std::vector<preferences_window::ProfileChoice>& profile_choices() const { return profile_choices_; }

private:
    void publish_profile_choices(preferences_window::ProfileChoices choices);
    void picked_profile(const std::optional<std::filesystem::path>& file);
    void replace_settings(settings::Settings imported, const std::filesystem::path& file);
    std::vector<template_editor::TemplateRow> window_template_rows() const;
    std::optional<int> invalid_template_kind() const;
    bool rows_differ_from(const settings::Settings& stored) const;
    std::optional<settings::CloudAccount> stored_account(const std::string& id) const;
    std::optional<std::filesystem::path> profile_folder() const;
    void hide();

    QPointer<PreferencesWindowState> state_;
    QQuickWindow* window() const { return window_(); }
    std::function<QQuickWindow*()> window_;
    QPointer<templates::TemplateSamples> template_samples_;  // raised when the Templates page is filled
    const std::shared_ptr<settings::Settings> settings_;
    const std::optional<std::filesystem::path> settings_path_;
    const std::vector<std::filesystem::path> profile_folders_;
    std::shared_ptr<cloud::UploadQueue> upload_queue_;
    std::shared_ptr<thumbs::DiskCache> disk_cache_;
    std::shared_ptr<thumbs::sort_cache::SortCache> sort_cache_;
    std::shared_ptr<exiftool::ExifToolCell> exiftool_;
    std::function<void()> on_applied_;
    std::function<void()> on_edit_metadata_template_;
    std::function<void()> on_accounts_changed_;
    std::vector<preferences_window::ProfileChoice> profile_choices_;
    int chosen_profile_ = 0;
    std::array<settings::TextRows, 3> text_lines_;  // the editing copy of photos, video and audio lines
    preferences_window::AccountChecks checks_;
    std::optional<std::string> editing_id_;
};

// The tokens the Contact sheet page offers for a media kind's lines.
std::vector<TextTokenValue> text_token_rows(int kind);

// Installs the window's handlers (each holding `prefs` weakly), the text-line previews and tokens,
// the token insertion, the default cache folder and the template editor over the window's `samples`.
void register_callbacks(const std::shared_ptr<Prefs>& prefs, templates::TemplateSamples& samples,
                        const std::optional<std::filesystem::path>& default_cache_folder);

// The services of the running program: the desktop's dialogs over `window`, the real jobs and the
// credential store.
PrefsServices desktop_prefs_services(std::function<QQuickWindow*()> window);

}  // namespace reelwarden::ui::preferences
