/*
 * Derives what the loupe shows about a media item and fills in camera settings read from its clip.
 * Track lists and the format line are built afresh from the item. For clip settings,
 * needs_clip_info decides whether a read is wanted, and apply_clip_info merges the result and sets
 * the flag that turns the first answer to false.
 */
#include "loupe_window/loupe_item.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

namespace reelwarden::loupe_window {
namespace {

// The text between the spaces must be a number to its last character: " 35 " gives 35, while "35
// x" gives nothing because from_chars stops early.
std::optional<float> number_of(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> aperture_of(std::string_view text) {
    while (!text.empty() && (text.front() == 'F' || text.front() == 'f')) text.remove_prefix(1);
    return number_of(text);
}

// The unit goes first and number_of then trims the gap, so "35 mm" becomes "35 " and then 35. The
// "mm" must be the very end of the text.
std::optional<float> focal_length_of(std::string_view text) {
    while (text.ends_with("mm")) text.remove_suffix(2);
    return number_of(text);
}

}  // namespace

loupe_window::LoupeAudio loupe_audio_tracks(const project::MediaItem& item) {
    // With 2 names and 4 channels the count is 4, and the last two become "Track 3" and "Track 4".
    std::size_t count = std::max<std::size_t>(item.track_names.size(), item.channels.value_or(0));
    count = std::max<std::size_t>(count, 1);
    loupe_window::LoupeAudio audio;
    audio.label = audio_format_line(item);
    for (std::size_t i = 0; i < count; ++i) {
        const bool named = i < item.track_names.size() && !item.track_names[i].empty();
        audio.names.push_back(named ? item.track_names[i] : fmt::format("Track {}", i + 1));
    }
    // These lists need the same length as the names, since one index stands for the same track in
    // each.
    audio.shown.assign(count, true);
    audio.muted.assign(count, false);
    audio.solo.assign(count, false);
    return audio;
}

std::string audio_format_line(const project::MediaItem& item) {
    std::vector<std::string> parts;
    // The floating-point divisor keeps the fraction: 44100 gives 44.1, where integer division
    // would give 44.
    if (item.sample_rate) parts.push_back(fmt::format("{} kHz", *item.sample_rate / 1000.0));
    if (item.bit_depth)
        parts.push_back(fmt::format("{}{}", item.bit_depth->bits, item.bit_depth->floating_point ? "f" : ""));
    // The separator appears only when both parts are known; with neither, the line is empty.
    return fmt::format("{}", fmt::join(parts, " \u00B7 "));
}

bool needs_clip_info(const project::MediaItem& item) {
    // The check for an empty list must precede front(), which needs at least one file.
    return !item.clip_info_loaded && !item.files.empty() && media::is_braw_path(item.files.front());
}

void apply_clip_info(project::MediaItem& item, const media::BrawClipInfo& info) {
    if (!item.iso && info.iso) item.iso = static_cast<std::uint32_t>(*info.iso);
    if (!item.f_number && info.aperture) item.f_number = aperture_of(*info.aperture);
    if (!item.focal_length && info.focal_length) item.focal_length = focal_length_of(*info.focal_length);
    if (!item.shutter_angle && info.shutter_value) item.shutter_angle = info.shutter_value;
    if (!item.white_balance && info.white_balance)
        item.white_balance = project::WhiteBalance{static_cast<std::uint32_t>(info.white_balance->first),
                                                   info.white_balance->second};
    // Set even when no field was filled, so a clip without usable settings is not asked for again.
    item.clip_info_loaded = true;
}

}  // namespace reelwarden::loupe_window
