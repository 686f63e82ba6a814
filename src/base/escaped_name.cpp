#include "base/escaped_name.h"

#include <fmt/format.h>

#include "base/text.h"
#include "base/utf8_path.h"

namespace reelwarden::base {
namespace {

// The backslash is doubled in every name, UTF-8 or not, so that a name holding the text "\xE9" never
// reads as one holding the byte.
void append_escaped_component(std::string_view component, std::string& out) {
    if (text::is_valid_utf8(component) && component.find('\\') == std::string_view::npos) {
        out += component;
        return;
    }
    for (std::size_t i = 0; i < component.size();) {
        const std::size_t length = text::utf8_sequence_length(component, i);
        if (length == 0) {
            out += fmt::format("\\x{:02X}", static_cast<unsigned char>(component[i]));
            ++i;
        } else if (component[i] == '\\') {
            out += "\\\\";
            ++i;
        } else {
            out += component.substr(i, length);
            i += length;
        }
    }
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

// A Windows path: its UTF-16 text with each lone surrogate written "\uD800". A name cannot hold a backslash
// there, so nothing else needs escaping.
std::string escaped_utf16(std::wstring_view units) {
    std::string out;
    std::size_t run = 0;  // the start of the units not yet written
    bool exact = true;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (!lone_surrogate_at(units, i)) continue;
        out += utf8_path_detail::from_utf16(units.substr(run, i - run), exact);
        out += fmt::format("\\u{:04X}", static_cast<unsigned>(static_cast<char16_t>(units[i])));
        run = i + 1;
    }
    out += utf8_path_detail::from_utf16(units.substr(run), exact);
    return out;
}
#endif

}  // namespace

std::string escaped_name(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t start = 0;;) {
        const std::size_t slash = bytes.find('/', start);
        append_escaped_component(bytes.substr(start, slash - start), out);
        if (slash == std::string_view::npos) break;
        out += '/';
        start = slash + 1;
    }
    return out;
}

std::string escaped_path(const std::filesystem::path& path) {
#ifdef _WIN32
    return escaped_utf16(path.wstring());
#else
    return escaped_name(utf8_path(path));
#endif
}

}  // namespace reelwarden::base
