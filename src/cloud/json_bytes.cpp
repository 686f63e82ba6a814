#include "cloud/json_bytes.h"

#include "base/text.h"
#include "base/utf8_path.h"
#include "cloud/object_key.h"

namespace reelwarden::cloud {

using nlohmann::json;

json bytes_json(std::string_view bytes) {
    if (base::text::is_valid_utf8(bytes)) return std::string(bytes);
    return json{{"escaped", percent_escaped_name(bytes)}};
}

std::optional<std::string> bytes_of_json(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (!value.is_object() || !value.contains("escaped") || !value["escaped"].is_string()) return std::nullopt;
    return percent_unescaped_name(value["escaped"].get<std::string>());
}

json path_json(const std::filesystem::path& path) { return bytes_json(base::utf8_path(path)); }

std::optional<std::filesystem::path> path_of_json(const json& value) {
    const auto bytes = bytes_of_json(value);
    if (!bytes) return std::nullopt;
    return base::path_from_utf8(*bytes);
}

}  // namespace reelwarden::cloud
