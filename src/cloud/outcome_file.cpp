/*
 * Turns the outcomes of upload batches into a JSON array and back, and keeps that array on disk.
 * Saving flattens the batch map into one list of rows, each tagged with its batch number and
 * account; reading groups the rows by batch again. The row form without those two tags is shared
 * with the pending log file, which stores them once per log. Reading is all or nothing: the first
 * bad row ends the parse, and the restore then sets the file aside and returns an empty map.
 */
#include "cloud/outcome_file.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

#include "base/escaped_name.h"
#include "base/json_tree.h"
#include "base/logging.h"
#include "platform/file_info.h"
#include "platform/file_ops.h"

namespace reelwarden::cloud {
namespace {

using nlohmann::json;

const auto& log() {
    static const auto logger = base::logging::get("reelwarden::cloud::upload");
    return logger;
}

// Writing searches this table by kind, reading by text. Each kind that gets written needs a line
// here, because outcome_row_json uses the search result unchecked. The texts are part of the file
// format: changing one makes files saved earlier unreadable.
constexpr std::array<std::pair<UploadOutcome::Kind, std::string_view>, 4> outcome_names = {{
    {UploadOutcome::Kind::Uploaded, "uploaded"},
    {UploadOutcome::Kind::AlreadyThere, "already there"},
    {UploadOutcome::Kind::Failed, "failed"},
    {UploadOutcome::Kind::Cancelled, "cancelled"},
}};

}  // namespace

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

std::expected<BatchRow, std::string> outcome_row_of(const json& value, const std::string& account) {
    if (!value.is_object()) return std::unexpected("an outcome that is not a record");
    // A row lacking what the cloud transfer log is written from is refused, never taken with an empty key.
    for (const char* field : {"path", "key", "outcome", "size"})
        if (!value.contains(field)) return std::unexpected(fmt::format("an outcome without its {}", field));
    BatchRow row;
    row.account = account;
    // The const operator[] of nlohmann::json requires the key to exist, which the loop above has
    // established for these four fields. The checksum and the message may be absent, so they are
    // read through contains() and value().
    const auto path = path_of_json(value["path"]);
    const auto name = std::ranges::find(outcome_names, value.value("outcome", std::string()),
                                        &std::pair<UploadOutcome::Kind, std::string_view>::second);
    // A size of -1 or 1.5 is not of the unsigned type, so it fails the row here instead of being
    // converted by the get below.
    if (!path || name == outcome_names.end() || !value["key"].is_string() || !value["size"].is_number_unsigned())
        return std::unexpected("an outcome that cannot be read");
    row.path = *path;
    row.key = value["key"].get<std::string>();
    if (value.contains("xxh64") && value["xxh64"].is_string()) row.xxh64 = value["xxh64"].get<std::string>();
    row.outcome = {name->first, value.value("message", std::string())};
    row.size = value["size"].get<std::uint64_t>();
    return row;
}

std::filesystem::path outcome_file_for(const std::filesystem::path& queue_file) {
    return queue_file.parent_path() / (queue_file.stem().string() + "-outcomes.json");
}

std::string serialize_outcomes(const BatchOutcomes& outcomes) {
    json list = json::array();
    // A batch with an empty row list adds nothing to the array, so it is absent from the map after
    // reading back.
    for (const auto& [batch, rows] : outcomes)
        for (const BatchRow& row : rows) {
            json item = outcome_row_json(row);
            item["batch"] = batch;
            item["account"] = row.account;
            list.push_back(std::move(item));
        }
    // The replace handler turns a byte that is not UTF-8 into U+FFFD. The default handler would
    // throw, and nothing would be saved.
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
        if (!row) return std::unexpected(row.error());
        outcomes[item["batch"].get<std::uint64_t>()].push_back(std::move(*row));
    }
    return outcomes;
}

RestoredOutcomes restore_outcomes(const std::filesystem::path& file) {
    // Checked first so that a file that does not exist is not taken for a read failure, which
    // would be set aside below.
    if (!platform::file_info(file)) return {};
    const auto bytes = platform::read_whole_file(file);
    auto outcomes = bytes ? parse_outcomes(*bytes)
                          : std::expected<BatchOutcomes, std::string>(std::unexpect,
                                                                      platform::read_failure_text(bytes.error()));
    if (!outcomes)
        return {{},
                set_aside_unreadable(file, "record of upload outcomes", outcomes.error(),
                                     bytes ? std::optional<std::string_view>(*bytes) : std::nullopt)};
    return {std::move(*outcomes), std::nullopt};
}

void save_outcomes(const std::filesystem::path& file, const BatchOutcomes& outcomes) {
    if (auto saved = platform::replace_file_durably(file, serialize_outcomes(outcomes)); !saved)
        log()->warn("cannot save the upload outcomes to {}: {}", base::escaped_path(file), saved.error());
}

}  // namespace reelwarden::cloud
