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

#include "cloud/json_bytes.h"
#include "cloud/kept_file.h"
#include "cloud/upload_queue.h"

namespace reelwarden::cloud {

using BatchOutcomes = std::map<std::uint64_t, std::vector<BatchRow>>;

// One outcome without its account; read back for the account given, or why it cannot be.
nlohmann::json outcome_row_json(const BatchRow& row);
std::expected<BatchRow, std::string> outcome_row_of(const nlohmann::json& value, const std::string& account);

// "uploads-outcomes.json" for "uploads.json".
std::filesystem::path outcome_file_for(const std::filesystem::path& queue_file);

std::string serialize_outcomes(const BatchOutcomes& outcomes);
// Every object a record: a key given twice, or a row that cannot be read or lacks a field it needs (its path,
// key, outcome and size), fails the whole file.
std::expected<BatchOutcomes, std::string> parse_outcomes(std::string_view text);
struct RestoredOutcomes {
    BatchOutcomes outcomes;
    std::optional<SetAside> set_aside;  // the file could not be read
};
// A missing file gives none; an unreadable one gives none and is set aside.
RestoredOutcomes restore_outcomes(const std::filesystem::path& file);
// Durably; a failure is logged.
void save_outcomes(const std::filesystem::path& file, const BatchOutcomes& outcomes);

}  // namespace reelwarden::cloud
