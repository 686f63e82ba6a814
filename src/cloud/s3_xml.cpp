#include "cloud/s3_xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <mutex>

namespace reelwarden::cloud {
namespace {

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(from, start)) != std::string_view::npos; start = found + from.size()) {
        out.append(text.substr(start, found - start));
        out.append(to);
    }
    out.append(text.substr(start));
    return out;
}

struct DocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using Document = std::unique_ptr<xmlDoc, DocumentFree>;

// Never from the network, no external entities, no messages on standard error.
Document parse(std::string_view text) {
    static std::once_flag ready;
    std::call_once(ready, [] { xmlInitParser(); });  // before threads parse at once
    return Document(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

bool named(const xmlNode* node, std::string_view name) {
    return node->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char*>(node->name);
}

std::string text_of(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

// Every element at `path`, in document order.
std::vector<const xmlNode*> elements_at(const xmlDoc* document, std::initializer_list<std::string_view> path) {
    std::vector<const xmlNode*> level;
    const xmlNode* root = xmlDocGetRootElement(document);
    if (!root || path.size() == 0 || !named(root, *path.begin())) return {};
    level.push_back(root);
    for (auto name = path.begin() + 1; name != path.end(); ++name) {
        std::vector<const xmlNode*> next;
        for (const xmlNode* parent : level)
            for (const xmlNode* child = parent->children; child; child = child->next)
                if (named(child, *name)) next.push_back(child);
        level = std::move(next);
    }
    return level;
}

}  // namespace

std::string xml_escape(std::string_view text) {
    std::string out = replace_all(text, "&", "&amp;");
    out = replace_all(out, "<", "&lt;");
    out = replace_all(out, ">", "&gt;");
    return replace_all(out, "\"", "&quot;");
}

std::optional<std::string> xml_text_at(std::string_view document, std::initializer_list<std::string_view> path) {
    const Document parsed = parse(document);
    if (!parsed) return std::nullopt;
    const auto found = elements_at(parsed.get(), path);
    if (found.empty()) return std::nullopt;
    return text_of(found.front());
}

std::vector<std::map<std::string, std::string>> xml_records_at(std::string_view document,
                                                               std::initializer_list<std::string_view> path) {
    const Document parsed = parse(document);
    if (!parsed) return {};
    std::vector<std::map<std::string, std::string>> records;
    for (const xmlNode* element : elements_at(parsed.get(), path)) {
        auto& record = records.emplace_back();
        for (const xmlNode* child = element->children; child; child = child->next)
            if (child->type == XML_ELEMENT_NODE)
                record.try_emplace(reinterpret_cast<const char*>(child->name), text_of(child));
    }
    return records;
}

}  // namespace reelwarden::cloud
