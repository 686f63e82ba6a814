#pragma once
// Paths are UTF-8 text inside the program. On Linux that is the path's own bytes; on Windows the system
// keeps UTF-16, and a narrow std::filesystem::path there would read the ANSI code page instead.
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/text.h"

namespace reelwarden {

inline std::string utf8_path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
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

}  // namespace reelwarden
