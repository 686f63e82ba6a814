#include "platform/xml_tree.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>

namespace reelwarden::platform {
namespace {

XmlElement element_of(const xmlNode& node) {
    XmlElement element{.name = reinterpret_cast<const char*>(node.name), .text = {}};
    for (const xmlNode* child = node.children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            element.children.push_back(element_of(*child));
        else if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) && child->content)
            element.text += reinterpret_cast<const char*>(child->content);
    }
    return element;
}

}  // namespace

std::optional<XmlElement> parse_xml(std::string_view bytes) {
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "document.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        &xmlFreeDoc);
    const xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
    if (!root) return std::nullopt;
    return element_of(*root);
}

}  // namespace reelwarden::platform
