#pragma once
// The loupe player's sound: a second demuxer and decoder for the clip's audio, resampled to planar
// float at the sink's rate and mixed to stereo with one gain per decoded channel.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "media/audio_output.h"

namespace reelwarden::media {

// Interleaved stereo from planar channels: one channel to both sides, two kept apart, more folded to
// mono over the channels whose gain is above 0 (a channel without a gain entry has gain 1).
std::vector<float> mix_to_stereo(const std::vector<std::vector<float>>& channels, std::span<const float> gains);

// How many leading samples of a block at `block_time` lie before `skip_to` (at most `samples`).
std::size_t samples_before(double skip_to, double block_time, std::size_t samples, std::uint32_t rate);

class ClipAudio {
public:
    // None when the file has no sound stream that can be decoded.
    static std::unique_ptr<ClipAudio> open(const std::filesystem::path& path, std::uint32_t out_rate);
    ~ClipAudio();
    ClipAudio(const ClipAudio&) = delete;
    ClipAudio& operator=(const ClipAudio&) = delete;

    double duration() const;  // seconds; 0 when unknown
    std::uint32_t out_rate() const;
    void set_out_rate(std::uint32_t rate);  // drops the resampler when it changes

    // Decodes, mixes and pushes one block; false once everything is decoded (or decoding stopped).
    bool push_block(AudioSink& sink, std::span<const float> gains);
    // Restarts the sound at `seconds`; false when the demuxer refused (the sound stays where it was).
    bool seek(double seconds);

    struct Impl;

private:
    explicit ClipAudio(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace reelwarden::media
