#include "base/escaped_name.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/text.h"
#include "base/utf8_path.h"

namespace reelwarden::base {
namespace {

enum class Controls : bool { kept, escaped };

// U+0000 to U+001F and U+007F in one byte, U+0080 to U+009F in two (0xC2 0x80 to 0xC2 0x9F).
bool is_control(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }
bool is_control_at(std::string_view bytes, std::size_t at, std::size_t length) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    if (length == 1) return is_control(first);
    return length == 2 && first == 0xC2 && static_cast<unsigned char>(bytes[at + 1]) < 0xA0;
}

bool reads_as_it_is(std::string_view component, Controls controls) {
    if (component.find('\\') != std::string_view::npos || !text::is_valid_utf8(component)) return false;
    if (controls == Controls::kept) return true;
    for (std::size_t i = 0; i + 1 < component.size(); ++i)
        if (static_cast<unsigned char>(component[i]) == 0xC2 && static_cast<unsigned char>(component[i + 1]) < 0xA0)
            return false;
    return std::none_of(component.begin(), component.end(), [](char c) { return is_control(c); });
}

void append_bytes_escaped(std::string_view bytes, std::string& out) {
    for (const char c : bytes) out += fmt::format("\\x{:02X}", static_cast<unsigned char>(c));
}

// The backslash is doubled in every name, UTF-8 or not, so that a name holding the text "\xE9" never
// reads as one holding the byte.
void append_escaped_component(std::string_view component, Controls controls, std::string& out) {
    if (reads_as_it_is(component, controls)) {
        out += component;
        return;
    }
    for (std::size_t i = 0; i < component.size();) {
        const std::size_t length = text::utf8_sequence_length(component, i);
        if (length == 0) {
            append_bytes_escaped(component.substr(i, 1), out);
            ++i;
            continue;
        }
        if (component[i] == '\\')
            out += "\\\\";
        else if (controls == Controls::escaped && is_control_at(component, i, length))
            append_bytes_escaped(component.substr(i, length), out);
        else
            out += component.substr(i, length);
        i += length;
    }
}

std::string escaped_components(std::string_view bytes, Controls controls) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t start = 0;;) {
        const std::size_t slash = bytes.find('/', start);
        append_escaped_component(bytes.substr(start, slash - start), controls, out);
        if (slash == std::string_view::npos) break;
        out += '/';
        start = slash + 1;
    }
    return out;
}

#ifdef _WIN32
bool lone_surrogate_at(std::wstring_view units, std::size_t i) {
    const auto unit = static_cast<char16_t>(units[i]);
    if (unit >= 0xD800 && unit <= 0xDBFF)
        return i + 1 >= units.size() || static_cast<char16_t>(units[i + 1]) < 0xDC00 ||
               static_cast<char16_t>(units[i + 1]) > 0xDFFF;
    if (unit >= 0xDC00 && unit <= 0xDFFF)
        return i == 0 || static_cast<char16_t>(units[i - 1]) < 0xD800 || static_cast<char16_t>(units[i - 1]) > 0xDBFF;
    return false;
}

// A Windows path: its UTF-16 text with each lone surrogate written "\uD800" and, for people, each control
// character as the bytes of its UTF-8 ("\x0A", "\xC2\x85"), as on Linux. A name cannot hold a backslash
// there, so nothing else needs escaping.
std::string escaped_utf16(std::wstring_view units, Controls controls) {
    std::string out;
    std::size_t run = 0;  // the start of the units not yet written
    bool exact = true;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto unit = static_cast<char16_t>(units[i]);
        const bool control = controls == Controls::escaped && (unit < 0x20 || (unit >= 0x7F && unit < 0xA0));
        if (!control && !lone_surrogate_at(units, i)) continue;
        out += utf8_path_detail::from_utf16(units.substr(run, i - run), exact);
        if (!control)
            out += fmt::format("\\u{:04X}", static_cast<unsigned>(unit));
        else if (unit < 0x80)
            out += fmt::format("\\x{:02X}", static_cast<unsigned>(unit));
        else
            out += fmt::format("\\xC2\\x{:02X}", static_cast<unsigned>(unit));
        run = i + 1;
    }
    out += utf8_path_detail::from_utf16(units.substr(run), exact);
    return out;
}
#endif

std::string path_escaped(const std::filesystem::path& path, Controls controls) {
#ifdef _WIN32
    return escaped_utf16(path.wstring(), controls);
#else
    return escaped_components(utf8_path(path), controls);
#endif
}

}  // namespace

std::string escaped_name(std::string_view bytes) { return escaped_components(bytes, Controls::escaped); }

std::string escaped_path(const std::filesystem::path& path) { return path_escaped(path, Controls::escaped); }

std::string record_path(const std::filesystem::path& path) { return path_escaped(path, Controls::kept); }

}  // namespace reelwarden::base
