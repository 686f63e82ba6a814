#pragma once
// The top-level structure of an MP4 or QuickTime file, read without a demuxer.
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace reelwarden::media {

struct Mp4Box {
    std::uint64_t offset = 0;
    std::array<char, 4> type{};
    std::uint64_t size = 0;  // header included
    bool operator==(const Mp4Box&) const = default;
};

// The first top-level boxes (at most 64) of an MP4 or QuickTime file; the walk stops at anything that
// is not a plausible box header. Empty when the file cannot be read.
std::vector<Mp4Box> top_level_boxes(const std::filesystem::path& path);

}  // namespace reelwarden::media
