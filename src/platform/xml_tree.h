#pragma once
// XML that comes from outside, read as a tree of elements by the system's XML reader (libxml2 on Linux,
// XmlLite on Windows), never reaching the network.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reelwarden::platform {

struct XmlElement {
    std::string name;  // the local name, without a namespace prefix
    std::string text;  // the element's own text and CDATA, in document order, in UTF-8
    std::vector<XmlElement> children{};
    bool operator==(const XmlElement&) const = default;
};

// The root element; none when the bytes are not well-formed XML.
std::optional<XmlElement> parse_xml(std::string_view bytes);

}  // namespace reelwarden::platform
