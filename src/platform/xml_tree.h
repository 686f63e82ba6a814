#pragma once
// XML that comes from outside, read as a tree of elements by the system's XML reader (libxml2 on Linux,
// XmlLite on Windows), never reaching the network. A document that declares a document type is no tree on
// either system: what its entities would put in is never read as what the document says.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reelwarden::platform {

struct XmlAttribute {
    std::string name;   // the local name, without a namespace prefix
    std::string value;  // with its references replaced, in UTF-8
    bool operator==(const XmlAttribute&) const = default;
};

struct XmlElement {
    std::string name;  // the local name, without a namespace prefix
    std::string text;  // the element's own text and CDATA, in document order, in UTF-8
    std::vector<XmlElement> children{};
    std::vector<XmlAttribute> attributes{};  // in document order; namespace declarations are not attributes
    // Where its end tag's "</" stands in the bytes read, so that a document can be added to in place; none
    // for an empty-element tag ("<a/>").
    std::optional<std::size_t> end_tag{};
    bool operator==(const XmlElement&) const = default;

    // The value of the attribute of that local name; none when it has none.
    std::optional<std::string> attribute(std::string_view local_name) const {
        for (const XmlAttribute& each : attributes)
            if (each.name == local_name) return each.value;
        return std::nullopt;
    }
};

// The root element; none when the bytes are not well-formed XML or declare a document type.
std::optional<XmlElement> parse_xml(std::string_view bytes);

}  // namespace reelwarden::platform
