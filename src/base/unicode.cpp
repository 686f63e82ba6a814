/*
 * Converts between UTF-8 bytes and code points. decode first repairs its input through to_display,
 * so its loop can rely on every sequence being whole, and encode picks one to four bytes by the
 * size of the code point. Bytes that were not valid UTF-8 come back from a round trip as U+FFFD,
 * not as they were.
 */
#include "base/unicode.h"

#include "base/text.h"

namespace reelwarden::base::unicode {

std::u32string decode(std::string_view utf8) {
    const std::string valid = text::to_display(utf8);
    std::u32string out;
    out.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size();) {
        const auto lead = static_cast<unsigned char>(valid[i]);
        // The lead byte alone gives the length, which holds only because `valid` has no stray
        // continuation bytes or cut-off sequences.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(valid[i + k]) & 0x3F);
        out += code;
        i += length;
    }
    return out;
}

std::string encode(std::u32string_view code_points) {
    std::string out;
    out.reserve(code_points.size());
    for (char32_t c : code_points) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // U+00E9 is written here: its top bits are 3, giving C3, and its low six are 0x29,
            // giving A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace reelwarden::base::unicode
