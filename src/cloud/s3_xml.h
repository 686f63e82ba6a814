#pragma once
// S3's XML: answers read with an XML parser, by element path.
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reelwarden::cloud {

// Paths name elements from the root element down by their local names: the provider's namespace and
// any prefix ("s3:Code") make no difference. Texts are decoded (entities, character references, CDATA).

// The text of the first element at `path`; none when the answer is no well-formed XML or has no such element.
std::optional<std::string> xml_text_at(std::string_view document, std::initializer_list<std::string_view> path);

// For each element at `path`, in document order: the text of each of its child elements by local name
// (the first child of a name counts).
std::vector<std::map<std::string, std::string>> xml_records_at(std::string_view document,
                                                               std::initializer_list<std::string_view> path);

}  // namespace reelwarden::cloud
