#pragma once
// Object keys and stored paths from a name's own bytes, by one rule for every name: each byte outside valid
// UTF-8 is written "%XX" and "%" itself "%25". A UTF-8 name without "%" is thus its own text, no two names
// share a text (a real "caf%E9.JPG" is not the Latin-1 "caf\xE9.JPG"), and the text reads back to the bytes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace reelwarden::cloud {

// The bytes in the escaped form.
std::string percent_escaped_name(std::string_view bytes);

// The bytes of a text in the escaped form; none when a "%" does not begin two upper-case hex digits.
std::optional<std::string> percent_unescaped_name(std::string_view text);

// The key of `path` below `root`: its components each by percent_escaped_name, joined with "/"; empty for the root
// itself; none when `path` is not below `root`.
std::optional<std::string> object_key_below(const std::filesystem::path& root, const std::filesystem::path& path);

}  // namespace reelwarden::cloud
