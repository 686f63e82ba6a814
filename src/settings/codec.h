#pragma once
// Between a Settings value and its JSON forms, by the listing in fields.h.
#include <expected>
#include <string>

#include <nlohmann/json.hpp>

#include "base/json_tree.h"
#include "settings/settings.h"

namespace reelwarden::settings::settings_json {

using base::json_tree::Member;
using base::json_tree::Node;

// The root record by the reading rules: unknown keys skipped, a repeated key an error, missing keys
// defaulted, the array form accepted. The error names the place ("ingest.types.video: ...").
std::expected<Settings, std::string> read_settings(const Node& node);

// The document as settings.json holds it: keys in declaration order, pretty, thumb_size in its shortest form.
nlohmann::ordered_json write_document(const Settings& settings);

// The same as a value tree: keys in ascending order, thumb_size widened to double.
nlohmann::json write_tree(const Settings& settings);

}  // namespace reelwarden::settings::settings_json
