/*
 * Turns a path into one upright picture, choosing the route by media kind. Raw photos go through
 * the offsets or bytes of an embedded JPEG, JPEGs are decoded whole, clips give a decoded frame or
 * else a JPEG box of their own, and paths of no known kind are left to Qt. The second half gathers
 * the orientation, colour hint and preview place that a caller can hand back to embedded_preview.
 * Both halves read ExifTool's offsets through preview_tag_offsets.
 */
#include "media/preview.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fmt/format.h>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "base/ascii.h"
#include "base/media_kind.h"
#include "base/read_file.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "color/exif_color.h"
#include "color/jpeg_icc.h"
#include "exiftool/exiftool.h"
#include "exiftool/tag_values.h"
#include "media/braw.h"
#include "media/jpeg.h"
#include "media/mp4_boxes.h"
#include "media/picture_fit.h"
#include "platform/file_ops.h"

namespace reelwarden::media {
namespace {

// Start and length tags in pairs. The order matters on a tie: preview_tag_offsets takes the later
// pair when two lengths are equal.
constexpr std::array<std::pair<const char*, const char*>, 4> preview_tags = {{
    {"PreviewImageStart", "PreviewImageLength"},
    {"JpgFromRawStart", "JpgFromRawLength"},
    {"OtherImageStart", "OtherImageLength"},
    {"ThumbnailOffset", "ThumbnailLength"},
}};
// Limits what video_fallback reads into memory for one box, 16 MiB with the header included.
constexpr std::uint64_t max_jpeg_box = 16'777'216;
constexpr std::size_t kept_read_buffer = 33'554'432;  // 32 MiB: beyond any camera's JPEG
// The JPEGs a raw holds where ExifTool gives no offsets, only the bytes (Canon's CR3, Panasonic's RW2).
const std::array<std::string, 3> binary_preview_tags{"PreviewImage", "JpgFromRaw", "ThumbnailImage"};

// Flattens the same table that preview_tag_offsets reads, so the tags asked of ExifTool and the
// tags looked up in its answer stay in step.
std::vector<std::string> preview_tag_names() {
    std::vector<std::string> names;
    for (const auto& [start, length] : preview_tags) {
        names.emplace_back(start);
        names.emplace_back(length);
    }
    return names;
}

std::unexpected<PreviewError> failure(PreviewError::Kind kind, std::string detail = {}) {
    return std::unexpected(PreviewError{kind, std::move(detail)});
}
// The detail stays empty because describe takes the text from the video error itself.
std::unexpected<PreviewError> video_failure(VideoError error) {
    return std::unexpected(PreviewError{PreviewError::Kind::Video, {}, std::move(error)});
}

// Refuses an empty preview and one above 64 MiB. Lengths from tags pass through here before
// read_range allocates that many bytes.
bool usable(std::uint64_t length) { return length >= 1 && length <= max_preview_length; }

// All or nothing: a range reaching past the end of the file is an error, not a shorter string. The
// whole length is allocated before reading, so callers limit it first.
std::expected<std::string, std::string> read_range(const std::filesystem::path& path, std::uint64_t start,
                                                   std::uint64_t length) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected(fmt::format("cannot open {}", path.string()));
    std::string bytes(length, '\0');
    if (!in.seekg(static_cast<std::streamoff>(start)) || !in.read(bytes.data(), static_cast<std::streamsize>(length)))
        return std::unexpected(fmt::format("cannot read {} bytes at {} of {}", length, start, path.string()));
    return bytes;
}

// The orientation comes from the caller and is applied after decoding; the profile is passed on
// for the caller to use, not applied to the pixels here.
std::expected<Preview, PreviewError> from_jpeg_bytes(std::string_view bytes, std::uint8_t orientation,
                                                     std::optional<std::uint32_t> fit_box) {
    auto decoded = decode_jpeg(bytes, fit_box);
    if (!decoded) return failure(PreviewError::Kind::Image, decoded.error());
    return Preview{upright(std::move(decoded->image), orientation), std::move(decoded->icc_profile)};
}

// Tries the cheapest source first: the given place, then the offsets ExifTool reports, then the
// preview's bytes fetched through ExifTool.
std::expected<Preview, PreviewError> raw_preview(const std::filesystem::path& path,
                                                 std::optional<PreviewLocation> location, std::uint8_t orientation,
                                                 exiftool::ExifToolPool* pool, std::optional<std::uint32_t> fit_box) {
    // A given place with an unusable length ends the search; ExifTool is asked only when no place
    // was given.
    if (location && !usable(location->second)) return failure(PreviewError::Kind::NoPreview);
    if (!location) {
        if (!pool) return failure(PreviewError::Kind::NoPreview);
        const auto records = pool->read_tags(std::span(&path, 1), preview_tag_names());
        if (!records) return failure(PreviewError::Kind::Io, exiftool::describe(records.error()));
        // One path was asked about, so the last record is the one for this file. A missing or odd
        // record leaves the location empty and leads on to the binary tags.
        if (!records->empty() && records->back() && records->back()->is_object())
            location = preview_tag_offsets(*records->back());
    }
    // The pool cannot be null here: without a location, a null pool has already returned above.
    if (!location) {
        const auto bytes = pool->read_binary_tag(path, binary_preview_tags);
        if (!bytes) return failure(PreviewError::Kind::Io, exiftool::describe(bytes.error()));
        // Two layers: the outer result holds ExifTool's failure, the inner one is empty when there
        // were no bytes to give. Only the first counts as an Io error.
        if (!*bytes || !usable((*bytes)->size())) return failure(PreviewError::Kind::NoPreview);
        return from_jpeg_bytes(**bytes, orientation, fit_box);
    }
    auto bytes = read_range(path, location->first, location->second);
    if (!bytes) return failure(PreviewError::Kind::Io, bytes.error());
    return from_jpeg_bytes(*bytes, orientation, fit_box);
}

// A clip that cannot be decoded may still carry a JPEG of itself in a top-level "jpeg" box.
std::expected<Preview, PreviewError> video_fallback(const std::filesystem::path& path, VideoError pending,
                                                    std::uint8_t orientation) {
    // Such clips skip the box search and report the decoder's error as it came.
    if (is_braw_path(path)) return video_failure(std::move(pending));
    const auto boxes = top_level_boxes(path);
    // The first "jpeg" box decides. If it is too large, unreadable or not decodable, the loop ends
    // and later ones are not tried.
    for (const Mp4Box& box : boxes) {
        if (std::string_view(box.type.data(), 4) != "jpeg") continue;
        if (box.size > max_jpeg_box) break;
        const auto payload = read_range(path, box.offset + 8, box.size - 8);
        if (!payload) break;
        // The box may hold other bytes ahead of the picture, so the JPEG is taken from its start
        // marker on.
        const std::size_t start = payload->find("\xFF\xD8\xFF");
        if (start == std::string::npos) break;
        // Searched from the back, since a JPEG may contain a thumbnail with an end marker of its
        // own. With the start at 4 and the last end marker at 100, 98 bytes are decoded; with no
        // end marker after the start, the rest of the payload is.
        const std::size_t end_marker = payload->rfind("\xFF\xD9");
        const std::size_t end = end_marker == std::string::npos || end_marker < start ? payload->size()
                                                                                      : end_marker + 2;
        auto decoded = decode_jpeg(std::string_view(*payload).substr(start, end - start));
        if (!decoded) break;
        // Brought to the size limit of decoded frames: 1920 × 1080 becomes 480 × 270, while 320 ×
        // 240 keeps its size.
        const auto [w, h] = fit_within(decoded->image.width, decoded->image.height, small_picture_side, 2);
        return Preview{upright(resize(decoded->image, w, h), orientation), std::nullopt};
    }
    // For a file that is gone or cannot be queried, the box list would say nothing, so the
    // decoder's error stands.
    std::error_code error;
    if (const auto status = std::filesystem::status(path, error); error || !std::filesystem::exists(status))
        return video_failure(std::move(pending));
    bool has_mdat = false, has_moov = false;
    for (const Mp4Box& box : top_level_boxes(path)) {
        has_mdat = has_mdat || std::string_view(box.type.data(), 4) == "mdat";
        has_moov = has_moov || std::string_view(box.type.data(), 4) == "moov";
    }
    // Media data without the "moov" index that describes it is the mark of a recording that was
    // never completed, which tells the user more than the decoder's error.
    if (has_mdat && !has_moov) return video_failure(VideoError{VideoError::Kind::NotFinalized});
    return video_failure(std::move(pending));
}

// Seeks, then decodes forward until the target is reached, because a seek may land on an earlier
// frame.
std::expected<RgbImage, VideoError> frame_near_start(const std::filesystem::path& path) {
    auto source = open_video_source(path, small_picture_side, DecoderThreads::one);
    if (!source) return std::unexpected(source.error());
    const double duration = (*source)->duration();
    // One second in, or the middle of a clip shorter than two: 1.2 s gives 0.6. An unknown
    // duration of 0 also gives 1.0.
    const double target = duration > 0 && duration < 2 ? duration / 2 : 1.0;
    if (auto sought = (*source)->seek(target); !sought) return std::unexpected(sought.error());
    const double rate = (*source)->frame_rate();
    // Half a frame, so that rounded timestamps do not cost an extra frame: at 25 frames per second
    // it is 0.02, and a frame at 0.99 s counts as reaching 1.0.
    const double tolerance = rate > 0 ? 0.5 / rate : 0.02;
    std::optional<RgbImage> last;
    while (true) {
        auto frame = (*source)->next_frame();
        if (!frame) return std::unexpected(frame.error());
        if (!*frame) break;
        const bool reached = (*frame)->time + tolerance >= target;
        // Kept even when short of the target, so a clip that ends early still yields its last
        // frame. A decoding error on the way discards it.
        last = std::move((*frame)->image);
        if (reached) break;
    }
    if (!last) return std::unexpected(VideoError{VideoError::Kind::NoFrameDecoded});
    return std::move(*last);
}

std::expected<Preview, PreviewError> picture_by_content(const std::filesystem::path& path, std::uint8_t orientation) {
    // Opened by the name's bytes: a QString cannot hold a name that is not UTF-8, and the reader would look
    // for another file. Without a name the reader knows the kind only by the content.
    std::FILE* handle = std::fopen(path.c_str(), "rb");
    if (!handle)
        return failure(PreviewError::Kind::Io,
                       fmt::format("cannot open {}: {}", base::display_path(path), platform::os_error_text(errno)));
    QFile file;
    // AutoCloseHandle makes the QFile close the handle, but only once open has succeeded; until
    // then it must be closed by hand.
    if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        std::fclose(handle);
        return failure(PreviewError::Kind::Io, file.errorString().toStdString());
    }
    QImageReader reader(&file);
    // The caller's orientation is applied below; if the reader turned the picture as well, it
    // would be turned twice.
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        // Separates trouble reading the file from content Qt cannot decode, which describe words
        // differently.
        const auto kind = reader.error() == QImageReader::FileNotFoundError ||
                                  reader.error() == QImageReader::DeviceError
                              ? PreviewError::Kind::Io
                              : PreviewError::Kind::Image;
        return failure(kind, reader.errorString().toStdString());
    }
    return Preview{upright(from_qimage(image), orientation), std::nullopt};
}

// Reads a tag that may arrive as a number or as text. Negative numbers, fractions and text with
// anything but digits give nothing, so a bad offset is dropped instead of wrapping to a huge one:
// " +123 " gives 123, "-5" and "12 34" give none.
std::optional<std::uint64_t> tag_number(const nlohmann::json& record, const char* name) {
    const auto found = record.find(name);
    if (found == record.end()) return std::nullopt;
    // Tested before the signed case because is_number_integer is true for unsigned values too, and
    // large ones would not fit an int64.
    if (found->is_number_unsigned()) return found->get<std::uint64_t>();
    if (found->is_number_integer()) {
        const auto value = found->get<std::int64_t>();
        return value < 0 ? std::nullopt : std::optional<std::uint64_t>(value);
    }
    if (!found->is_string()) return std::nullopt;
    std::string_view text = found->get_ref<const std::string&>();
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // from_chars does not accept a leading plus.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || !std::all_of(text.begin(), text.end(), base::ascii::is_digit<char>)) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone can still overflow 64 bits; from_chars then reports an error and the tag counts
    // as absent.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The EXIF and XMP payloads among a JPEG's header segments, read from the file up to its first other
// marker; the payloads of other segments are skipped over.
struct HeaderPayloads {
    std::optional<std::string> exif;  // the TIFF structure after "Exif\0\0"
    std::optional<std::string> xmp;   // the packet after the XMP identifier
};

// Only a file that cannot be opened is an error. One without the JPEG start marker, or cut off
// partway, returns whatever was found so far, possibly nothing.
std::expected<HeaderPayloads, PreviewError> jpeg_header_payloads(const std::filesystem::path& path) {
    // The lengths are spelled out because both identifiers contain zero bytes, at which a plain
    // string_view of the literal would stop.
    constexpr std::string_view exif_identifier{"Exif\0\0", 6};
    constexpr std::string_view xmp_identifier{"http://ns.adobe.com/xap/1.0/\0", 29};
    std::ifstream in(path, std::ios::binary);
    if (!in) return failure(PreviewError::Kind::Io, fmt::format("cannot open {}", path.string()));
    HeaderPayloads found;
    std::array<char, 4> head{};
    if (!in.read(head.data(), 2) || head[0] != '\xFF' || head[1] != '\xD8') return found;
    while (in.read(head.data(), 4) && head[0] == '\xFF') {
        const auto marker = std::uint8_t(head[1]);
        // Goes on only through application segments (E0 to EF) and comments (FE), so the image
        // data is never scanned.
        if (!((marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE)) break;
        // Big-endian, and it counts its own two bytes: 00 10 is 16, which leaves 14 bytes of
        // payload. Below 2 the subtraction would wrap.
        const std::size_t length = std::size_t(std::uint8_t(head[2])) << 8 | std::uint8_t(head[3]);
        if (length < 2) break;
        if (marker != 0xE1) {
            in.seekg(static_cast<std::streamoff>(length - 2), std::ios::cur);
            continue;
        }
        std::string payload(length - 2, '\0');
        if (!in.read(payload.data(), static_cast<std::streamsize>(payload.size()))) break;
        // The first segment of each kind wins; later ones are read but ignored.
        if (payload.starts_with(exif_identifier) && !found.exif)
            found.exif = payload.substr(exif_identifier.size());
        else if (payload.starts_with(xmp_identifier) && !found.xmp)
            found.xmp = payload.substr(xmp_identifier.size());
    }
    return found;
}

// tiff:Orientation of an XMP packet, as an attribute (tiff:Orientation="6") or an element.
std::optional<double> xmp_orientation(std::string_view packet) {
    constexpr std::string_view name = "tiff:Orientation";
    // Only the first occurrence of the name is looked at.
    const std::size_t at = packet.find(name);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = packet.substr(at + name.size());
    const auto skip_space = [&] {
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
    };
    skip_space();
    if (rest.starts_with('=')) {
        rest.remove_prefix(1);
        skip_space();
        if (rest.empty() || (rest.front() != '"' && rest.front() != '\'')) return std::nullopt;
        const char quote = rest.front();
        rest.remove_prefix(1);
        // The value ends at the same kind of quote that opened it. Without a closing quote, find
        // returns npos and the rest of the packet is taken.
        rest = rest.substr(0, rest.find(quote));
    } else if (rest.starts_with('>')) {
        rest.remove_prefix(1);
        rest = rest.substr(0, rest.find('<'));
    } else {
        // Neither form follows, for instance because the match was the beginning of a longer name.
        return std::nullopt;
    }
    return exiftool::parse_decimal(base::text::trim(rest));
}

}  // namespace

std::string describe(const PreviewError& error) {
    switch (error.kind) {
        case PreviewError::Kind::Image: return fmt::format("cannot decode image: {}", error.detail);
        case PreviewError::Kind::Io: return error.detail;
        case PreviewError::Kind::NoPreview: return "no embedded preview found";
        case PreviewError::Kind::Video: return describe(error.video);
    }
    // Reached only by a kind outside the enumeration.
    return {};
}

// An unusable pair is skipped rather than failing the whole record, so an 80 MiB entry still lets
// a smaller preview be chosen. Of lengths 1,200,000, 4,000,000 and 9,000 in table order, the
// second is taken.
std::optional<PreviewLocation> preview_tag_offsets(const nlohmann::json& record) {
    std::optional<PreviewLocation> chosen;
    for (const auto& [start_tag, length_tag] : preview_tags) {
        const auto start = tag_number(record, start_tag);
        const auto length = tag_number(record, length_tag);
        if (!start || !length || !usable(*length)) continue;
        if (!chosen || *length >= chosen->second) chosen = PreviewLocation{*start, *length};
    }
    return chosen;
}

// The location and the pool matter only to raw photos, the fit box only to raw photos and JPEGs.
// Clips and pictures read by content ignore all three.
std::expected<Preview, PreviewError> embedded_preview(const std::filesystem::path& path,
                                                      std::optional<PreviewLocation> location, std::uint8_t orientation,
                                                      exiftool::ExifToolPool* pool,
                                                      std::optional<std::uint32_t> fit_box) {
    const auto kind = base::media_kind_of_path(path);
    if (!kind) return picture_by_content(path, orientation);
    switch (*kind) {
        case base::MediaKind::Raw: return raw_preview(path, location, orientation, pool, fit_box);
        case base::MediaKind::Jpeg: {
            // Each thread keeps its buffer: the next camera-sized JPEG lands in memory already mapped
            // instead of in fresh pages the kernel first has to clear.
            thread_local std::string bytes;
            if (const auto read = base::read_whole_file_into(path, bytes); !read)
                return failure(PreviewError::Kind::Io, read.error());
            auto preview = from_jpeg_bytes(bytes, orientation, fit_box);
            // Done after decoding, which reads from this buffer. Swapping with an empty string
            // releases the memory, so one huge file does not stay allocated for as long as the
            // thread lives.
            if (bytes.capacity() > kept_read_buffer) std::string().swap(bytes);
            return preview;
        }
        case base::MediaKind::Video: {
            auto frame = frame_near_start(path);
            // The frame's error travels along, to be reported if the clip holds no usable JPEG
            // either.
            if (!frame) return video_fallback(path, std::move(frame.error()), orientation);
            return Preview{upright(std::move(*frame), orientation), std::nullopt};
        }
        case base::MediaKind::Audio: return failure(PreviewError::Kind::NoPreview);
    }
    return failure(PreviewError::Kind::NoPreview);
}

std::uint8_t orientation_code(double value) {
    // Written as a negation so that NaN also ends up as 1.
    if (!(value > 0)) return 1;
    // Limited before the cast, which drops fractions: 6.9 gives 6, 0.5 gives 1 and 300 gives 8.
    return static_cast<std::uint8_t>(std::clamp(std::min(value, 255.0), 1.0, 8.0));
}

PictureFacts picture_facts_of_tags(const nlohmann::json& record) {
    PictureFacts facts;
    if (const auto orientation = exiftool::json_map_get(record, "Orientation"))
        facts.orientation = orientation_code(*orientation);
    const auto color_space = exiftool::json_map_get(record, "ColorSpace");
    const auto interop = exiftool::json_map_get_string(record, "InteropIndex");
    // Converting a double outside the target's range is undefined, so large values are capped;
    // negative ones and NaN become 0.
    const auto as_u32 = [](double value) {
        return value > 0 ? static_cast<std::uint32_t>(std::min(value, 4294967295.0)) : std::uint32_t{0};
    };
    // Presence is passed apart from the value, since an absent tag also arrives as 0.
    facts.color_hint = color::exif_color_space_profile(
        color_space.has_value(), color_space ? as_u32(*color_space) : 0,
        interop ? std::optional<std::string_view>(*interop) : std::nullopt);
    facts.preview_location = preview_tag_offsets(record);
    return facts;
}

// JPEGs are read directly and need no pool; every other kind except video and audio does.
std::expected<PictureFacts, PreviewError> picture_facts_of_file(const std::filesystem::path& path,
                                                                exiftool::ExifToolPool* pool) {
    const auto kind = base::media_kind_of_path(path);
    // Not an error: the default facts stand, with orientation 1 and no colour hint.
    if (kind == base::MediaKind::Video || kind == base::MediaKind::Audio) return PictureFacts{};
    if (kind == base::MediaKind::Jpeg) {
        const auto payloads = jpeg_header_payloads(path);
        if (!payloads) return std::unexpected(payloads.error());
        PictureFacts facts;
        std::optional<double> orientation;
        if (payloads->exif) {
            if (const auto exif = color::read_exif_orientation(*payloads->exif)) orientation = *exif;
            if (const auto tags = color::read_exif_color_tags(*payloads->exif))
                facts.color_hint = color::exif_color_space_profile(
                    tags->color_space.has_value(), tags->color_space.value_or(0),
                    tags->interop_index ? std::optional<std::string_view>(*tags->interop_index) : std::nullopt);
        }
        // EXIF has precedence; the XMP packet is consulted only when EXIF gave no orientation.
        if (!orientation && payloads->xmp) orientation = xmp_orientation(*payloads->xmp);
        if (orientation) facts.orientation = orientation_code(*orientation);
        // The preview location stays empty, as embedded_preview decodes the JPEG itself.
        return facts;
    }
    if (!pool) return failure(PreviewError::Kind::NoPreview);
    // These must cover all that picture_facts_of_tags looks up; a tag not asked for here would
    // look absent there.
    std::vector<std::string> tags{"Orientation", "ColorSpace", "InteropIndex"};
    std::ranges::move(preview_tag_names(), std::back_inserter(tags));
    const auto records = pool->read_tags(std::span(&path, 1), tags);
    if (!records) return failure(PreviewError::Kind::Io, exiftool::describe(records.error()));
    // An answer without a usable record gives the default facts, unlike a failed query, which is
    // an error.
    if (records->empty() || !records->back() || !records->back()->is_object()) return PictureFacts{};
    return picture_facts_of_tags(*records->back());
}

}  // namespace reelwarden::media
