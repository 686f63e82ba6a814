#pragma once
// Bytes and paths in the JSON files the cloud backup keeps: one form in every file. UTF-8 is JSON text as it
// is; other bytes are {"escaped": …} in the escaped form of object_key.h.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace reelwarden::cloud {

nlohmann::json bytes_json(std::string_view bytes);
std::optional<std::string> bytes_of_json(const nlohmann::json& value);
nlohmann::json path_json(const std::filesystem::path& path);
std::optional<std::filesystem::path> path_of_json(const nlohmann::json& value);

}  // namespace reelwarden::cloud
