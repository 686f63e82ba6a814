/*
 * Picks the decimal unit from the exact integer and rounds only when printing: whole numbers up to
 * MB, one decimal from GB on, so 12,345 reads "12 KB".
 */
#include "base/format_bytes.h"

#include <fmt/format.h>

namespace reelwarden::base {

std::string format_bytes(std::uint64_t bytes) {
    const auto value = static_cast<double>(bytes);
    if (bytes < 1'000) return fmt::format("{} B", bytes);
    if (bytes < 1'000'000) return fmt::format("{:.0f} KB", value / 1e3);
    if (bytes < 1'000'000'000) return fmt::format("{:.0f} MB", value / 1e6);
    if (bytes < 1'000'000'000'000) return fmt::format("{:.1f} GB", value / 1e9);
    return fmt::format("{:.1f} TB", value / 1e12);
}

}  // namespace reelwarden::base
