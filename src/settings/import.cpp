/*
 * Reads a file the user picked as settings and reports which stage refused it. Size and encoding
 * are checked first, then JSON syntax, then whether it looks like settings at all, and last its
 * values. Unlike loading at start-up, a refusal neither moves the file nor falls back to defaults.
 */
#include "settings/import.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/json_tree.h"
#include "base/text.h"
#include "platform/file_ops.h"

namespace reelwarden::settings {
namespace {

// The section keys, learnt from the default settings' own value tree.
bool holds_a_section(const nlohmann::json& tree) {
    if (!tree.is_object()) return false;
    const auto defaults = Settings{}.to_value();
    if (!defaults) return false;
    // One known key is enough, since missing sections take their defaults. Without this test, {}
    // or some unrelated JSON object would import as plain defaults, because unknown keys are
    // skipped.
    for (const auto& [key, value] : defaults->items())
        if (tree.contains(key)) return true;
    return false;
}

}  // namespace

std::string too_large_for_settings_text() {
    return fmt::format("it is larger than any settings file can be (over {} MiB)",
                       largest_settings_file / (1024 * 1024));
}

std::string describe(const SettingsImportError& error) {
    switch (error.kind) {
        case SettingsImportError::Kind::Io: return fmt::format("cannot read the file: {}", error.detail);
        case SettingsImportError::Kind::NotJson: return "the file is not JSON";
        case SettingsImportError::Kind::NotSettings: return "the file is not a Reelwarden settings file";
        case SettingsImportError::Kind::BadValue:
            return fmt::format("the file has a value Reelwarden can't use: {}", error.detail);
    }
    return {};
}

std::expected<Settings, SettingsImportError> import_settings(const std::filesystem::path& file) {
    using Kind = SettingsImportError::Kind;
    // A clip picked by mistake is not read whole into memory.
    const auto bytes = platform::read_whole_file(file, largest_settings_file);
    // Handled apart from other read errors so that the user is told the size limit.
    if (!bytes && bytes.error() == EFBIG)
        return std::unexpected(SettingsImportError{Kind::Io, too_large_for_settings_text()});
    if (!bytes) return std::unexpected(SettingsImportError{Kind::Io, platform::read_failure_text(bytes.error())});
    // The file is read as UTF-8 text: bytes that are not cannot be read as such.
    if (!base::text::is_valid_utf8(*bytes))
        return std::unexpected(SettingsImportError{Kind::Io, "it is not valid UTF-8"});
    const auto document = base::json_tree::parse_document(*bytes, base::json_tree::TooLargeNumbers::infinite);
    if (!document) return std::unexpected(SettingsImportError{Kind::NotJson, {}});
    const nlohmann::json tree = base::json_tree::tree_from_node(*document);
    if (!holds_a_section(tree)) return std::unexpected(SettingsImportError{Kind::NotSettings, {}});
    auto settings = Settings::from_value(tree);
    if (!settings) return std::unexpected(SettingsImportError{Kind::BadValue, std::move(settings.error())});
    // Moves values from older keys into the current fields, as loading does; without it they would
    // be lost at the next save, which leaves those keys out.
    settings->ingest.fold_legacy();
    return std::move(*settings);
}

}  // namespace reelwarden::settings
