#pragma once
// Names as people read them in reports, kept apart. A name that is not UTF-8 (a Latin-1 "\xE9t\xE9.jpg" of
// an old card) shown with U+FFFD for its odd bytes reads the same as every other such name, so two files
// could not be told apart in a warning or a log; a line feed in a name splits its line in two, and \x01 is
// not seen at all. Here every UTF-8 name without a backslash or a control character reads as it is, and no
// two names ever read the same.
#include <filesystem>
#include <string>
#include <string_view>

namespace reelwarden::base {

// `bytes` with each '/'-separated component escaped: each byte outside UTF-8, and each byte of a control
// character (U+0000 to U+001F, U+007F to U+009F: a line feed, \x01, U+0085), becomes "\xHH" (upper-case hex)
// and each backslash "\\". The rest stays as it is.
std::string escaped_name(std::string_view bytes);

// The same for a path's text; on Windows a name holding a lone surrogate has it written "\uD800" instead.
std::string escaped_path(const std::filesystem::path& path);

// The same for a record that holds any text (a transfer log's field, quoted where it must be): only what is not
// UTF-8 (or on Windows a lone surrogate) and the backslashes are escaped, so the record keeps a name's control
// characters as they are.
std::string record_path(const std::filesystem::path& path);

}  // namespace reelwarden::base
