#include "cloud/outcome_file.h"

#include <algorithm>
#include <array>

#include "base/escaped_name.h"
#include "base/json_tree.h"
#include "base/logging.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "cloud/object_key.h"
#include "platform/file_info.h"
#include "platform/file_ops.h"

namespace reelwarden::cloud {
namespace {

using nlohmann::json;

const auto& log() {
    static const auto logger = base::logging::get("reelwarden::cloud::upload");
    return logger;
}

constexpr std::array<std::pair<UploadOutcome::Kind, std::string_view>, 4> outcome_names = {{
    {UploadOutcome::Kind::Uploaded, "uploaded"},
    {UploadOutcome::Kind::AlreadyThere, "already there"},
    {UploadOutcome::Kind::Failed, "failed"},
    {UploadOutcome::Kind::Cancelled, "cancelled"},
}};

}  // namespace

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

json outcome_row_json(const BatchRow& row) {
    const auto name = std::ranges::find(outcome_names, row.outcome.kind,
                                        &std::pair<UploadOutcome::Kind, std::string_view>::first);
    return {{"path", path_json(row.path)},
            {"key", row.key},
            {"xxh64", row.xxh64 ? json(*row.xxh64) : json(nullptr)},
            {"outcome", name->second},
            {"message", row.outcome.message},
            {"size", row.size}};
}

std::optional<BatchRow> outcome_row_of(const json& value, const std::string& account) {
    if (!value.is_object()) return std::nullopt;
    BatchRow row;
    row.account = account;
    const auto path = value.contains("path") ? path_of_json(value["path"]) : std::nullopt;
    const auto name = std::ranges::find(outcome_names, value.value("outcome", std::string()),
                                        &std::pair<UploadOutcome::Kind, std::string_view>::second);
    if (!path || name == outcome_names.end()) return std::nullopt;
    row.path = *path;
    row.key = value.value("key", std::string());
    if (value.contains("xxh64") && value["xxh64"].is_string()) row.xxh64 = value["xxh64"].get<std::string>();
    row.outcome = {name->first, value.value("message", std::string())};
    row.size = value.value("size", std::uint64_t{0});
    return row;
}

std::filesystem::path outcome_file_for(const std::filesystem::path& queue_file) {
    return queue_file.parent_path() / (queue_file.stem().string() + "-outcomes.json");
}

std::string serialize_outcomes(const BatchOutcomes& outcomes) {
    json list = json::array();
    for (const auto& [batch, rows] : outcomes)
        for (const BatchRow& row : rows) {
            json item = outcome_row_json(row);
            item["batch"] = batch;
            item["account"] = row.account;
            list.push_back(std::move(item));
        }
    return list.dump(2, ' ', false, json::error_handler_t::replace);
}

std::expected<BatchOutcomes, std::string> parse_outcomes(std::string_view text) {
    const auto list = base::json_tree::records_tree(text);
    if (!list) return std::unexpected(list.error());
    if (!list->is_array()) return std::unexpected("not a list of outcomes");
    BatchOutcomes outcomes;
    for (const json& item : *list) {
        if (!item.is_object() || !item.contains("batch") || !item["batch"].is_number_unsigned() ||
            !item.contains("account") || !item["account"].is_string())
            return std::unexpected("an outcome without its batch or account");
        auto row = outcome_row_of(item, item["account"].get<std::string>());
        if (!row) return std::unexpected("an outcome that cannot be read");
        outcomes[item["batch"].get<std::uint64_t>()].push_back(std::move(*row));
    }
    return outcomes;
}

BatchOutcomes restore_outcomes(const std::filesystem::path& file) {
    if (!platform::file_info(file)) return {};
    const auto bytes = platform::read_whole_file(file);
    auto outcomes = bytes ? parse_outcomes(*bytes)
                          : std::expected<BatchOutcomes, std::string>(std::unexpect,
                                                                      platform::read_failure_text(bytes.error()));
    if (!outcomes) {
        log()->warn("cannot read the upload outcomes {}: {}", base::escaped_path(file), outcomes.error());
        return {};
    }
    return std::move(*outcomes);
}

void save_outcomes(const std::filesystem::path& file, const BatchOutcomes& outcomes) {
    if (auto saved = platform::replace_file_durably(file, serialize_outcomes(outcomes)); !saved)
        log()->warn("cannot save the upload outcomes to {}: {}", base::escaped_path(file), saved.error());
}

}  // namespace reelwarden::cloud
