#pragma once
// Character classes and case of UTF-8 text, by the system's Unicode tables whatever the process locale.
#include <string>
#include <string_view>

namespace reelwarden::platform::unicode {

// Letters and digits in the Unicode sense (alphabetic or numeric).
bool is_alphanumeric(char32_t c);
bool is_space(char32_t c);
bool is_lower(char32_t c);  // Unicode lower-case letters, not only a to z

// Lower case of every code point, for comparing names without regard to case.
std::string to_lower(std::string_view utf8);
std::string to_upper(std::string_view utf8);

}  // namespace reelwarden::platform::unicode
