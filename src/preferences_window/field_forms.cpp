#include "preferences_window/field_forms.h"

#include "base/text.h"
#include "base/utf8_path.h"

namespace reelwarden::preferences_window::forms {

std::string TrimmedText::read(std::string_view shown, const std::string&) {
    return std::string(base::text::trim(shown));
}

std::string Folder::shown(const std::optional<settings::StoredPath>& value) {
    return value ? base::display_path(*value) : std::string();
}

std::optional<settings::StoredPath> Folder::read(std::string_view shown,
                                                 const std::optional<settings::StoredPath>& stored) {
    const std::string_view text = base::text::trim(shown);
    if (stored && Folder::shown(stored) == text) return stored;
    if (text.empty()) return std::nullopt;
    return settings::StoredPath(std::string(text));
}

}  // namespace reelwarden::preferences_window::forms
