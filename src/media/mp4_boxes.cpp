/*
 * Walks a file's top-level boxes from offset 0, each box's size giving the place of the next. What
 * was found before the walk stops is still returned.
 */
#include "media/mp4_boxes.h"

#include <fstream>
#include <limits>

namespace reelwarden::media {
namespace {

// Most significant byte first: 00 00 01 02 gives 258.
std::uint64_t big_endian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

}  // namespace

std::vector<Mp4Box> top_level_boxes(const std::filesystem::path& path) {
    std::vector<Mp4Box> boxes;
    std::ifstream in(path, std::ios::binary);
    if (!in) return boxes;
    std::error_code error;
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    const std::uint64_t file_size = error ? 0 : length;

    std::uint64_t offset = 0;
    // The check for 8 bytes comes first because file_size - 8 would wrap on a shorter file.
    while (file_size >= 8 && offset <= file_size - 8 && boxes.size() < 64) {
        // Near the end the 16-byte read falls short and sets the stream's fail state, which would
        // make the next seek fail.
        in.clear();
        if (!in.seekg(static_cast<std::streamoff>(offset))) break;
        unsigned char header[16];
        in.read(reinterpret_cast<char*>(header), sizeof header);
        const std::streamsize got = in.gcount();
        if (got < 8) break;
        std::uint64_t size = big_endian(header, 4);
        if (size == 1) {
            if (got < 16) break;  // a 64-bit size that was not read in full is no size at all
            size = big_endian(header + 8, 8);
        } else if (size == 0) {
            // Size 0 means the box runs to the end of the file, so the walk ends after it.
            size = file_size - offset;
        }
        Mp4Box box{offset, {}, size};
        for (int i = 0; i < 4; ++i) {
            if (header[4 + i] < 0x20 || header[4 + i] > 0x7E) return boxes;
            box.type[i] = static_cast<char>(header[4 + i]);
        }
        // Smaller than its own header; a 64-bit size of 0 would never advance.
        if (size < 8) break;
        boxes.push_back(box);
        if (size > std::numeric_limits<std::uint64_t>::max() - offset) break;  // the next offset would wrap
        offset += size;
    }
    return boxes;
}

}  // namespace reelwarden::media
