#pragma once
// Start timecodes: from the timecode track of QuickTime-family files, and from the tags ExifTool reports
// for Sony clips and broadcast-wave recordings.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace reelwarden::clock {

// "HH:MM:SS:FF", with ";" before the frames for drop-frame; hours wrap at 24.
std::string timecode_text(std::uint64_t frames, std::uint32_t frames_per_second, bool drop_frame);

// The frame count a timecode stands for: the inverse of timecode_text (with drop-frame, the frame
// numbers skipped each minute are not counted).
std::uint64_t timecode_frames(std::uint64_t hours, std::uint64_t minutes, std::uint64_t seconds, std::uint64_t frames,
                              std::uint32_t frames_per_second, bool drop_frame);

// The payload of the first atom of `type` among the atoms that fill `data`.
std::optional<std::span<const std::uint8_t>> find_child_atom(std::span<const std::uint8_t> data, std::string_view type);

// The start timecode of the file's first timecode track. Reads only the "moov" atom (at most 64 MiB)
// and the first timecode sample.
std::optional<std::string> quicktime_start_timecode(const std::filesystem::path& path);

// The first of: "_StartTimecode" (added by the caller from the track), a Sony clip's timecode table,
// a broadcast-wave time reference with its iXML frame rate.
std::optional<std::string> start_timecode_from_tags(const nlohmann::json& tags);

}  // namespace reelwarden::clock
