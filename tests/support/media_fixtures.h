#pragma once
// Media fixtures made by the real tools (ffmpeg, sox, exiftool) for the decoding tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "media/rgb_image.h"

namespace reelwarden::testing {

inline std::string quoted(const std::filesystem::path& path) {
    std::string text = "'";
    for (char c : path.string()) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

// Runs a shell command line of the test's own making; true when it exited 0.
inline bool run_tool(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// `ffmpeg -y -v error <arguments> <output>`.
inline bool ffmpeg(const std::string& arguments, const std::filesystem::path& output) {
    return run_tool("ffmpeg -y -v error -nostdin " + arguments + " " + quoted(output));
}

// A clip of 3 s at 25 pictures a second whose sound is a ramp of t / 4 on the left and its negative on the
// right, in lossless PCM. Its H.264 is encoded as cameras write it, a key picture a second and B-frames
// (each key picture decoded before the pictures shown ahead of it), or without B-frames. ".mts": an MPEG
// transport stream, whose clock FFmpeg starts at 1.4 s, `offset` seconds later still, as camera and
// recorder clips start anywhere; ".mov" from 0.
inline bool ramp_clip(const std::filesystem::path& output, double offset = 0, bool b_frames = true) {
    const bool transport = output.extension() == ".mts";
    return ffmpeg(
        "-f lavfi -i testsrc2=size=64x48:rate=25:duration=3 -f lavfi -i \"aevalsrc=t/4|-t/4:s=48000:d=3\" "
        "-c:v libx264 -preset veryfast -g 25 -pix_fmt yuv420p " +
            std::string(b_frames ? "" : "-bf 0 ") +
            std::string(transport ? "-c:a s302m -strict -2 -f mpegts" : "-c:a pcm_s24le") +
            (offset ? " -output_ts_offset " + std::to_string(offset) : ""),
        output);
}

// Clips of ramp_clip: in QuickTime from 0, in transport streams from FFmpeg's 1.4 s and 10 minutes on, with
// B-frames and without.
struct RampClip {
    const char* name;
    double offset;
    bool b_frames = true;
};
inline constexpr RampClip ramp_clips[] = {{"clip.mov", 0},
                                          {"clip.mts", 0},
                                          {"ten_minutes.mts", 600},
                                          {"no_b_frames.mts", 0, false},
                                          {"no_b_frames.mov", 0, false}};

// A picture of one grey level.
inline media::RgbImage solid_image(std::uint32_t width, std::uint32_t height, std::uint8_t value) {
    return {width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 3, value)};
}

// 16-bit little-endian PCM samples of a canonical WAV file (interleaved), read without FFmpeg.
inline std::vector<std::int16_t> wav_samples(const std::string& bytes) {
    std::vector<std::int16_t> samples;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        std::uint32_t size = 0;
        for (int i = 3; i >= 0; --i) size = (size << 8) | static_cast<unsigned char>(bytes[at + 4 + i]);
        if (id == "data") {
            const std::size_t end = std::min(bytes.size(), at + 8 + std::size_t{size});
            for (std::size_t i = at + 8; i + 1 < end; i += 2)
                samples.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                            (static_cast<unsigned char>(bytes[i + 1]) << 8)));
            break;
        }
        at += 8 + size + (size & 1);
    }
    return samples;
}

inline std::uint8_t to_byte(double magnitude) { return std::uint8_t(std::lround(std::min(magnitude, 1.0) * 255)); }

// Each column must lie between the loudest sample of its own stretch and that of the stretch widened
// by `slack` samples on each side (the summary's bins need not end where columns end).
inline void expect_peaks_match(const std::vector<std::uint8_t>& row, const std::vector<std::int16_t>& samples,
                               std::size_t slack) {
    const std::size_t n = samples.size(), columns = row.size();
    for (std::size_t j = 0; j < columns; ++j) {
        const std::size_t a = n * j / columns, b = std::max(n * (j + 1) / columns, a + 1);
        const auto peak = [&](std::size_t from, std::size_t to) {
            int loudest = 0;
            for (std::size_t i = from; i < std::min(to, n); ++i) loudest = std::max(loudest, std::abs(int(samples[i])));
            return to_byte(loudest / 32768.0);
        };
        SCOPED_TRACE(j);
        EXPECT_GE(row[j] + 1, peak(a, b));
        EXPECT_LE(row[j], peak(a >= slack ? a - slack : 0, b + slack) + 1);
    }
}

}  // namespace reelwarden::testing
