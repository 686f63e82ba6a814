#pragma once
// Counts as people read them: grouped digits, "1 file" and "12 files", labels with a count.
#include <cstdint>
#include <string>
#include <string_view>

namespace reelwarden::base {
// Decimal digits grouped by threes with ",": 1234567 gives "1,234,567".
std::string format_count(std::uint64_t count);
// "1 file" or "{} files".
std::string files_count_text(std::uint64_t count);
// Empty for a negative count, else as files_count_text.
std::string files_count_text_opt(std::int32_t count);
// "{label} ({count})"; a negative count gives the label alone.
std::string label_with_count(std::string_view label, std::int32_t count);
}  // namespace reelwarden::base
