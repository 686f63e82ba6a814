#pragma once
// The small XML readers and writer of S3 answers and requests; no general XML parser.
#include <optional>
#include <string>
#include <string_view>

namespace reelwarden::cloud {

// Decodes &quot; &lt; &gt; and, last, &amp;, so an escaped entity decodes only once.
std::string xml_unescape(std::string_view text);

// Escapes & < > and " for element text.
std::string xml_escape(std::string_view text);

// The decoded text between the first "<tag>" and the first "</tag>" after it; none when either is missing.
std::optional<std::string> xml_tag_text(std::string_view text, std::string_view tag);

}  // namespace reelwarden::cloud
