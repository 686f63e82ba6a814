/*
 * Walks the marker segments after a JPEG's two start bytes and can rebuild the file without its
 * colour profile. split_jpeg_header collects views into the file and stops at the first marker
 * that is neither APPn nor COM. jpeg_without_profile then joins the start bytes, the segments
 * is_icc_segment rejects and everything from that stop on.
 */
#include "base/jpeg_header.h"

#include <algorithm>

namespace reelwarden::base {
namespace {

JpegError unexpected_end() { return {JpegError::Kind::UnexpectedEnd, "failed to fill whole buffer"}; }
JpegError not_a_jpeg() { return {JpegError::Kind::InvalidData, "not a JPEG"}; }

bool is_header_marker(std::uint8_t marker) { return (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE; }

}  // namespace

std::expected<JpegHeader, JpegError> split_jpeg_header(std::string_view file) {
    if (file.size() < 2) return std::unexpected(unexpected_end());
    if (std::uint8_t(file[0]) != 0xFF || std::uint8_t(file[1]) != 0xD8) return std::unexpected(not_a_jpeg());
    JpegHeader header;
    std::size_t at = 2;
    while (true) {
        if (file.size() - at < 2) return std::unexpected(unexpected_end());
        if (std::uint8_t(file[at]) != 0xFF) return std::unexpected(not_a_jpeg());
        const std::uint8_t marker = std::uint8_t(file[at + 1]);
        if (!is_header_marker(marker)) {
            header.stop = at;
            return header;
        }
        if (file.size() - at - 2 < 2) return std::unexpected(unexpected_end());
        // The big-endian length counts its own two bytes but not the marker's: 00 10 is 16, so the
        // segment spans 18 bytes. A length below 2 is refused first, or `length - 2` would wrap
        // around.
        const std::size_t length = (std::size_t(std::uint8_t(file[at + 2])) << 8) | std::uint8_t(file[at + 3]);
        if (length < 2) return std::unexpected(not_a_jpeg());
        if (file.size() - at - 4 < length - 2) return std::unexpected(unexpected_end());
        header.segments.push_back({marker, file.substr(at, length + 2)});
        at += length + 2;
    }
}

bool is_icc_segment(const JpegSegment& segment) {
    // The marker and length fill bytes 0 to 3, so the 12-byte identifier starts at 4 and needs 16
    // bytes.
    return segment.marker == 0xE2 && segment.bytes.size() >= 16 && segment.bytes.substr(4, 12) == icc_identifier;
}

std::optional<std::string> jpeg_without_profile(std::string_view file) {
    const auto header = split_jpeg_header(file);
    if (!header || std::none_of(header->segments.begin(), header->segments.end(), is_icc_segment)) return std::nullopt;
    std::string out;
    out.reserve(file.size());
    out.append(file.substr(0, 2));
    for (const JpegSegment& segment : header->segments)
        if (!is_icc_segment(segment)) out.append(segment.bytes);
    out.append(file.substr(header->stop));
    return out;
}

}  // namespace reelwarden::base
