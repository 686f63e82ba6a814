#pragma once
// Names as people read them in reports, kept apart. A name that is not UTF-8 (a Latin-1 "\xE9t\xE9.jpg" of
// an old card) shown with U+FFFD for its odd bytes reads the same as every other such name, so two files
// could not be told apart in a warning or a log. Here every UTF-8 name without a backslash reads as it is,
// and no two names ever read the same.
#include <filesystem>
#include <string>
#include <string_view>

namespace reelwarden::base {

// `bytes` with each '/'-separated component escaped: each byte outside UTF-8 becomes "\xHH" (upper-case
// hex) and each backslash "\\". The rest stays as it is.
std::string escaped_name(std::string_view bytes);

// The same for a path's text; on Windows a name holding a lone surrogate has it written "\uD800" instead.
std::string escaped_path(const std::filesystem::path& path);

}  // namespace reelwarden::base
