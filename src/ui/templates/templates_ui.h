#pragma once
// The template editor's controller: the token palette and the answers behind a window's
// TemplateSamples. Presets are saved to the settings file as soon as one is saved or deleted.
#include <filesystem>
#include <memory>
#include <optional>

#include <QString>

#include "base/media_type.h"
#include "settings/settings.h"
#include "ui/templates/template_samples.h"

namespace reelwarden::ui::templates {

// Fills the palette and installs the handlers; without a settings path presets live in memory only.
void setup(templates::TemplateSamples& samples, std::shared_ptr<settings::Settings> settings,
           std::optional<std::filesystem::path> settings_path);

// The built-in template of a media type.
settings::MediaTemplate builtin_media_template(base::MediaType type);

// `text` with `token` at `position` (Qt positions), which is clamped into the text and moved off the
// middle of a surrogate pair.
QString insert_token_at_cursor(const QString& text, int position, const QString& token);

}  // namespace reelwarden::ui::templates
