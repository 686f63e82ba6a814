#pragma once
// A path's text with "/" between its components on either build, so a test writes the paths it expects once.
#include <algorithm>
#include <filesystem>
#include <string>

#include "base/utf8_path.h"

namespace reelwarden::testing {

inline std::string generic_utf8_path(const std::filesystem::path& path) {
    std::string text = base::utf8_path(path);
    if constexpr (std::filesystem::path::preferred_separator == '\\') std::ranges::replace(text, '\\', '/');
    return text;
}

}  // namespace reelwarden::testing
