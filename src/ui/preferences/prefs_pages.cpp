// What the controller shows and reads back itself: the templates and the text lines of the three kinds,
// the Metadata page's summaries and the colour profile choices.
#include "ui/preferences/prefs.h"

#include <fmt/format.h>

#include "base/media_type.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "desktop/qt_text.h"
#include "preferences_window/metadata_summary.h"
#include "preferences_window/number_fields.h"
#include "template_editor/template_rows.h"
#include "ui/shell/file_dialogs.h"
#include "ui/shell/messages.h"
#include "ui/templates/templates_ui.h"
#include "xmp/field_groups.h"

namespace reelwarden::ui::preferences {
namespace {

// Must stay in step with show_lines: element 0 is the first line in both.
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
    // Works on const and mutable templates alike, so the same lookup serves comparing and writing.
    return base::of_type(templates, base::media_type_nearest(static_cast<int>(kind)));
}

}  // namespace

// Fills one row for each media type, in the order of all_media_types; the position in that list is
// the kind index used by the tabs and by read_templates.
void Prefs::show_templates(const settings::Settings& settings) {
    PreferencesWindowState& s = *state_;
    std::vector<templates::TemplateRowValue> rows;
    for (const base::MediaType type : base::all_media_types)
        rows.emplace_back(template_editor::media_template_to_row(base::of_type(settings.ingest.templates, type)));
    // Copied out before the next line moves `rows` away; the other way round it would index an
    // emptied vector. With tab 1 on show, rows[1] becomes the edited template.
    s.set_edited_template(rows[static_cast<std::size_t>(preferences_window::clamp_kind(s.template_kind()))]);
    s.template_rows().set_rows(std::move(rows));
    s.set_template_project(QStringLiteral("Your Project"));
    if (template_samples_) template_samples_->raise_revision();
}

void Prefs::read_templates(settings::Settings& into) const {
    const std::vector<template_editor::TemplateRow> rows = window_template_rows();
    // Bounded by both the rows present and the three kinds, so a list not filled yet reads back
    // nothing.
    for (std::size_t kind = 0; kind < rows.size() && kind < 3; ++kind) {
        // An invalid row leaves the template in `into` as it was, while the other kinds are still
        // read.
        if (!template_editor::template_row_is_valid(rows[kind])) continue;
        settings::MediaTemplate& target = template_of(into.ingest.templates, kind);
        // The counter and its digits come from the template being replaced, so editing a row does
        // not change them.
        target = template_editor::media_template_from_row(rows[kind], target.counter, target.counter_digits);
    }
}

// Resets only the kind whose tab is open. The row list and the edited template are two copies of
// the same value, so both are set; otherwise the editor and what read_templates collects would
// disagree.
void Prefs::reset_shown_template() {
    const int kind = preferences_window::clamp_kind(state_->template_kind());
    const templates::TemplateRowValue row(
        template_editor::media_template_to_row(templates::builtin_media_template(base::media_type_nearest(kind))));
    state_->template_rows().set_row(kind, row);
    state_->set_edited_template(row);
}

void Prefs::show_text_lines(const settings::Settings& settings) {
    // The window has a single set of three lines, so the lines of all kinds are kept here, at
    // index 0 for `cell_rows`, 1 for `video_rows` and 2 for `audio_rows`.
    text_lines_ = {settings.cell_rows, settings.video_rows, settings.audio_rows};
    show_lines(*state_, text_lines_[static_cast<std::size_t>(preferences_window::clamp_kind(state_->text_kind()))]);
}

// Edits to the kind on show reach text_lines_ only when the tab changes, so its lines are taken
// from the window and laid over a copy. With kind 1 open, lines[1] comes from the controls and
// lines[0] and lines[2] from text_lines_.
void Prefs::read_text_lines(settings::Settings& into) const {
    std::array<settings::TextRows, 3> lines = text_lines_;
    lines[static_cast<std::size_t>(preferences_window::clamp_kind(state_->text_kind()))] = lines_of(*state_);
    into.cell_rows = lines[0];
    into.video_rows = lines[1];
    into.audio_rows = lines[2];
}

std::vector<template_editor::TemplateRow> Prefs::window_template_rows() const {
    std::vector<template_editor::TemplateRow> rows;
    for (const templates::TemplateRowValue& row : state_->template_rows().rows()) rows.push_back(row.row());
    return rows;
}

// Gives the lowest invalid kind: if rows 1 and 2 are both invalid, the result is 1. Empty means
// that each row checked is valid.
std::optional<int> Prefs::invalid_template_kind() const {
    const std::vector<template_editor::TemplateRow> rows = window_template_rows();
    for (std::size_t kind = 0; kind < rows.size() && kind < 3; ++kind)
        if (!template_editor::template_row_is_valid(rows[kind])) return static_cast<int>(kind);
    return std::nullopt;
}

// The stored templates are turned into rows first, so only differences that a row can express
// count.
bool Prefs::rows_differ_from(const settings::Settings& stored) const {
    const std::vector<template_editor::TemplateRow> rows = window_template_rows();
    for (std::size_t kind = 0; kind < rows.size() && kind < 3; ++kind)
        if (rows[kind] != template_editor::media_template_to_row(template_of(stored.ingest.templates, kind)))
            return true;
    return false;
}

void Prefs::choose_text_kind(int kind) {
    const int shown = preferences_window::clamp_kind(state_->text_kind());
    const int next = preferences_window::clamp_kind(kind);
    // The visible lines are saved under the old kind before the tab and the controls change. Going
    // from 0 to 2 stores the controls in slot 0, then shows slot 2; in another order the edits
    // would be lost or land in the wrong slot.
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

// Filled from the stored settings and the running ExifTool, not through the table of fields: these
// are summaries, with nothing to read back.
void Prefs::fill_metadata_page() {
    PreferencesWindowState& s = *state_;
    s.set_template_fields_summary(
        desktop::qt_text(preferences_window::template_fields_summary(settings_->metadata_template.fields)));
    s.set_has_suppressed_alerts(!settings_->preferences.suppressed_alerts.empty());
    const preferences_window::RecentValuesSummary recent = preferences_window::recent_values_summary(
        settings_->recent_values);
    s.set_has_recent_values(recent.has_values);
    s.set_recent_values_summary(desktop::qt_text(recent.text));
    // Either the cell or the pool in it may be absent. The early return below leaves the function,
    // so anything that does not depend on ExifTool must be set before this point.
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
    // Without a settings file there is no place beside it for copied profiles, and callers get an
    // empty result.
    if (!settings_path_) return std::nullopt;
    return settings_path_->parent_path() / "profiles";
}

void Prefs::show_profiles(const settings::Settings& settings) {
    // A copy, so that adding the own folder does not lengthen the member list each time the page
    // is shown.
    std::vector<std::filesystem::path> folders = profile_folders_;
    if (const auto own = profile_folder()) folders.push_back(*own);
    publish_profile_choices(
        preferences_window::profile_choices(preferences_window::find_profiles(folders), settings.color));
    state_->set_profile_message(
        desktop::qt_text(color::resolve_default_color_profile(settings.color).warning.value_or("")));
}

void Prefs::read_profile(settings::Settings& into) const {
    // The list in the window has one name more than profile_choices_, the closing "Other…". With
    // two profiles, indexes 0 and 1 are choices and 2 is "Other…", which names no profile to
    // store.
    const auto choice = preferences_window::choice_at(profile_choices_, state_->selected_profile());
    if (!choice) return;
    into.color.default_profile = choice->name;
    // Emptied when the choice has no path, so the path of an earlier profile does not remain
    // beside the new name.
    into.color.default_profile_path = choice->path ? std::optional<settings::StoredPath>(*choice->path)
                                                   : std::optional<settings::StoredPath>();
}

void Prefs::publish_profile_choices(preferences_window::ProfileChoices choices) {
    QStringList names;
    for (const preferences_window::ProfileChoice& choice : choices.choices) names.append(desktop::qt_text(choice.name));
    names.append(QStringLiteral("Other…"));
    state_->set_profile_names(names);
    state_->set_selected_profile(choices.selected);
    // Remembers the last real choice, to return to when "Other…" ends without a usable file.
    chosen_profile_ = choices.selected;
    profile_choices_ = std::move(choices.choices);
}

void Prefs::choose_profile() {
    QQuickWindow* over = window();
    if (!over) return;
    services.file_dialog(shell::icc_profile_dialog(*over),
                         [weak = weak_from_this()](std::optional<std::filesystem::path> file) {
                             // A cancelled dialog is passed on too, because the selection then
                             // still has to leave "Other…".
                             if (const auto self = weak.lock()) self->picked_profile(file);
                         });
}

// Has three outcomes: a cancel restores the earlier choice, a successful copy publishes the list
// with the new file in it, and a failed copy states the reason and restores the earlier choice.
// The controls are refreshed after each of them.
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
