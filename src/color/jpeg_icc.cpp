/*
 * Picks a colour profile for a JPEG and writes it into the file's header. `embed_profile_in_jpeg`
 * splits the header, passes the Exif payload to the chooser, and puts the segments from
 * `icc_app2_segments` between the existing ones. `camera_jpeg_profile` has the chooser's shape
 * once a default profile is bound to it, and turns the EXIF tags into a built-in profile through
 * `exif_color_space_profile`.
 */
#include "color/jpeg_icc.h"

#include <vector>

#include "base/jpeg_header.h"
#include "base/text.h"
#include "color/exif_color.h"

namespace reelwarden::color {
namespace {

// The length is given because the identifier ends in two NULs, which a plain literal would lose.
constexpr std::string_view exif_identifier{"Exif\0\0", 6};

using base::icc_identifier;
using base::is_icc_segment;
using Segment = base::JpegSegment;

bool is_exif_segment(const Segment& segment) {
    // A segment's bytes begin with the 2-byte marker and 2-byte length, so the identifier is at 4
    // and the payload at 10. The size test also keeps `substr` from throwing.
    return segment.marker == 0xE1 && segment.bytes.size() >= 10 && segment.bytes.substr(4, 6) == exif_identifier;
}

}  // namespace

std::optional<BuiltinProfile> exif_color_space_profile(bool has_color_space, std::uint32_t color_space,
                                                       std::optional<std::string_view> interop_index) {
    constexpr BuiltinProfile adobe = BuiltinProfile::AdobeRgb, srgb = BuiltinProfile::Srgb;
    std::string_view index;
    if (interop_index) index = base::text::trim(*interop_index);
    if (index.size() != 3) index = {};
    if (has_color_space) {
        // The values 1 and 2 outrank the index: 1 with "R03" is still sRGB. With 65535 the index
        // decides, and without one there is no hint.
        if (color_space == 1) return srgb;
        if (color_space == 2) return adobe;
        if (index == "R03") return adobe;
        if (color_space == 0xFFFF && index == "R98") return adobe;  // uncalibrated in the DCF option file
        return std::nullopt;
    }
    if (index == "R03") return adobe;
    // "R98" means sRGB only here, where ColorSpace is absent; beside 65535 it gave Adobe RGB
    // above.
    if (index == "R98") return srgb;
    return std::nullopt;
}

std::string icc_app2_segments(std::string_view profile) {
    // Rounded up: 65,519 bytes fit one segment, 65,520 need two, and an empty profile needs none.
    const std::size_t count = (profile.size() + icc_chunk_bytes - 1) / icc_chunk_bytes;
    // Number and count are single bytes in each segment. The empty result looks like that of an
    // empty profile, so a caller has to check the size beforehand.
    if (count > max_icc_segments) return {};
    std::string segments;
    segments.reserve(profile.size() + 18 * count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view chunk = profile.substr(i * icc_chunk_bytes, icc_chunk_bytes);
        // The length field counts itself (2), the identifier (12) and the number and count (2),
        // but not the marker. A full chunk gives 65,519 + 16 = 65,535, the most that 16 bits hold.
        const std::size_t length = chunk.size() + 16;
        segments += '\xFF';
        segments += '\xE2';
        segments += char(length >> 8);
        segments += char(length & 0xFF);
        segments += icc_identifier;
        // Segments are numbered from 1, not 0.
        segments += char(i + 1);
        segments += char(count);
        segments += chunk;
    }
    return segments;
}

std::expected<std::string, JpegError> embed_profile_in_jpeg(std::string_view file, const ProfileChooser& choose) {
    const auto header = base::split_jpeg_header(file);
    if (!header) return std::unexpected(header.error());
    for (const Segment& segment : header->segments)
        if (is_icc_segment(segment)) return std::string(file);

    std::optional<std::string_view> exif;
    for (const Segment& segment : header->segments)
        if (is_exif_segment(segment)) {
            exif = segment.bytes.substr(10);
            break;
        }
    const std::optional<ProfileBytes> profile = choose(exif);
    // No choice, a null pointer and empty bytes all mean there is nothing to embed.
    if (!profile || !*profile || (*profile)->empty()) return std::string(file);
    if ((*profile)->size() > icc_chunk_bytes * max_icc_segments)
        return std::unexpected(JpegError{JpegError::Kind::InvalidData, "the profile is too large for a JPEG"});
    const std::string segments = icc_app2_segments(**profile);

    std::string out;
    out.reserve(file.size() + segments.size());
    // The start-of-image marker, which has to stay first.
    out.append(file.substr(0, 2));
    std::size_t leading = 0;
    // Only the unbroken run of APP0 and APP1 at the front goes before the profile, so JFIF and
    // Exif data keep their place there; an APP1 after another kind of segment is copied later.
    while (leading < header->segments.size() &&
           (header->segments[leading].marker == 0xE0 || header->segments[leading].marker == 0xE1))
        out.append(header->segments[leading++].bytes);
    out.append(segments);
    for (std::size_t i = leading; i < header->segments.size(); ++i) out.append(header->segments[i].bytes);
    out.append(file.substr(header->stop));
    return out;
}

std::optional<ProfileBytes> camera_jpeg_profile(std::optional<std::string_view> exif, const DefaultProfile& fallback) {
    if (exif) {
        if (const auto tags = read_exif_color_tags(*exif)) {
            const std::optional<BuiltinProfile> hint = exif_color_space_profile(
                tags->color_space.has_value(), tags->color_space.value_or(0),
                tags->interop_index ? std::optional<std::string_view>(*tags->interop_index) : std::nullopt);
            if (hint) return builtin_profile_bytes(*hint);
        }
    }
    if (const auto* builtin = std::get_if<BuiltinProfile>(&fallback)) return builtin_profile_bytes(*builtin);
    // The variant has just these two alternatives, so `get` cannot throw here. The bytes are
    // shared, not copied.
    return std::get<FileProfile>(fallback).bytes;
}

}  // namespace reelwarden::color
