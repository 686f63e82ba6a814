/*
 * Classifies characters and changes their case with the system's own tables. These work on UTF-16,
 * so each code point is converted on the way in, and a mapped one is put together again on the way
 * out. The invariant locale keeps case mapping independent of the user's language.
 */
#include "platform/unicode_tables.h"

#include <windows.h>

#include <string>

namespace reelwarden::platform {
namespace {

std::wstring utf16_of(char32_t c) {
    if (c < 0x10000) return std::wstring(1, static_cast<wchar_t>(c));
    const char32_t v = c - 0x10000;
    // For U+1F600, v is 0xF600: the upper ten bits give 0xD83D, the lower ten 0xDE00.
    return {static_cast<wchar_t>(0xD800 + (v >> 10)), static_cast<wchar_t>(0xDC00 + (v & 0x3FF))};
}

// The character's CT_CTYPE1 class; a code point beyond the Basic Multilingual Plane has none here.
WORD ctype1(char32_t c) {
    if (c >= 0x10000 || (c >= 0xD800 && c < 0xE000)) return 0;
    const auto unit = static_cast<wchar_t>(c);
    WORD type = 0;
    return GetStringTypeW(CT_CTYPE1, &unit, 1, &type) ? type : 0;
}

char32_t mapped(char32_t c, DWORD how) {
    if (c >= 0xD800 && c < 0xE000) return c;
    const std::wstring in = utf16_of(c);
    wchar_t out[4]{};
    const int length = LCMapStringEx(LOCALE_NAME_INVARIANT, how, in.data(), static_cast<int>(in.size()), out, 4,
                                     nullptr, nullptr, 0);
    if (length == 1) return out[0];
    // Two units are one character only when they form a surrogate pair; two separate letters fall
    // through, and the character stays as it was.
    if (length == 2 && out[0] >= 0xD800 && out[0] < 0xDC00)
        return 0x10000 + ((static_cast<char32_t>(out[0]) - 0xD800) << 10) + (static_cast<char32_t>(out[1]) - 0xDC00);
    return c;  // no one-to-one mapping
}

}  // namespace

bool is_alphanumeric(char32_t c) { return (ctype1(c) & (C1_ALPHA | C1_DIGIT)) != 0; }

bool is_space(char32_t c) { return (ctype1(c) & C1_SPACE) != 0; }

bool is_lower(char32_t c) { return (ctype1(c) & C1_LOWER) != 0; }

char32_t to_lower(char32_t c) { return mapped(c, LCMAP_LOWERCASE); }

char32_t to_upper(char32_t c) { return mapped(c, LCMAP_UPPERCASE); }

}  // namespace reelwarden::platform
