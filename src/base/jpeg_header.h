#pragma once
// The metadata segments at the start of a JPEG (APPn and COM), taken apart without touching the image data:
// for a colour profile written into a copy, and for a copy compared with its source without it.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reelwarden::base {

struct JpegError {
    enum class Kind { InvalidData, UnexpectedEnd };
    Kind kind = Kind::InvalidData;
    std::string text;
    bool operator==(const JpegError&) const = default;
};

struct JpegSegment {
    std::uint8_t marker;
    std::string_view bytes;  // 0xFF, the marker, the length and the payload
};

struct JpegHeader {
    std::vector<JpegSegment> segments;  // the APPn and COM segments after the start of image
    std::size_t stop = 0;               // offset of the first other marker
};

// The header of `file`, whose bytes the segments point into; "not a JPEG" or "failed to fill whole buffer".
std::expected<JpegHeader, JpegError> split_jpeg_header(std::string_view file);

// What each APP2 segment of an embedded colour profile starts with.
inline constexpr std::string_view icc_identifier{"ICC_PROFILE\0", 12};

// An APP2 "ICC_PROFILE" segment: a piece of an embedded colour profile.
bool is_icc_segment(const JpegSegment& segment);

// The file without the pieces of its colour profile, as it was before one was embedded; none when it carries
// no profile or its header cannot be taken apart.
std::optional<std::string> jpeg_without_profile(std::string_view file);

}  // namespace reelwarden::base
