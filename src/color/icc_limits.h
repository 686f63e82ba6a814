#pragma once
// Limits on what an ICC profile may ask a parser to allocate, and a tag table that stays inside the
// profile, checked on the raw bytes before lcms2 sees them (it reads tags only when they are used):
// profiles embedded in images come from anywhere.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reelwarden::color {

inline constexpr std::size_t max_clut_entries = 10'000'000;
inline constexpr std::size_t max_curve_entries = 40'000;
inline constexpr unsigned max_clut_inputs = 15;

// The words for a profile of `size` bytes, too long to be parsed.
std::string profile_size_exceeded(std::uint64_t size);
// What is wrong with the profile, in words; none when its tags lie inside it and keep within every
// limit. Tags of other types are left to the parser.
std::optional<std::string> icc_limit_exceeded(std::string_view bytes);

}  // namespace reelwarden::color
