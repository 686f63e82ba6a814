/*
 * Builds the loupe's time text and maps its speed choice to a factor. For a timecode, the start
 * text is parsed into a frame count, the frames elapsed at the position are added, and the sum is
 * formatted at the rounded frame rate. Bad or huge input falls back to zero or is capped instead
 * of failing.
 */
#include "loupe_window/time_and_speed.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "base/hms_text.h"
#include "clock/timecode.h"

namespace reelwarden::loupe_window {
namespace {

// One leading '+' is accepted; a minus sign, an empty piece or a value beyond 64 bits gives
// nothing.
std::optional<std::uint64_t> unsigned_number(std::string_view piece) {
    while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front()))) piece.remove_prefix(1);
    while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back()))) piece.remove_suffix(1);
    if (piece.starts_with('+')) piece.remove_prefix(1);
    if (piece.empty()) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

std::uint64_t saturating_round(double value) {
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(value > 0)) return 0;
    const double rounded = std::round(value);
    // Converting a double that does not fit is undefined, so the cap sits just below 2^64, about
    // 1.845e19.
    return rounded >= 1.8e19 ? std::numeric_limits<std::uint64_t>::max() : std::uint64_t(rounded);
}

}  // namespace

StartTimecode parse_start_timecode(std::optional<std::string_view> tc_start, std::uint32_t frames_per_second) {
    if (!tc_start) return {};
    std::vector<std::uint64_t> numbers;
    char last_separator = 0;
    std::size_t from = 0;
    // Runs one step past the end so that the last number is closed like the others. An empty
    // piece, as in "1::2:3", discards the whole text.
    for (std::size_t i = 0; i <= tc_start->size(); ++i) {
        if (i < tc_start->size() && (*tc_start)[i] != ':' && (*tc_start)[i] != ';') continue;
        const auto number = unsigned_number(tc_start->substr(from, i - from));
        if (!number) return {};
        numbers.push_back(*number);
        // Each separator replaces the one before, leaving the one in front of the frames.
        if (i < tc_start->size()) last_separator = (*tc_start)[i];
        from = i + 1;
    }
    if (numbers.size() != 4) return {};
    const bool drop = last_separator == ';' && (frames_per_second == 30 || frames_per_second == 60);
    return {clock::timecode_frames(numbers[0], numbers[1], numbers[2], numbers[3], frames_per_second, drop), drop};
}

std::string loupe_time_text(const TimeDisplayInputs& inputs) {
    if (!inputs.show_timecode) return base::hms_text(inputs.position) + " / " + base::hms_text(inputs.duration);
    // A rate that is zero, negative or NaN counts as 25.
    const double rate = inputs.frame_rate > 0 ? inputs.frame_rate : 25.0;
    const double rounded = std::round(rate);
    const std::uint32_t fps = rounded >= 4294967295.0 ? 4294967295u : std::uint32_t(std::max(rounded, 0.0));
    const StartTimecode start = parse_start_timecode(inputs.tc_start, fps);
    // Uses the exact rate, while labels use the rounded one: 100 s at 29.97 is 2997 frames, not
    // 3000.
    const std::uint64_t elapsed = saturating_round(inputs.position * std::max(rate, 1.0));
    // Comparing against the room left detects overflow without causing it.
    const std::uint64_t total = start.frames > std::numeric_limits<std::uint64_t>::max() - elapsed
                                    ? std::numeric_limits<std::uint64_t>::max()
                                    : start.frames + elapsed;
    // A rate such as 0.4 rounds to 0, so the formatter is given at least 1.
    return clock::timecode_text(total, std::max<std::uint32_t>(fps, 1), start.drop_frame);
}

double loupe_speed_for_index(int index) {
    static constexpr std::array speeds{0.5, 1.0, 2.0, 4.0};
    return speeds[std::size_t(std::clamp(index, 0, 3))];
}

}  // namespace reelwarden::loupe_window
