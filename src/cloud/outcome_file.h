#pragma once
// uploads-outcomes.json beside uploads.json: how each file of the recent batches ended, saved before its job
// leaves uploads.json, so that the cloud transfer log written after a quit, a crash or a power cut still
// knows every upload that went through.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/upload_queue.h"

namespace reelwarden::cloud {

using BatchOutcomes = std::map<std::uint64_t, std::vector<BatchRow>>;

// Bytes as JSON text: themselves when UTF-8, else escaped and marked so; paths likewise.
nlohmann::json bytes_json(std::string_view bytes);
std::optional<std::string> bytes_of_json(const nlohmann::json& value);
nlohmann::json path_json(const std::filesystem::path& path);
std::optional<std::filesystem::path> path_of_json(const nlohmann::json& value);

// One outcome without its account; read back for the account given.
nlohmann::json outcome_row_json(const BatchRow& row);
std::optional<BatchRow> outcome_row_of(const nlohmann::json& value, const std::string& account);

// "uploads-outcomes.json" for "uploads.json".
std::filesystem::path outcome_file_for(const std::filesystem::path& queue_file);

std::string serialize_outcomes(const BatchOutcomes& outcomes);
// Every object a record: a key given twice, or a row that cannot be read, fails the whole file.
std::expected<BatchOutcomes, std::string> parse_outcomes(std::string_view text);
// A missing file gives none; an unreadable one is logged and gives none.
BatchOutcomes restore_outcomes(const std::filesystem::path& file);
// Durably; a failure is logged.
void save_outcomes(const std::filesystem::path& file, const BatchOutcomes& outcomes);

}  // namespace reelwarden::cloud
