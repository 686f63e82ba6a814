/*
 * Walks the raw bytes of an ICC profile and reports the first limit it breaks, in words fit for a
 * message. `icc_limit_exceeded` checks the total size, then the tag table, then each tag's place,
 * and passes the tag's bytes to `check_tag`, which looks at the counts that curves and look-up
 * tables declare. No result means nothing was exceeded, not that the profile parses.
 */
#include "color/icc_limits.h"

#include <cstdint>
#include <fmt/format.h>

#include "color/profiles.h"

namespace reelwarden::color {
namespace {

// A look-up table with a grid per input gives its grids in 16 bytes, whatever its inputs.
constexpr std::size_t clut_grid_bytes = 16;

// Does no bounds check: the caller must know that four bytes exist at `at`. The casts through
// `std::uint8_t` keep bytes of 0x80 and above from being sign-extended.
std::uint32_t be32(std::string_view b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}
std::uint16_t be16(std::string_view b, std::size_t at) {
    return std::uint16_t((std::uint8_t(b[at]) << 8) | std::uint8_t(b[at + 1]));
}

std::string too_many_curve_entries(std::uint64_t count) {
    return fmt::format("a tone curve has {} entries (at most {})", count, max_curve_entries);
}
std::string too_many_clut_entries(std::uint64_t count) {
    return fmt::format("a colour look-up table has {} entries (at most {})", count, max_clut_entries);
}

// What is wrong with a look-up table of grid^inputs × outputs entries, multiplied only until it passes the
// limit. Its inputs are checked first: a table with a grid per input holds no more grids than that.
std::optional<std::string> check_clut(const std::uint8_t* grid, bool uniform, unsigned inputs, unsigned outputs) {
    // This must come before the loop, which reads `grid[i]` for each input when the grids differ:
    // 15 inputs stay inside the 16 grid bytes.
    if (inputs > max_clut_inputs)
        return fmt::format("a colour look-up table has {} inputs (at most {})", inputs, max_clut_inputs);
    std::uint64_t entries = outputs;
    // A grid of 33 with 3 inputs and 3 outputs gives 3 × 33 × 33 × 33 = 107,811 entries. Stopping
    // once past the limit keeps the product far below 64 bits, so the number reported may be
    // smaller than the full table.
    for (unsigned i = 0; i < inputs && entries <= max_clut_entries; ++i) entries *= uniform ? grid[0] : grid[i];
    if (entries > max_clut_entries) return too_many_clut_entries(entries);
    return std::nullopt;
}

std::optional<std::string> check_tag(std::string_view tag) {
    if (tag.size() < 12) return std::nullopt;
    const std::string_view type = tag.substr(0, 4);
    if (type == "curv") {
        const std::uint32_t count = be32(tag, 8);
        if (count > max_curve_entries) return too_many_curve_entries(count);
    } else if ((type == "mft1" || type == "mft2") && tag.size() >= 52) {
        const auto grid = std::uint8_t(tag[10]);
        if (auto exceeded = check_clut(&grid, true, std::uint8_t(tag[8]), std::uint8_t(tag[9]))) return exceeded;
        if (type == "mft2") {
            for (const std::uint16_t count : {be16(tag, 48), be16(tag, 50)})
                if (count > max_curve_entries) return too_many_curve_entries(count);
        }
    } else if ((type == "mAB " || type == "mBA ") && tag.size() >= 32) {
        // The offset counts from the start of the tag, and zero means it has no such table.
        const std::uint32_t clut = be32(tag, 24);
        if (clut != 0 && clut <= tag.size() && tag.size() - clut >= clut_grid_bytes) {
            const auto* grid = reinterpret_cast<const std::uint8_t*>(tag.data() + clut);
            if (auto exceeded = check_clut(grid, false, std::uint8_t(tag[8]), std::uint8_t(tag[9]))) return exceeded;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string profile_size_exceeded(std::uint64_t size) {
    return fmt::format("the profile is {} bytes long (at most {})", size, max_profile_bytes);
}

std::optional<std::string> icc_limit_exceeded(std::string_view bytes) {
    if (bytes.size() > max_profile_bytes) return profile_size_exceeded(bytes.size());
    // The 128-byte header and the 4-byte tag count must be there before the count can be read.
    if (bytes.size() < 132) return std::nullopt;
    const std::uint64_t count = be32(bytes, 128);
    // Computed in 64 bits, so that a huge count cannot wrap. Ten tags need 132 + 120 = 252 bytes;
    // past this check, the reads of each entry stay inside the profile.
    if (132 + 12 * count > bytes.size()) return "the tag table lies outside the profile";
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::size_t entry = 132 + 12 * i;
        const std::uint64_t offset = be32(bytes, entry + 4), size = be32(bytes, entry + 8);
        // The size is compared with what remains after the offset: in a 256-byte profile, a tag of
        // 100 bytes at 200 is refused, as only 56 remain.
        if (offset >= bytes.size() || size > bytes.size() - offset) return "a tag lies outside the profile";
        if (auto exceeded = check_tag(bytes.substr(offset, size))) return exceeded;
    }
    return std::nullopt;
}

}  // namespace reelwarden::color
