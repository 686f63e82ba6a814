// Filling the pages from a settings value and reading the window back into one.
#include "ui/preferences/prefs.h"

#include <fmt/format.h>

#include "base/media_type.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "desktop/qt_text.h"
#include "preferences_window/metadata_summary.h"
#include "preferences_window/number_fields.h"
#include "settings/choices.h"
#include "template_editor/template_rows.h"
#include "ui/shell/file_dialogs.h"
#include "ui/shell/messages.h"
#include "xmp/field_groups.h"

namespace reelwarden::ui::preferences {
namespace {

QString number_text(std::uint32_t value) { return QString::number(value); }
std::string trimmed(const QString& text) { return std::string(base::text::trim(desktop::utf8_text(text))); }

settings::TextRows lines_of(const PreferencesWindowState& s) {
    return {desktop::utf8_text(s.text_line_1()), desktop::utf8_text(s.text_line_2()),
            desktop::utf8_text(s.text_line_3())};
}

void show_lines(PreferencesWindowState& s, const settings::TextRows& lines) {
    s.set_text_line_1(desktop::qt_text(lines[0]));
    s.set_text_line_2(desktop::qt_text(lines[1]));
    s.set_text_line_3(desktop::qt_text(lines[2]));
}

// The template of a kind tab's index.
template <typename Templates>
auto& template_of(Templates& templates, std::size_t kind) {
    return base::of_type(templates, base::media_type_nearest(static_cast<int>(kind)));
}

}  // namespace

void Prefs::fill_page(int page, const settings::Settings& settings) {
    PreferencesWindowState& s = *state_;
    const settings::Preferences& p = settings.preferences;
    switch (page) {
        case 0:
            s.set_startup_action(settings::startup_action_choices.index_of(p.startup));
            s.set_mount_action(settings::mount_action_choices.index_of(p.on_mount));
            s.set_appearance(settings::appearance_choices.index_of(p.appearance));
            s.set_notify_finished(p.notify_finished);
            s.set_notify_auto_hide(p.notify_auto_hide);
            s.set_auto_source(p.auto_source);
            s.set_source_names(desktop::qt_text(p.source_names));
            s.set_unmount_after(settings.ingest.unmount_after);
            s.set_volume_double_click(settings::volume_double_click_choices.index_of(p.volume_double_click));
            s.set_remember_dests(p.remember_dests);
            return;
        case 1: {
            std::vector<templates::TemplateRowValue> rows;
            for (const base::MediaType type : base::all_media_types)
                rows.emplace_back(
                    template_editor::media_template_to_row(base::of_type(settings.ingest.templates, type)));
            s.set_edited_template(rows[static_cast<std::size_t>(preferences_window::clamp_kind(s.template_kind()))]);
            s.template_rows().set_rows(std::move(rows));
            s.set_template_project(QStringLiteral("Your Project"));
            if (template_samples_) template_samples_->raise_revision();
            return;
        }
        case 2: {
            const settings::TransferSettings& t = settings.transfers;
            s.set_move_same_volume(t.move_same_volume);
            s.set_checksums(t.checksums);
            s.set_include_logs(t.include_logs);
            s.set_log_format(settings::log_format_choices.index_of(t.log_format));
            s.set_verification(settings::verification_choices.index_of(settings.ingest.verification));
            s.set_override_verification(t.override_verification);
            s.set_override_mode(settings::verification_choices.index_of(t.override_mode));
            s.set_override_names(desktop::qt_text(t.override_names));
            return;
        }
        case 3:
            s.set_include_xmp(settings.cloud.include_xmp);
            refresh_accounts_model();
            return;
        case 5:
            s.set_cell_lines_choice(preferences_window::cell_lines_choice(p.cell_lines));
            text_lines_ = {settings.cell_rows, settings.video_rows, settings.audio_rows};
            show_lines(s, text_lines_[static_cast<std::size_t>(preferences_window::clamp_kind(s.text_kind()))]);
            return;
        case 6: {
            const settings::CacheSettings& c = settings.cache;
            s.set_delete_to_bin(p.delete_to_bin);
            s.set_extension_case(settings::extension_case_choices.index_of(p.extension_case));
            s.set_cache_location(c.location ? desktop::qt_path_text(*c.location) : QString());
            s.set_cache_size_text(number_text(c.size_mb));
            s.set_cache_reserve_text(number_text(c.reserve_mb));
            s.set_empty_on_exit(c.empty_on_exit);
            s.set_cache_expire(c.expire);
            s.set_cache_expire_days_text(number_text(c.expire_days));
            s.set_memory_percent(c.memory_percent);
            s.set_sort_expire(c.sort_expire);
            s.set_sort_expire_days_text(number_text(c.sort_expire_days));
            return;
        }
        case 7: fill_profiles_page(settings.color); return;
        default: return;
    }
}

std::vector<template_editor::TemplateRow> Prefs::window_template_rows() const {
    std::vector<template_editor::TemplateRow> rows;
    for (const templates::TemplateRowValue& row : state_->template_rows().rows()) rows.push_back(row.row());
    return rows;
}

std::optional<int> Prefs::invalid_template_kind() const {
    const std::vector<template_editor::TemplateRow> rows = window_template_rows();
    for (std::size_t kind = 0; kind < rows.size() && kind < 3; ++kind)
        if (!template_editor::template_row_is_valid(rows[kind])) return static_cast<int>(kind);
    return std::nullopt;
}

bool Prefs::rows_differ_from(const settings::Settings& stored) const {
    const std::vector<template_editor::TemplateRow> rows = window_template_rows();
    for (std::size_t kind = 0; kind < rows.size() && kind < 3; ++kind)
        if (rows[kind] != template_editor::media_template_to_row(template_of(stored.ingest.templates, kind)))
            return true;
    return false;
}

settings::Settings Prefs::settings_from_window(const settings::Settings& base) const {
    const PreferencesWindowState& s = *state_;
    settings::Settings out = base;
    settings::Preferences& p = out.preferences;
    p.startup = preferences_window::startup_action_at(s.startup_action());
    p.on_mount = preferences_window::mount_action_at(s.mount_action());
    p.appearance = preferences_window::appearance_at(s.appearance());
    p.notify_finished = s.notify_finished();
    p.notify_auto_hide = s.notify_auto_hide();
    p.auto_source = s.auto_source();
    p.source_names = trimmed(s.source_names());
    out.ingest.unmount_after = s.unmount_after();
    p.volume_double_click = preferences_window::volume_double_click_at(s.volume_double_click());
    p.remember_dests = s.remember_dests();
    p.cell_lines = preferences_window::cell_lines_from_choice(s.cell_lines_choice());
    p.delete_to_bin = s.delete_to_bin();
    p.extension_case = preferences_window::extension_case_at(s.extension_case());

    std::array<settings::TextRows, 3> lines = text_lines_;
    lines[static_cast<std::size_t>(preferences_window::clamp_kind(s.text_kind()))] = lines_of(s);
    out.cell_rows = lines[0];
    out.video_rows = lines[1];
    out.audio_rows = lines[2];

    const std::vector<template_editor::TemplateRow> rows = window_template_rows();
    for (std::size_t kind = 0; kind < rows.size() && kind < 3; ++kind) {
        if (!template_editor::template_row_is_valid(rows[kind])) continue;
        settings::MediaTemplate& target = template_of(out.ingest.templates, kind);
        target = template_editor::media_template_from_row(rows[kind], target.counter, target.counter_digits);
    }

    settings::TransferSettings& t = out.transfers;
    t.move_same_volume = s.move_same_volume();
    t.checksums = s.checksums();
    t.include_logs = s.include_logs();
    t.log_format = preferences_window::log_format_at(s.log_format());
    out.ingest.verification = preferences_window::verification_at(s.verification());
    t.override_verification = s.override_verification();
    t.override_mode = preferences_window::verification_at(s.override_mode());
    t.override_names = trimmed(s.override_names());

    out.cloud.include_xmp = s.include_xmp();

    settings::CacheSettings& c = out.cache;
    const std::string location = trimmed(s.cache_location());
    // The field shows the bytes of a folder's name that are not UTF-8 as U+FFFD: its unchanged text keeps the
    // folder itself.
    if (!c.location || desktop::utf8_text(desktop::qt_path_text(*c.location)) != location)
        c.location = location.empty() ? std::nullopt : std::optional<settings::StoredPath>(location);
    c.size_mb = preferences_window::megabytes_from_text(desktop::utf8_text(s.cache_size_text()), c.size_mb);
    c.reserve_mb = preferences_window::megabytes_from_text(desktop::utf8_text(s.cache_reserve_text()), c.reserve_mb);
    c.empty_on_exit = s.empty_on_exit();
    c.expire = s.cache_expire();
    c.expire_days = preferences_window::days_from_text(desktop::utf8_text(s.cache_expire_days_text()), c.expire_days);
    c.memory_percent = preferences_window::memory_percent_from_control(s.memory_percent());
    c.sort_expire = s.sort_expire();
    c.sort_expire_days = preferences_window::days_from_text(desktop::utf8_text(s.sort_expire_days_text()),
                                                            c.sort_expire_days);

    if (const auto choice = preferences_window::choice_at(profile_choices_, s.selected_profile())) {
        out.color.default_profile = choice->name;
        out.color.default_profile_path = choice->path ? std::optional<settings::StoredPath>(*choice->path)
                                                      : std::optional<settings::StoredPath>();
    }
    out.color.manage_thumbnails = s.manage_thumbnails();
    out.color.manage_previews = s.manage_previews();
    out.color.embed_in_jpegs = s.embed_in_jpegs();
    return out;
}

void Prefs::choose_text_kind(int kind) {
    const int shown = preferences_window::clamp_kind(state_->text_kind());
    const int next = preferences_window::clamp_kind(kind);
    text_lines_[static_cast<std::size_t>(shown)] = lines_of(*state_);
    state_->set_text_kind(next);
    show_lines(*state_, text_lines_[static_cast<std::size_t>(next)]);
    state_->text_tokens().set_rows(text_token_rows(next));
}

std::vector<TextTokenValue> text_token_rows(int kind) {
    std::vector<TextTokenValue> rows;
    for (const auto& token : xmp::thumbnail_token_rows(base::media_type_nearest(kind)))
        rows.push_back(
            {desktop::qt_text(token.description), desktop::qt_text(token.label), desktop::qt_text(token.key)});
    return rows;
}

void Prefs::fill_metadata_page() {
    PreferencesWindowState& s = *state_;
    s.set_template_fields_summary(
        desktop::qt_text(preferences_window::template_fields_summary(settings_->metadata_template.fields)));
    s.set_has_suppressed_alerts(!settings_->preferences.suppressed_alerts.empty());
    const preferences_window::RecentValuesSummary recent = preferences_window::recent_values_summary(
        settings_->recent_values);
    s.set_has_recent_values(recent.has_values);
    s.set_recent_values_summary(desktop::qt_text(recent.text));
    const std::shared_ptr<exiftool::ExifToolPool> pool = exiftool_ ? exiftool_->get() : nullptr;
    if (!pool) {
        s.set_exiftool_path({});
        s.set_exiftool_version(QStringLiteral("not running (see the banner in the main window)"));
        return;
    }
    s.set_exiftool_path(desktop::qt_text(preferences_window::shortened_path_text(
        base::text::to_display(base::utf8_path(exiftool::program_file(pool->program()))))));
    // The version the pool learnt when it started: asking again would wait on the UI thread.
    s.set_exiftool_version(desktop::qt_text(pool->started_version()));
}

std::optional<std::filesystem::path> Prefs::profile_folder() const {
    if (!settings_path_) return std::nullopt;
    return settings_path_->parent_path() / "profiles";
}

void Prefs::fill_profiles_page(const settings::ColorSettings& color) {
    std::vector<std::filesystem::path> folders = profile_folders_;
    if (const auto own = profile_folder()) folders.push_back(*own);
    publish_profile_choices(preferences_window::profile_choices(preferences_window::find_profiles(folders), color));
    state_->set_profile_message(desktop::qt_text(color::resolve_default_color_profile(color).warning.value_or("")));
    state_->set_manage_thumbnails(color.manage_thumbnails);
    state_->set_manage_previews(color.manage_previews);
    state_->set_embed_in_jpegs(color.embed_in_jpegs);
}

void Prefs::publish_profile_choices(preferences_window::ProfileChoices choices) {
    QStringList names;
    for (const preferences_window::ProfileChoice& choice : choices.choices) names.append(desktop::qt_text(choice.name));
    names.append(QStringLiteral("Other…"));
    state_->set_profile_names(names);
    state_->set_selected_profile(choices.selected);
    chosen_profile_ = choices.selected;
    profile_choices_ = std::move(choices.choices);
}

void Prefs::choose_profile() {
    QQuickWindow* over = window();
    if (!over) return;
    services.file_dialog(shell::icc_profile_dialog(*over),
                         [weak = weak_from_this()](std::optional<std::filesystem::path> file) {
                             if (const auto self = weak.lock()) self->picked_profile(file);
                         });
}

void Prefs::picked_profile(const std::optional<std::filesystem::path>& file) {
    if (!file) {
        state_->set_selected_profile(chosen_profile_);
    } else if (auto copied = preferences_window::copy_profile_into(profile_folder(), *file)) {
        state_->set_profile_message({});
        publish_profile_choices(
            preferences_window::with_profile_file({profile_choices_, chosen_profile_}, copied->name, copied->path));
    } else {
        state_->set_profile_message(
            desktop::qt_text(fmt::format("{} can't be used: {}.", shell::quoted_file_name(*file), copied.error())));
        state_->set_selected_profile(chosen_profile_);
    }
    refresh();
}

}  // namespace reelwarden::ui::preferences
