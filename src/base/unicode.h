#pragma once
// UTF-8 text to code points and back.
#include <string>
#include <string_view>

namespace reelwarden::base::unicode {

// Code points of UTF-8 text; invalid bytes become U+FFFD.
std::u32string decode(std::string_view utf8);
std::string encode(std::u32string_view code_points);

}  // namespace reelwarden::base::unicode
