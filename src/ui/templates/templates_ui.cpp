#include "ui/templates/templates_ui.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/logging.h"
#include "base/media_type.h"
#include "base/text.h"
#include "desktop/qt_text.h"
#include "plan/pathtpl.h"
#include "template_editor/template_rows.h"

namespace reelwarden::templates_ui {
namespace {

std::vector<TemplatePreset>& saved_presets(Settings& settings, int kind) {
    auto& presets = settings.ingest.presets;
    switch (media_type_nearest(kind)) {
        case MediaType::Photo: return presets.photos;
        case MediaType::Video: return presets.video;
        case MediaType::Audio: return presets.audio;
    }
    return presets.photos;
}

QList<ui::TokenEntry> palette_rows() {
    QList<ui::TokenEntry> rows;
    for (const auto& entry : pathtpl::token_palette())
        rows.append({desktop::qt_text(entry.label), desktop::qt_text(entry.token)});
    return rows;
}

QString counter_reset_text(const QString& counter) {
    const auto start = parse_counter_text(desktop::utf8_text(counter));
    return desktop::qt_text(pathtpl::counter_text(1, start ? start->digits : 3));
}

QStringList preset_names(const Settings& settings, const ui::TemplateRowValue& row, int kind) {
    QStringList names;
    for (const auto& preset : preset_rows(settings, media_type_nearest(kind)))
        names.append(desktop::qt_text(preset.name));
    if (!matching_preset_index(settings, row.row(), media_type_nearest(kind))) names.append(QStringLiteral("Custom"));
    return names;
}

int preset_index(const Settings& settings, const ui::TemplateRowValue& row, int kind) {
    const auto match = matching_preset_index(settings, row.row(), media_type_nearest(kind));
    return static_cast<int>(match ? *match : preset_rows(settings, media_type_nearest(kind)).size());
}

bool has_preset(Settings& settings, int kind, int index) {
    return index >= 1 && static_cast<std::size_t>(index) <= saved_presets(settings, kind).size();
}

// The preset's template with the start value that is typed, when one is.
ui::TemplateRowValue load_preset(const Settings& settings, const ui::TemplateRowValue& row, int kind, int index) {
    const auto presets = preset_rows(settings, media_type_nearest(kind));
    if (index < 0 || static_cast<std::size_t>(index) >= presets.size()) return row;
    MediaTemplate chosen = presets[static_cast<std::size_t>(index)].template_;
    if (const auto typed = parse_counter_text(row.row().counter_text)) chosen.counter = typed->value;
    return ui::TemplateRowValue(media_template_to_row(chosen));
}

bool save_preset(Settings& settings, const std::optional<std::filesystem::path>& path, const ui::TemplateRowValue& row,
                 int kind, const QString& typed_name) {
    const std::string name(text::trim(desktop::utf8_text(typed_name)));
    if (name.empty()) return false;
    TemplatePreset preset{name, media_template_from_row(row.row(), 1, 3)};
    auto& saved = saved_presets(settings, kind);
    const auto same_name = std::ranges::find_if(
        saved, [&](const TemplatePreset& old) { return text::equal_ignoring_ascii_case(old.name, name); });
    if (same_name != saved.end())
        *same_name = std::move(preset);
    else
        saved.push_back(std::move(preset));
    save_settings(path, settings);
    return true;
}

// Every preset of the kind with the chosen one's name goes.
void delete_preset(Settings& settings, const std::optional<std::filesystem::path>& path, int kind, int index) {
    auto& saved = saved_presets(settings, kind);
    if (index < 1 || static_cast<std::size_t>(index) > saved.size()) return;
    const std::string name = saved[static_cast<std::size_t>(index) - 1].name;
    std::erase_if(saved, [&](const TemplatePreset& preset) { return preset.name == name; });
    save_settings(path, settings);
}

}  // namespace

MediaTemplate builtin_media_template(int kind) {
    const MediaTemplates builtin;
    switch (media_type_nearest(kind)) {
        case MediaType::Photo: return builtin.photos;
        case MediaType::Video: return builtin.video;
        case MediaType::Audio: return builtin.audio;
    }
    return builtin.photos;
}

void save_settings(const std::optional<std::filesystem::path>& settings_path, const Settings& settings) {
    if (!settings_path) return;
    if (const auto saved = settings.save(*settings_path); !saved)
        logging::get("reelwarden::templates_ui")
            ->error("cannot save settings to {}: {}", settings_path->string(), saved.error());
}

QString insert_token_at_cursor(const QString& text, int position, const QString& token) {
    qsizetype at = std::clamp<qsizetype>(position, 0, text.size());
    if (at > 0 && at < text.size() && text[at - 1].isHighSurrogate() && text[at].isLowSurrogate()) --at;
    return text.left(at) + token + text.mid(at);
}

void setup(ui::TemplateSamples& samples, std::shared_ptr<Settings> settings,
           std::optional<std::filesystem::path> settings_path) {
    ui::TemplateHandlers handlers;
    handlers.preview = [](const ui::TemplateRowValue& row, int kind, const QString& project) {
        return ui::TemplatePreviewValue(
            template_preview(row.row(), media_type_nearest(kind), desktop::utf8_text(project)));
    };
    handlers.preset_names = [settings](const ui::TemplateRowValue& row, int kind) {
        return preset_names(*settings, row, kind);
    };
    handlers.preset_index = [settings](const ui::TemplateRowValue& row, int kind) {
        return preset_index(*settings, row, kind);
    };
    handlers.has_preset = [settings](int kind, int index) { return has_preset(*settings, kind, index); };
    handlers.load_preset = [settings](const ui::TemplateRowValue& row, int kind, int index) {
        return load_preset(*settings, row, kind, index);
    };
    handlers.save_preset = [settings, settings_path](const ui::TemplateRowValue& row, int kind, const QString& name) {
        return save_preset(*settings, settings_path, row, kind, name);
    };
    handlers.delete_preset = [settings, settings_path](int kind, int index) {
        delete_preset(*settings, settings_path, kind, index);
    };
    handlers.counter_reset_text = counter_reset_text;
    handlers.insert_token = insert_token_at_cursor;
    handlers.skip_rules_error = [](const ui::TemplateRowValue& row) {
        return desktop::qt_text(skip_rules_error_text(row.row()));
    };
    samples.install(palette_rows(), std::move(handlers));
}

}  // namespace reelwarden::templates_ui
