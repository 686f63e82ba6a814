/*
 * Turns the list of transfers whose uploads are still to be queued into JSON text and back, and
 * keeps that text in a file between runs. Saving serializes the whole list and replaces the file;
 * restoring reads the file and checks it from the list down to each copy. The first error at any
 * level refuses the whole list, and its text travels up unchanged to the restore, which has the
 * file set aside, notes that in the queue and goes on with an empty list. Nothing is cached here,
 * so each save must be given every transfer that is to be kept.
 */
#include "cloud/uploads_to_prepare.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/escaped_name.h"
#include "base/json_tree.h"
#include "base/logging.h"
#include "cloud/json_bytes.h"
#include "cloud/kept_file.h"
#include "platform/file_info.h"
#include "platform/file_ops.h"

namespace reelwarden::cloud {
namespace {

using nlohmann::json;

// A copy without a checksum gets an explicit null, which copy_of reads as none; 0 stays a checksum
// of its own.
json copy_json(const CopyToUpload& copy) {
    return {{"path", path_json(copy.path)},
            {"checksum", copy.checksum ? json(*copy.checksum) : json(nullptr)},
            {"sidecar", path_json(copy.sidecar)},
            {"already_there", copy.already_there}};
}

std::expected<CopyToUpload, std::string> copy_of(const json& item) {
    if (!item.is_object()) return std::unexpected("a copy that is not a record");
    // Presence is tested first because operator[] on a const json has undefined behaviour for a
    // missing key.
    for (const char* field : {"path", "sidecar", "already_there"})
        if (!item.contains(field)) return std::unexpected(fmt::format("a copy without its {}", field));
    CopyToUpload copy;
    const auto path = path_of_json(item["path"]);
    const auto sidecar = path_of_json(item["sidecar"]);
    if (!path || !sidecar || !item["already_there"].is_boolean())
        return std::unexpected("a copy whose path, sidecar or state cannot be read");
    copy.path = *path;
    copy.sidecar = *sidecar;
    copy.already_there = item["already_there"].get<bool>();
    // Absent and null both mean no checksum, but a value such as -1 or 1.5 refuses the copy
    // instead of passing as none.
    if (item.contains("checksum") && !item["checksum"].is_null()) {
        if (!item["checksum"].is_number_unsigned()) return std::unexpected("a copy's checksum that cannot be read");
        copy.checksum = item["checksum"].get<std::uint64_t>();
    }
    return copy;
}

std::expected<UploadsToPrepare, std::string> uploads_of(const json& item) {
    if (!item.is_object()) return std::unexpected("a transfer that is not a record");
    // One lacking what its jobs are made or logged by is refused, never taken as batch 0 or a Primary of none.
    for (const char* field : {"batch", "accounts", "primary", "copies", "source_name", "upload_log"})
        if (!item.contains(field)) return std::unexpected(fmt::format("a transfer without its {}", field));
    // The types are settled before the get calls below, which would throw on a mismatch instead of
    // returning an error text. An empty accounts list passes; the copies are checked one by one
    // further down.
    if (!item["batch"].is_number_unsigned() || !item["upload_log"].is_boolean() || !item["copies"].is_array() ||
        !item["accounts"].is_array() ||
        !std::ranges::all_of(item["accounts"], [](const json& account) { return account.is_string(); }))
        return std::unexpected("a transfer whose batch, accounts, copies or log cannot be read");
    UploadsToPrepare uploads;
    uploads.batch = item["batch"].get<std::uint64_t>();
    uploads.accounts = item["accounts"].get<std::vector<std::string>>();
    const auto primary = path_of_json(item["primary"]);
    const auto source_name = bytes_of_json(item["source_name"]);
    if (!primary || !source_name) return std::unexpected("a transfer whose Primary or source cannot be read");
    uploads.primary = *primary;
    uploads.source_name = *source_name;
    // The one optional field: absent or null leaves no log folder, while a value that is present
    // but unreadable refuses the transfer.
    if (item.contains("log_folder") && !item["log_folder"].is_null()) {
        uploads.log_folder = path_of_json(item["log_folder"]);
        if (!uploads.log_folder) return std::unexpected("a log folder that is not a path");
    }
    uploads.upload_log = item["upload_log"].get<bool>();
    for (const json& value : item["copies"]) {
        auto copy = copy_of(value);
        if (!copy) return std::unexpected(copy.error());
        uploads.copies.push_back(std::move(*copy));
    }
    return uploads;
}

}  // namespace

std::string serialize_uploads_to_prepare(const std::vector<UploadsToPrepare>& list) {
    json items = json::array();
    for (const UploadsToPrepare& uploads : list) {
        // Must start as an array: a default json is null, so a transfer without copies would be
        // written as null and refused by uploads_of.
        json copies = json::array();
        for (const CopyToUpload& copy : uploads.copies) copies.push_back(copy_json(copy));
        items.push_back({{"batch", uploads.batch},
                         {"accounts", uploads.accounts},
                         {"primary", path_json(uploads.primary)},
                         {"copies", copies},
                         {"source_name", bytes_json(uploads.source_name)},
                         {"log_folder", uploads.log_folder ? path_json(*uploads.log_folder) : json(nullptr)},
                         {"upload_log", uploads.upload_log}});
    }
    // With the default handler, dump throws on a string that is not valid UTF-8; here the bad
    // bytes are replaced and the rest is still written.
    return items.dump(2, ' ', false, json::error_handler_t::replace);
}

std::expected<std::vector<UploadsToPrepare>, std::string> parse_uploads_to_prepare(std::string_view text) {
    const auto tree = base::json_tree::records_tree(text);
    if (!tree) return std::unexpected(tree.error());
    if (!tree->is_array()) return std::unexpected("the file is not a list of transfers");
    std::vector<UploadsToPrepare> list;
    // All or nothing: if the third transfer is bad, the two good ones before it are dropped too.
    for (const json& item : *tree) {
        auto uploads = uploads_of(item);
        if (!uploads) return std::unexpected(uploads.error());
        list.push_back(std::move(*uploads));
    }
    return list;
}

std::vector<UploadsToPrepare> restore_uploads_to_prepare(const std::filesystem::path& file, UploadQueue& queue) {
    if (!platform::file_info(file)) return {};
    const auto bytes = platform::read_whole_file(file);
    // A failed read and a failed parse end in the same error, so one branch below handles both.
    auto list = bytes ? parse_uploads_to_prepare(*bytes)
                      : std::expected<std::vector<UploadsToPrepare>, std::string>(
                            std::unexpect, platform::read_failure_text(bytes.error()));
    if (!list) {
        // The content goes along only if it was read; the view points into bytes, which outlives
        // the call.
        queue.note_set_aside(set_aside_unreadable(file, "record of uploads still to be queued", list.error(),
                                                  bytes ? std::optional<std::string_view>(*bytes) : std::nullopt));
        return {};
    }
    return std::move(*list);
}

// A failure is only logged, so the caller cannot tell. An empty list is written as [], which
// restores as empty, and the file is not removed.
void save_uploads_to_prepare(const std::filesystem::path& file, const std::vector<UploadsToPrepare>& list) {
    if (auto saved = platform::replace_file_durably(file, serialize_uploads_to_prepare(list)); !saved)
        base::logging::get("reelwarden::ingest::trail")
            ->error("cannot save the uploads still to be queued to {}: {}", base::escaped_path(file), saved.error());
}

}  // namespace reelwarden::cloud
