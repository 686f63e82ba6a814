/*
 * Each lookup parses the whole document, walks down from the root one level of elements at a time,
 * and copies the texts out, because the parsed tree lives only as long as the call.
 */
#include "cloud/s3_xml.h"

#include "platform/xml_tree.h"

namespace reelwarden::cloud {
namespace {

// Every element at `path`, in document order.
std::vector<const platform::XmlElement*> elements_at(const platform::XmlElement& root,
                                                     std::initializer_list<std::string_view> path) {
    // The path's first name has to be the root's own; the size is tested first, since an empty
    // list has no first name to read.
    if (path.size() == 0 || root.name != *path.begin()) return {};
    // The pointers lead into `root`, so the caller must keep the tree alive while it uses them.
    std::vector<const platform::XmlElement*> level{&root};
    for (auto name = path.begin() + 1; name != path.end(); ++name) {
        std::vector<const platform::XmlElement*> next;
        // With the path {"A", "B", "C"}, the level is the root A, then its B children, then the C
        // children of every one of those.
        for (const platform::XmlElement* parent : level)
            for (const platform::XmlElement& child : parent->children)
                if (child.name == *name) next.push_back(&child);
        level = std::move(next);
    }
    return level;
}

}  // namespace

std::optional<std::string> xml_text_at(std::string_view document, std::initializer_list<std::string_view> path) {
    const auto root = platform::parse_xml(document);
    if (!root) return std::nullopt;
    const auto found = elements_at(*root, path);
    if (found.empty()) return std::nullopt;
    return found.front()->text;
}

std::vector<std::map<std::string, std::string>> xml_records_at(std::string_view document,
                                                               std::initializer_list<std::string_view> path) {
    const auto root = platform::parse_xml(document);
    if (!root) return {};
    std::vector<std::map<std::string, std::string>> records;
    for (const platform::XmlElement* element : elements_at(*root, path)) {
        auto& record = records.emplace_back();
        // try_emplace ignores a name already in the record, so the first child wins; an element
        // without children still yields an empty record.
        for (const platform::XmlElement& child : element->children) record.try_emplace(child.name, child.text);
    }
    return records;
}

}  // namespace reelwarden::cloud
