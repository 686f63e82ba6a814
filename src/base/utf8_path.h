#pragma once
// Paths are UTF-8 text inside the program. On Linux that is the path's own bytes; on Windows the system
// keeps UTF-16, and a narrow std::filesystem::path there would read the ANSI code page instead. So a name
// crosses between std::string and std::filesystem::path only through these helpers.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/text.h"
#include "base/unicode.h"

namespace reelwarden::base {

namespace utf8_path_detail {
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD and clears `exact`.
inline std::string from_utf16(std::wstring_view units, bool& exact) {
    std::u32string code_points;
    code_points.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = static_cast<char16_t>(units[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(units[++i]) - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
            exact = false;
        }
        code_points += c;
    }
    return unicode::encode(code_points);
}
}  // namespace utf8_path_detail

// The Windows build deprecates path's own narrow conversions (cmake/windows_path_guard.cmake); these helpers
// are the one place that may use them, and only where the narrow form is the path's own bytes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

// The path's text exactly, or none where UTF-8 cannot hold it (a lone surrogate in a Windows name).
inline std::optional<std::string> exact_utf8_path(const std::filesystem::path& path) {
    if constexpr (std::is_same_v<std::filesystem::path::value_type, wchar_t>) {
        bool exact = true;
        std::string text = utf8_path_detail::from_utf16(path.wstring(), exact);
        if (!exact) return std::nullopt;
        return text;
    } else {
        return path.string();
    }
}

// The path's text; on Windows a lone surrogate becomes U+FFFD.
inline std::string utf8_path(const std::filesystem::path& path) {
    if constexpr (std::is_same_v<std::filesystem::path::value_type, wchar_t>) {
        bool exact = true;
        return utf8_path_detail::from_utf16(path.wstring(), exact);
    } else {
        return path.string();
    }
}

// Windows names are UTF-16, which bytes that are not UTF-8 cannot become: there they are replaced by U+FFFD.
inline std::filesystem::path path_from_utf8(std::string_view text) {
    if constexpr (std::is_same_v<std::filesystem::path::value_type, wchar_t>) {
        if (!text::is_valid_utf8(text)) {
            const std::string valid = text::to_display(text);
            return std::filesystem::path(
                std::u8string_view(reinterpret_cast<const char8_t*>(valid.data()), valid.size()));
        }
    }
    return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

#pragma GCC diagnostic pop

// The path as people read it: UTF-8, with bytes that are not UTF-8 replaced by U+FFFD.
inline std::string display_path(const std::filesystem::path& path) { return text::to_display(utf8_path(path)); }

}  // namespace reelwarden::base
