#pragma once
// Text put into the XML the program writes (ASC MHL manifests, S3 request bodies, ExifTool's escaped
// values), so that a reader gets back exactly the text that was meant.
#include <string>
#include <string_view>

namespace reelwarden::base {

// `text` for element text (or an attribute value without line breaks): & < > " as entities and CR as
// "&#13;", which a parser would otherwise read as a line feed.
std::string xml_escaped(std::string_view text);

}  // namespace reelwarden::base
