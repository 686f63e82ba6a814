/*
 * Answers the template editor's questions from the settings, and stores and deletes its presets
 * there. `setup` binds the functions here to one shared settings object, so a preset saved through
 * one handler is seen by the next question to another. Preset indices count the rows of the
 * editor's list: saved presets start at 1, and index 0 is never one that can be deleted.
 */
#include "ui/templates/templates_ui.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/media_type.h"
#include "base/text.h"
#include "desktop/qt_text.h"
#include "plan/pathtpl.h"
#include "template_editor/template_rows.h"

namespace reelwarden::ui::templates {
namespace {

constexpr settings::SaveFailureLog save_failure_log{"reelwarden::templates_ui"};

// The reference leads into `settings` itself, so adding or erasing through it changes what the
// other functions read.
std::vector<settings::TemplatePreset>& saved_presets(settings::Settings& settings, int kind) {
    return base::of_type(settings.ingest.presets, base::media_type_nearest(kind));
}

QList<templates::TokenEntry> palette_rows() {
    QList<templates::TokenEntry> rows;
    for (const auto& entry : plan::pathtpl::token_palette())
        rows.append({desktop::qt_text(entry.label), desktop::qt_text(entry.token)});
    return rows;
}

// Shows the number 1 with as many digits as the typed counter has; text that does not parse as a
// counter gets 3.
QString counter_reset_text(const QString& counter) {
    const auto start = template_editor::parse_counter_text(desktop::utf8_text(counter));
    return desktop::qt_text(plan::pathtpl::counter_text(1, start ? start->digits : 3));
}

QStringList preset_names(const settings::Settings& settings, const templates::TemplateRowValue& row, int kind) {
    QStringList names;
    for (const auto& preset : template_editor::preset_rows(settings, base::media_type_nearest(kind)))
        names.append(desktop::qt_text(preset.name));
    // The extra entry stands last, at the index preset_index gives for a row that matches no
    // preset: with 3 presets, both are at 3.
    if (!template_editor::matching_preset_index(settings, row.row(), base::media_type_nearest(kind)))
        names.append(QStringLiteral("Custom"));
    return names;
}

int preset_index(const settings::Settings& settings, const templates::TemplateRowValue& row, int kind) {
    const auto match = template_editor::matching_preset_index(settings, row.row(), base::media_type_nearest(kind));
    return static_cast<int>(match ? *match
                                  : template_editor::preset_rows(settings, base::media_type_nearest(kind)).size());
}

bool has_preset(settings::Settings& settings, int kind, int index) {
    // With 2 saved presets, 1 and 2 are true, 0 and 3 false.
    return index >= 1 && static_cast<std::size_t>(index) <= saved_presets(settings, kind).size();
}

// The preset's template with the start value that is typed, when one is.
templates::TemplateRowValue load_preset(const settings::Settings& settings, const templates::TemplateRowValue& row,
                                        int kind, int index) {
    const auto presets = template_editor::preset_rows(settings, base::media_type_nearest(kind));
    // Choosing the "Custom" entry lands here, since its index equals the number of presets: the
    // row comes back unchanged.
    if (index < 0 || static_cast<std::size_t>(index) >= presets.size()) return row;
    settings::MediaTemplate chosen = presets[static_cast<std::size_t>(index)].template_;
    // Only the value is carried over, not the typed number of digits.
    if (const auto typed = template_editor::parse_counter_text(row.row().counter_text)) chosen.counter = typed->value;
    return templates::TemplateRowValue(template_editor::media_template_to_row(chosen));
}

bool save_preset(settings::Settings& settings, const std::optional<std::filesystem::path>& path,
                 const templates::TemplateRowValue& row, int kind, const QString& typed_name) {
    const std::string name(base::text::trim(desktop::utf8_text(typed_name)));
    if (name.empty()) return false;
    settings::TemplatePreset preset{name, template_editor::media_template_from_row(row.row(), 1, 3)};
    auto& saved = saved_presets(settings, kind);
    // A name that differs only in case counts as the same preset: saving "wedding" over "Wedding"
    // keeps the entry's place in the list and takes the new spelling.
    const auto same_name = std::ranges::find_if(saved, [&](const settings::TemplatePreset& old) {
        return base::text::equal_ignoring_ascii_case(old.name, name);
    });
    if (same_name != saved.end())
        *same_name = std::move(preset);
    else
        saved.push_back(std::move(preset));
    settings.save_or_log(path, save_failure_log);
    return true;
}

// Every preset of the kind with the chosen one's name goes.
void delete_preset(settings::Settings& settings, const std::optional<std::filesystem::path>& path, int kind,
                   int index) {
    auto& saved = saved_presets(settings, kind);
    // Leaves without writing the settings when the index is no saved preset, 0 included.
    if (index < 1 || static_cast<std::size_t>(index) > saved.size()) return;
    // A copy, not a reference: erase_if moves the entries while it compares, which would change a
    // name referred to in place. Index 2 is saved[1].
    const std::string name = saved[static_cast<std::size_t>(index) - 1].name;
    // The comparison is exact here, unlike the one when saving, so an entry whose name differs in
    // case stays.
    std::erase_if(saved, [&](const settings::TemplatePreset& preset) { return preset.name == name; });
    settings.save_or_log(path, save_failure_log);
}

}  // namespace

// Reads the template from default-constructed settings, so the user's own changes have no part in
// it. It is returned by value because `builtin` ends with the call.
settings::MediaTemplate builtin_media_template(base::MediaType type) {
    const settings::MediaTemplates builtin;
    return base::of_type(builtin, type);
}

QString insert_token_at_cursor(const QString& text, int position, const QString& token) {
    // A position outside the text moves to its nearer end: in a text of 5, -3 becomes 0 and 99
    // becomes 5.
    qsizetype at = std::clamp<qsizetype>(position, 0, text.size());
    // Never splits a surrogate pair, which would leave two broken halves: in a text of one emoji
    // (two UTF-16 units), position 1 becomes 0 and the token goes before it.
    if (at > 0 && at < text.size() && text[at - 1].isHighSurrogate() && text[at].isLowSurrogate()) --at;
    return text.left(at) + token + text.mid(at);
}

// The handlers outlive this call inside `samples`, so they capture the shared pointer and the path
// by value; the settings live at least as long as the handlers are kept.
void setup(templates::TemplateSamples& samples, std::shared_ptr<settings::Settings> settings,
           std::optional<std::filesystem::path> settings_path) {
    templates::TemplateHandlers handlers;
    handlers.preview = [](const templates::TemplateRowValue& row, int kind, const QString& project) {
        return templates::TemplatePreviewValue(
            template_editor::template_preview(row.row(), base::media_type_nearest(kind), desktop::utf8_text(project)));
    };
    handlers.preset_names = [settings](const templates::TemplateRowValue& row, int kind) {
        return preset_names(*settings, row, kind);
    };
    handlers.preset_index = [settings](const templates::TemplateRowValue& row, int kind) {
        return preset_index(*settings, row, kind);
    };
    handlers.has_preset = [settings](int kind, int index) { return has_preset(*settings, kind, index); };
    handlers.load_preset = [settings](const templates::TemplateRowValue& row, int kind, int index) {
        return load_preset(*settings, row, kind, index);
    };
    // Neither saving nor deleting raises `revision`, so a binding on the preset list asks again
    // only once that or another of its inputs changes.
    handlers.save_preset = [settings, settings_path](const templates::TemplateRowValue& row, int kind,
                                                     const QString& name) {
        return save_preset(*settings, settings_path, row, kind, name);
    };
    handlers.delete_preset = [settings, settings_path](int kind, int index) {
        delete_preset(*settings, settings_path, kind, index);
    };
    handlers.counter_reset_text = counter_reset_text;
    handlers.insert_token = insert_token_at_cursor;
    handlers.skip_rules_error = [](const templates::TemplateRowValue& row) {
        return desktop::qt_text(template_editor::skip_rules_error_text(row.row()));
    };
    // Comes last because installing raises `revision`, and the bindings it wakes need the full set
    // of handlers.
    samples.install(palette_rows(), std::move(handlers));
}

}  // namespace reelwarden::ui::templates
