/*
 * Parses XML bytes with libxml2 into a tree of XmlElement, noting where in the input the end tags
 * begin. parse_xml puts two handlers into the parser: end_element records offsets in an EndTags
 * reached through the context's _private, and internal_subset stops at a document type. Once the
 * parse has succeeded, element_of copies the libxml2 tree and looks up the offsets by node
 * address, so the document must live until that copy is done.
 */
#include "platform/xml_tree.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace reelwarden::platform {
namespace {

// The end tags' places by element, noted as the parser meets them.
struct EndTags {
    std::string_view bytes;
    xmlParserCtxtPtr context = nullptr;
    std::unordered_map<const xmlNode*, std::size_t> at;
    bool document_type = false;
};

// A document type is met before anything it declares is used: the parse stops there.
void internal_subset(void* user, const xmlChar*, const xmlChar*, const xmlChar*) {
    const auto context = static_cast<xmlParserCtxtPtr>(user);
    static_cast<EndTags*>(context->_private)->document_type = true;
    xmlStopParser(context);
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The parser calls this right after the ">" that ends an element. In the document's own bytes (not in an
// entity's replacement text) that ">" closes "</" name S? ">", or is the end of "<name .../>".
void end_element(void* user, const xmlChar* local_name, const xmlChar* prefix, const xmlChar* uri) {
    const auto context = static_cast<xmlParserCtxtPtr>(user);
    auto& tags = *static_cast<EndTags*>(context->_private);
    // Read before the handler at the end runs, since that one pops the element and makes its
    // parent the current node.
    const xmlNode* node = context->node;
    const long consumed = xmlByteConsumed(context);
    // With more than one input on the stack the parser is inside an entity, and the count would
    // not be an offset into these bytes.
    if (context == tags.context && context->inputNr == 1 && node && consumed > 0 &&
        static_cast<std::size_t>(consumed) <= tags.bytes.size()) {
        const std::string_view before = tags.bytes.substr(0, static_cast<std::size_t>(consumed));
        std::string name = reinterpret_cast<const char*>(local_name);
        if (prefix) name = std::string(reinterpret_cast<const char*>(prefix)) + ":" + name;
        // For "<a>hi</a >" consumed is 10, so this starts at 9 and steps back over the space to 8;
        // "</a" is three bytes long, which gives 5.
        std::size_t end = before.size() - 1;  // at the ">"
        while (end > 0 && is_space(before[end - 1])) --end;
        const std::string tag = "</" + name;
        if (before.ends_with('>') && end >= tag.size() && before.substr(end - tag.size(), tag.size()) == tag)
            tags.at[node] = end - tag.size();
    }
    xmlSAX2EndElementNs(user, local_name, prefix, uri);
}

std::string text_of(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : std::string(); }

XmlElement element_of(const xmlNode& node, const EndTags& tags) {
    XmlElement element{.name = text_of(node.name), .text = {}};
    // Text on either side of a child element is joined: "<a>x<b>y</b>z</a>" gives a the text "xz".
    for (const xmlNode* child = node.children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            element.children.push_back(element_of(*child, tags));
        else if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) && child->content)
            element.text += text_of(child->content);
    }
    for (const xmlAttr* attribute = node.properties; attribute; attribute = attribute->next) {
        // libxml2 allocates this string for the caller, who must free it; a null result becomes
        // empty text.
        const std::unique_ptr<xmlChar, decltype(xmlFree)> value(xmlNodeListGetString(node.doc, attribute->children, 1),
                                                                xmlFree);
        element.attributes.push_back({text_of(attribute->name), text_of(value.get())});
    }
    // An element written as "<name/>" has no entry and keeps end_tag's default.
    if (const auto end = tags.at.find(&node); end != tags.at.end()) element.end_tag = end->second;
    return element;
}

}  // namespace

std::optional<XmlElement> parse_xml(std::string_view bytes) {
    static std::once_flag ready;
    std::call_once(ready, [] { xmlInitParser(); });  // before threads (the uploads') parse at once
    const std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(
        xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size())), &xmlFreeParserCtxt);
    if (!context || !context->sax) return std::nullopt;
    EndTags tags{.bytes = bytes, .context = context.get(), .at = {}};
    context->_private = &tags;
    // Set before the parse begins; end_element still passes each call on to libxml2's own handler,
    // without which the tree would not be built.
    context->sax->endElementNs = end_element;
    context->sax->internalSubset = internal_subset;
    xmlCtxtUseOptions(context.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlParseDocument(context.get());
    // Freeing the context does not free its document, so it is owned here, also on the early
    // returns below.
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(context->myDoc, &xmlFreeDoc);
    context->myDoc = nullptr;
    if (!context->wellFormed || tags.document_type) return std::nullopt;
    const xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
    if (!root) return std::nullopt;
    return element_of(*root, tags);
}

}  // namespace reelwarden::platform
