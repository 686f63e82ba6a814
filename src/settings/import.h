#pragma once
// Checking a file chosen for a settings import, one error for each way it can fail.
#include <expected>
#include <filesystem>
#include <string>

#include "settings/settings.h"

namespace reelwarden::settings {

// No settings file comes near this size; a larger file is refused unread.
inline constexpr std::size_t largest_settings_file = 16 * 1024 * 1024;

// Why such a file is refused.
std::string too_large_for_settings_text();

struct SettingsImportError {
    enum class Kind { Io, NotJson, NotSettings, BadValue };
    Kind kind;
    std::string detail;  // Io: the system's description; BadValue: why the value is unusable
    bool operator==(const SettingsImportError&) const = default;
};

// "cannot read the file: {}", "the file is not JSON", "the file is not a Reelwarden settings file",
// "the file has a value Reelwarden can't use: {}".
std::string describe(const SettingsImportError& error);

// Reads the file as a value tree and then as Settings: a repeated key keeps its later value, missing
// sections take their defaults, legacy keys are folded. Touches nothing on disk.
std::expected<Settings, SettingsImportError> import_settings(const std::filesystem::path& file);

}  // namespace reelwarden::settings
