// The sort-cache file's JSON form. A key given twice in the file record or in an entry is an error, while a
// file or tag name given twice keeps its later value.
#include "thumbs/sort_cache.h"

#include <fmt/format.h>

#include "base/json_tree.h"
#include "base/stored_text.h"
#include "base/utf8_path.h"

namespace reelwarden::thumbs::sort_cache {
namespace {

using nlohmann::json;

using base::json_tree::Member;
using base::json_tree::Node;

// A key given twice in the file's record or in an entry: the names of "files" and of each "tags" are a map's.
bool a_record_gives_a_key_twice(const Node& root) {
    // Finds the files part in either accepted form, the object's "files" member or the third item
    // of a three-item array. This has to work on the node tree, since a json object holds each key
    // only once and would hide a repeat.
    const Node* files = nullptr;
    if (root.kind == Node::Kind::Object) {
        if (base::json_tree::key_given_twice(root)) return true;
        for (const Member& member : root.members)
            if (member.key == "files") files = &member.value;
    } else if (root.kind == Node::Kind::Array && root.items.size() == 3) {
        files = &root.items[2];
    }
    if (!files) return false;
    // Walking both items and members saves testing the shape of "files" here; folder_file_from
    // refuses anything but an object.
    for (const Node& entry : files->items)
        if (base::json_tree::key_given_twice(entry)) return true;
    for (const Member& entry : files->members)
        if (base::json_tree::key_given_twice(entry.value)) return true;
    return false;
}

std::optional<std::uint64_t> unsigned_value(const json& value) {
    // Negative numbers and fractions are refused rather than converted.
    if (!value.is_number_unsigned()) return std::nullopt;
    return value.get<std::uint64_t>();
}

std::optional<Entry> entry_from(const json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto size = value.find("size");
    const auto mtime = value.find("mtime");
    const auto tags = value.find("tags");
    // All three keys are required, while further keys in an entry are ignored.
    if (size == value.end() || mtime == value.end() || tags == value.end() || !tags->is_object()) return std::nullopt;
    Entry entry;
    const auto size_value = unsigned_value(*size);
    const auto mtime_value = unsigned_value(*mtime);
    if (!size_value || !mtime_value) return std::nullopt;
    entry.size = *size_value;
    entry.mtime = *mtime_value;
    for (const auto& [name, tag] : tags->items()) entry.tags.emplace(name, tag);
    return entry;
}

// Null pointers stand for absent keys. A missing version still parses and leaves 0, which load
// then rejects, but a version that is present and not an unsigned number fails the whole file.
std::optional<FolderFile> folder_file_from(const json* version, const json* dir, const json* files) {
    if (!dir || !files || !dir->is_string() || !files->is_object()) return std::nullopt;
    FolderFile file;
    if (version) {
        const auto number = unsigned_value(*version);
        // 4294967295 still fits; 4294967296 would become 0 in the cast below.
        if (!number || *number > 0xFFFF'FFFFULL) return std::nullopt;
        file.version = static_cast<std::uint32_t>(*number);
    }
    const auto dir_bytes = base::bytes_of_stored_text(dir->get<std::string>());
    if (!dir_bytes) return std::nullopt;
    file.dir = base::path_from_utf8(*dir_bytes);
    for (const auto& [stored_name, value] : files->items()) {
        auto name = base::bytes_of_stored_text(stored_name);
        auto entry = entry_from(value);
        // One bad name or entry refuses the whole file, so a caller never gets part of a folder.
        if (!name || !entry) return std::nullopt;
        file.files.emplace(std::move(*name), std::move(*entry));
    }
    return file;
}

}  // namespace

std::optional<FolderFile> parse(std::string_view text) {
    const auto document = base::json_tree::parse_document(text);
    // The repeat check comes before the conversion to json, which is where repeated keys
    // disappear.
    if (!document || a_record_gives_a_key_twice(*document)) return std::nullopt;
    const json root = base::json_tree::tree_from_node(*document);
    if (root.is_array()) {
        // The array form has no key names, so its order is fixed as version, dir, files, and none
        // may be left out.
        if (root.size() != 3) return std::nullopt;
        return folder_file_from(&root[0], &root[1], &root[2]);
    }
    if (!root.is_object()) return std::nullopt;
    // The pointers lead into root, which outlives the call below; folder_file_from copies what it
    // needs out of them.
    const auto member = [&](const char* name) -> const json* {
        const auto found = root.find(name);
        return found == root.end() ? nullptr : &*found;
    };
    return folder_file_from(member("version"), member("dir"), member("files"));
}

std::optional<std::string> serialize(const FolderFile& file) {
    try {
        // The text is put together by hand, which fixes the key order, while json's dump quotes
        // and escapes the strings. In the format strings a doubled brace stands for one.
        std::string out = fmt::format(R"({{"version":{},"dir":{},"files":{{)", file.version,
                                      json(base::stored_text(file.dir.native())).dump());
        bool first = true;
        for (const auto& [name, entry] : file.files) {
            if (!first) out += ',';
            first = false;
            const json tags(entry.tags);  // an object keyed in byte order, like the names of "files"
            out += fmt::format(R"({}:{{"size":{},"mtime":{},"tags":{}}})", json(base::stored_text(name)).dump(),
                               entry.size, entry.mtime, tags.dump());
        }
        // Appended without formatting, so these are two real braces: the first closes "files", the
        // second the whole record. A folder without entries ends in "files":{}}.
        out += "}}";
        return out;
    } catch (const json::exception&) {
        return std::nullopt;  // a tag text that is not valid UTF-8
    }
}

}  // namespace reelwarden::thumbs::sort_cache
