/*
 * Turns any bytes into valid UTF-8 text and back without loss. stored_text chooses between the
 * plain form and a NUL followed by percent escapes, and bytes_of_stored_text tells the two apart
 * by that first byte. A plain text is never unescaped, so a "%" in it stays a "%".
 */
#include "base/stored_text.h"

#include <cstdint>

#include "base/text.h"

namespace reelwarden::base {
namespace {

constexpr char escaped_mark = '\0';

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string percent_escaped(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() + 8);
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = text::utf8_sequence_length(bytes, i);
        // '%' is escaped as well, or a literal "%41" would read back as "A".
        if (length == 0 || bytes[i] == '%' || bytes[i] == '\0') {
            const auto byte = static_cast<std::uint8_t>(bytes[i]);
            out += '%';
            // The byte 0xE9 splits into 14 and 9, which gives "%E9".
            out += digits[byte >> 4];
            out += digits[byte & 0x0F];
            ++i;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string stored_text(std::string_view bytes) {
    if (text::is_valid_utf8(bytes) && bytes.find('\0') == std::string_view::npos) return std::string(bytes);
    return escaped_mark + percent_escaped(bytes);
}

std::optional<std::string> percent_unescaped(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        // Both digits must lie inside the text: for "%4", i + 2 equals the size 2, so there is no
        // result.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return bytes;
}

std::optional<std::string> bytes_of_stored_text(std::string_view text) {
    if (!text.starts_with(escaped_mark)) return std::string(text);
    text.remove_prefix(1);
    // percent_escaped writes a NUL as "%00", so a second raw NUL cannot come from stored_text.
    if (text.find(escaped_mark) != std::string_view::npos) return std::nullopt;
    return percent_unescaped(text);
}

}  // namespace reelwarden::base
