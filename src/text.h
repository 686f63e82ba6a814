#pragma once
#include <string>
#include <string_view>

namespace reelwarden::text {
bool is_valid_utf8(std::string_view bytes);
// Text for people: invalid UTF-8 bytes become U+FFFD.
std::string to_display(std::string_view bytes);
// The text without the characters of Unicode's White_Space property at either end.
std::string_view trim(std::string_view text);
}
