// The sort-cache file's JSON form. Read through the SAX interface: a key given twice in the file record
// or in an entry is an error, while a file or tag name given twice keeps its later value.
#include "thumbs/sort_cache.h"

#include <fmt/format.h>

#include "base/stored_text.h"
#include "base/utf8_path.h"

namespace reelwarden::thumbs::sort_cache {
namespace {

using nlohmann::json;

enum class Role { Top, Files, Entry, Tags, Other };

class TreeReader : public nlohmann::json_sax<json> {
public:
    json root;
    bool duplicate_key = false;

    bool null() override { return place(nullptr); }
    bool boolean(bool value) override { return place(value); }
    bool number_integer(number_integer_t value) override { return place(value); }
    bool number_unsigned(number_unsigned_t value) override { return place(value); }
    bool number_float(number_float_t value, const string_t&) override { return place(value); }
    bool string(string_t& value) override { return place(std::move(value)); }
    bool binary(binary_t& value) override { return place(json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return open(json::object()); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override {
        Frame& frame = stack_.back();
        if ((frame.role == Role::Top || frame.role == Role::Entry) && frame.value->contains(name)) {
            duplicate_key = true;
            return false;
        }
        frame.key = std::move(name);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    struct Frame {
        json* value;
        Role role;
        std::string key;
        std::size_t index = 0;
    };

    Role child_role() const {
        if (stack_.empty()) return Role::Top;
        const Frame& parent = stack_.back();
        switch (parent.role) {
            case Role::Top:
                return (parent.value->is_object() ? parent.key == "files" : parent.index == 2) ? Role::Files
                                                                                               : Role::Other;
            case Role::Files: return Role::Entry;
            case Role::Entry: return parent.key == "tags" ? Role::Tags : Role::Other;
            default: return Role::Other;
        }
    }

    json* put(json value) {
        if (stack_.empty()) {
            root = std::move(value);
            return &root;
        }
        Frame& parent = stack_.back();
        if (parent.value->is_object()) {
            json& slot = (*parent.value)[parent.key];  // a name given again replaces the earlier value
            slot = std::move(value);
            return &slot;
        }
        ++parent.index;
        parent.value->push_back(std::move(value));
        return &parent.value->back();
    }

    bool place(json value) {
        put(std::move(value));
        return true;
    }

    bool open(json container) {
        const Role role = child_role();
        stack_.push_back({put(std::move(container)), role, {}});
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    std::vector<Frame> stack_;
};

std::optional<std::uint64_t> unsigned_value(const json& value) {
    if (!value.is_number_unsigned()) return std::nullopt;
    return value.get<std::uint64_t>();
}

std::optional<Entry> entry_from(const json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto size = value.find("size");
    const auto mtime = value.find("mtime");
    const auto tags = value.find("tags");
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

std::optional<FolderFile> folder_file_from(const json* version, const json* dir, const json* files) {
    if (!dir || !files || !dir->is_string() || !files->is_object()) return std::nullopt;
    FolderFile file;
    if (version) {
        const auto number = unsigned_value(*version);
        if (!number || *number > 0xFFFF'FFFFULL) return std::nullopt;
        file.version = static_cast<std::uint32_t>(*number);
    }
    const auto dir_bytes = base::bytes_of_stored_text(dir->get<std::string>());
    if (!dir_bytes) return std::nullopt;
    file.dir = base::path_from_utf8(*dir_bytes);
    for (const auto& [stored_name, value] : files->items()) {
        auto name = base::bytes_of_stored_text(stored_name);
        auto entry = entry_from(value);
        if (!name || !entry) return std::nullopt;
        file.files.emplace(std::move(*name), std::move(*entry));
    }
    return file;
}

}  // namespace

std::optional<FolderFile> parse(std::string_view text) {
    TreeReader reader;
    if (!json::sax_parse(text.begin(), text.end(), &reader, nlohmann::detail::input_format_t::json, true))
        return std::nullopt;
    const json& root = reader.root;
    if (root.is_array()) {
        if (root.size() != 3) return std::nullopt;
        return folder_file_from(&root[0], &root[1], &root[2]);
    }
    if (!root.is_object()) return std::nullopt;
    const auto member = [&](const char* name) -> const json* {
        const auto found = root.find(name);
        return found == root.end() ? nullptr : &*found;
    };
    return folder_file_from(member("version"), member("dir"), member("files"));
}

std::optional<std::string> serialize(const FolderFile& file) {
    try {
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
        out += "}}";
        return out;
    } catch (const json::exception&) {
        return std::nullopt;  // a tag text that is not valid UTF-8
    }
}

}  // namespace reelwarden::thumbs::sort_cache
