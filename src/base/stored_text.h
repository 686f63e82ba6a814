#pragma once
// Names are bytes, but the program's own files (settings, queues, caches) are JSON, which holds only
// UTF-8 text. A name that is UTF-8 is stored as it stands; any other is stored escaped, behind a NUL,
// which no path and no UTF-8 name stored as it stands can begin with, so every stored text reads back
// to the one name it came from. A reader that knows no escapes sees a path that names nothing.
#include <optional>
#include <string>
#include <string_view>

namespace reelwarden::base {

// The bytes with '%', NUL and every byte that is not part of valid UTF-8 written as %XX (upper-case hex).
std::string percent_escaped(std::string_view bytes);

// The bytes of a percent_escaped text; none when a '%' does not begin two upper-case hex digits. Only the
// case written is read, so that each text stands for one name: "%e9" beside "%E9" would give two texts
// (two object keys, two stored paths) for the same bytes.
std::optional<std::string> percent_unescaped(std::string_view text);

// The bytes themselves when they are valid UTF-8 without a NUL; otherwise NUL and percent_escaped(bytes).
std::string stored_text(std::string_view bytes);

// The bytes a stored text came from; none for an escaped text whose escapes are malformed.
std::optional<std::string> bytes_of_stored_text(std::string_view text);

}  // namespace reelwarden::base
