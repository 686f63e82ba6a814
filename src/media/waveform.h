#pragma once
// Decoded sound reduced to waveform peaks: one byte per column and channel, 255 at full scale.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <vector>

#include "media/source.h"

struct AVFrame;

namespace reelwarden::media {

// One row of peak bytes per channel, or a single row when the channels are folded together.
using WaveformSummary = std::vector<std::vector<std::uint8_t>>;

// Decodes the best sound stream of `path` (its pictures are skipped) into `columns` peaks per row.
// Files above `size_limit` bytes with a known duration are sampled instead: a seek per column and at
// least `window` samples read there.
std::expected<WaveformSummary, media::VideoError> audio_waveform_summary(const std::filesystem::path& path,
                                                                         std::uint64_t columns,
                                                                         std::uint64_t size_limit, std::uint64_t window,
                                                                         bool per_channel);

// The magnitudes (0 to 1 at full scale) of one decoded frame: a row per channel, or with `per_channel`
// off a single row of the loudest channel at each sample.
std::vector<std::vector<float>> audio_frame_to_samples(const AVFrame* frame, bool per_channel);

// Each row reduced to `columns` values, each the largest of the values it covers.
std::vector<std::vector<float>> peaks_to_columns(const std::vector<std::vector<float>>& rows, std::uint64_t columns);

WaveformSummary peaks_to_bytes(const std::vector<std::vector<float>>& rows);

}  // namespace reelwarden::media
