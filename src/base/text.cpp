/*
 * Checks, trims, repairs and changes the case of byte strings. utf8_sequence_length decides what
 * is valid: the loops that walk UTF-8 move by the length it gives and take 0 as a bad byte. The
 * trim functions return views into the caller's bytes, which must outlive them, while the case and
 * replacement functions return new strings.
 */
#include "base/text.h"

#include <algorithm>

#include <cstdint>

#include "base/ascii.h"

namespace reelwarden::base::text {
namespace {

// The code point of the valid sequence at `i` (of `length` bytes).
std::uint32_t code_point(std::string_view s, std::size_t i, std::size_t length) {
    // Nothing is checked here, so `length` must be a non-zero result of utf8_sequence_length for
    // the same place.
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    if (length == 1) return byte(i);
    // The mask keeps the lead byte's own bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // E3 80 80 gives 3, then 0xC0, then 0x3000, the ideographic space.
    std::uint32_t code = byte(i) & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (byte(i + k) & 0x3F);
    return code;
}

bool is_white_space(std::uint32_t code) {
    return (code >= 0x09 && code <= 0x0D) || code == 0x20 || code == 0x85 || code == 0xA0 || code == 0x1680 ||
           (code >= 0x2000 && code <= 0x200A) || code == 0x2028 || code == 0x2029 || code == 0x202F || code == 0x205F ||
           code == 0x3000;
}

}  // namespace

std::size_t utf8_sequence_length(std::string_view s, std::size_t i) {
    if (i >= s.size()) return 0;
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t code = 0;
    // The lead ranges leave out C0 and C1, which could begin only overlong forms, and F5 upwards,
    // which would pass U+10FFFF. A continuation byte in the lead's place gives 0 too.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else
        return 0;
    // A sequence cut off by the end of the text is refused before its missing bytes would be read.
    if (i + length > s.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

std::string_view trim_start(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t length = utf8_sequence_length(text, start);
        // An invalid byte ends the trimming and is kept. The length is tested first because
        // code_point needs a valid sequence.
        if (length == 0 || !is_white_space(code_point(text, start, length))) break;
        start += length;
    }
    return text.substr(start);
}

std::string_view trim_end(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0) {
        // Step back to the first byte of the last sequence.
        std::size_t begin = end - 1;
        while (begin > 0 && (static_cast<std::uint8_t>(text[begin]) & 0xC0) == 0x80 && end - begin < 4) --begin;
        const std::size_t length = utf8_sequence_length(text, begin);
        // The sequence must reach exactly to `end`. For a space followed by a stray 0x80, the step
        // back lands on the space, whose length 1 is not 2, so both bytes stay.
        if (length != end - begin || !is_white_space(code_point(text, begin, length))) break;
        end = begin;
    }
    return text.substr(0, end);
}

std::string_view trim(std::string_view text) { return trim_end(trim_start(text)); }

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    // The sizes are compared first, since std::equal reads as many bytes of `b` as `a` has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii::lower(x) == ascii::lower(y); });
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), ascii::lower<char>);
    return out;
}

std::string ascii_upper(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), ascii::upper<char>);
    return out;
}

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8_sequence_length(bytes, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string to_display(std::string_view bytes) { return replace_invalid_utf8(bytes, "\xEF\xBF\xBD"); }

std::string replace_invalid_utf8(std::string_view bytes, std::string_view replacement) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8_sequence_length(bytes, i);
        if (length == 0) {
            out += replacement;
            // Only one byte is passed over, so each bad byte gets its own replacement: E2 82
            // before an "a" gives two replacements and then the "a".
            ++i;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

}  // namespace reelwarden::base::text
