/*
 * Formats counts for display, with the grouping done in format_count.
 */
#include "base/count_text.h"

#include <fmt/format.h>

namespace reelwarden::base {

std::string format_count(std::uint64_t count) {
    const std::string digits = std::to_string(count);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: for 1234567, before index 1
        // (6 left) and index 4 (3 left).
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string files_count_text(std::uint64_t count) {
    return count == 1 ? std::string("1 file") : fmt::format("{} files", format_count(count));
}

std::string files_count_text_opt(std::int32_t count) {
    // The sign is tested before the cast, which would turn -1 into 18446744073709551615.
    return count < 0 ? std::string() : files_count_text(static_cast<std::uint64_t>(count));
}

std::string label_with_count(std::string_view label, std::int32_t count) {
    if (count < 0) return std::string(label);
    return fmt::format("{} ({})", label, format_count(static_cast<std::uint64_t>(count)));
}

}  // namespace reelwarden::base
