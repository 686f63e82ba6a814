#pragma once
// Helpers on byte strings as text: UTF-8 validity, display with U+FFFD, trimming, ASCII case.
#include <string>
#include <string_view>

namespace reelwarden::base::text {
bool is_valid_utf8(std::string_view bytes);
// The length of the valid UTF-8 sequence that starts at `at`, or 0 when none does.
std::size_t utf8_sequence_length(std::string_view bytes, std::size_t at);
// Text for people: invalid UTF-8 bytes become U+FFFD.
std::string to_display(std::string_view bytes);
// The bytes with each one that is not part of valid UTF-8 replaced by `replacement`.
std::string replace_invalid_utf8(std::string_view bytes, std::string_view replacement);
// The text without the characters of Unicode's White_Space property at either end.
std::string_view trim(std::string_view text);
std::string_view trim_start(std::string_view text);
std::string_view trim_end(std::string_view text);
// Equal when ASCII letters are compared without regard to case and every other byte exactly.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);
// The text with its ASCII letters in lower or in upper case; every other byte stays as it is.
std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);
}
