#pragma once
// Media fixtures made by the real tools (ffmpeg, sox, exiftool) for the decoding tests.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

}  // namespace reelwarden::testing
