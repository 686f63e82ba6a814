/*
 * Converts a whole Settings record from and to JSON, as text or as a value tree. Both readings end
 * in read_settings and so follow the same rules, and failures are handed back as text for the
 * caller to show or log.
 */
#include <nlohmann/json.hpp>

#include "base/json_tree.h"
#include "settings/codec.h"
#include "settings/settings.h"

namespace reelwarden::settings {

std::expected<Settings, std::string> Settings::from_json(std::string_view text) {
    auto document = base::json_tree::parse_document(text, base::json_tree::TooLargeNumbers::infinite);
    if (!document) return std::unexpected(std::move(document.error()));
    return settings::settings_json::read_settings(*document);
}

std::expected<Settings, std::string> Settings::from_value(const nlohmann::json& tree) {
    return settings::settings_json::read_settings(base::json_tree::node_from_tree(tree));
}

std::expected<std::string, std::string> Settings::to_json() const {
    const auto document = settings::settings_json::write_document(*this);
    try {
        // Strict makes dump throw on invalid UTF-8 instead of replacing or dropping bytes, which
        // would silently save a changed text.
        return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
    } catch (const nlohmann::ordered_json::exception& error) {
        return std::unexpected(std::string(error.what()));  // a text (not a path) that is not valid UTF-8
    }
}

std::expected<nlohmann::json, std::string> Settings::to_value() const {
    return settings::settings_json::write_tree(*this);
}

}  // namespace reelwarden::settings
