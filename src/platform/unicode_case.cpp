/*
 * Answers character classes from the system's tables and changes the case of UTF-8 text by
 * decoding it to code points, mapping each one and encoding the result.
 */
#include "platform/unicode_case.h"

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"
#include "platform/unicode_tables.h"

namespace reelwarden::platform::unicode {

bool is_alphanumeric(char32_t c) { return platform::is_alphanumeric(c); }

bool is_space(char32_t c) { return platform::is_space(c); }

bool is_lower(char32_t c) { return platform::is_lower(c); }

std::string to_lower(std::string_view utf8) {
    // Most names and paths are ASCII, where lowering is A-Z alone; the plan lowers several per file.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return base::text::ascii_lower(utf8);
    std::u32string code_points = base::unicode::decode(utf8);
    for (char32_t& c : code_points) c = platform::to_lower(c);
    return base::unicode::encode(code_points);
}

// Has no ASCII shortcut, so each call decodes. The mapping gives one code point for one, so "ß"
// can never become "SS".
std::string to_upper(std::string_view utf8) {
    std::u32string code_points = base::unicode::decode(utf8);
    for (char32_t& c : code_points) c = platform::to_upper(c);
    return base::unicode::encode(code_points);
}

}  // namespace reelwarden::platform::unicode
