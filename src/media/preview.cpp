#include "media/preview.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <fmt/format.h>
#include <fstream>

#include <nlohmann/json.hpp>

#include "base/media_kind.h"
#include "base/read_file.h"
#include "exiftool/exiftool.h"
#include "media/braw.h"
#include "media/jpeg.h"
#include "media/mp4_boxes.h"

namespace reelwarden::media {
namespace {

constexpr std::array<std::pair<const char*, const char*>, 4> preview_tags = {{
    {"PreviewImageStart", "PreviewImageLength"},
    {"JpgFromRawStart", "JpgFromRawLength"},
    {"OtherImageStart", "OtherImageLength"},
    {"ThumbnailOffset", "ThumbnailLength"},
}};
constexpr std::uint64_t max_jpeg_box = 16'777'216;

std::unexpected<PreviewError> failure(PreviewError::Kind kind, std::string detail = {}) {
    return std::unexpected(PreviewError{kind, std::move(detail)});
}
std::unexpected<PreviewError> video_failure(VideoError error) {
    return std::unexpected(PreviewError{PreviewError::Kind::Video, {}, std::move(error)});
}

bool usable(std::uint64_t length) { return length >= 1 && length <= max_preview_length; }

std::expected<std::string, std::string> read_range(const std::filesystem::path& path, std::uint64_t start,
                                                   std::uint64_t length) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected(fmt::format("cannot open {}", path.string()));
    std::string bytes(length, '\0');
    if (!in.seekg(static_cast<std::streamoff>(start)) || !in.read(bytes.data(), static_cast<std::streamsize>(length)))
        return std::unexpected(fmt::format("cannot read {} bytes at {} of {}", length, start, path.string()));
    return bytes;
}

std::expected<Preview, PreviewError> from_jpeg_bytes(std::string_view bytes, std::uint8_t orientation,
                                                     std::optional<std::uint32_t> fit_box) {
    auto decoded = decode_jpeg(bytes, fit_box);
    if (!decoded) return failure(PreviewError::Kind::Image, decoded.error());
    return Preview{upright(std::move(decoded->image), orientation), std::move(decoded->icc_profile)};
}

std::expected<Preview, PreviewError> raw_preview(const std::filesystem::path& path,
                                                 std::optional<PreviewLocation> location, std::uint8_t orientation,
                                                 ExifToolPool* pool, std::optional<std::uint32_t> fit_box) {
    if (location && !usable(location->second)) return failure(PreviewError::Kind::NoPreview);
    if (!location) {
        if (!pool) return failure(PreviewError::Kind::NoPreview);
        std::vector<std::string> tags;
        for (const auto& [start, length] : preview_tags) {
            tags.emplace_back(start);
            tags.emplace_back(length);
        }
        const auto records = pool->read_tags(std::span(&path, 1), tags);
        if (!records) return failure(PreviewError::Kind::Io, describe(records.error()));
        if (records->empty() || !records->back() || !records->back()->is_object())
            return failure(PreviewError::Kind::NoPreview);
        location = preview_tag_offsets(*records->back());
        if (!location) return failure(PreviewError::Kind::NoPreview);
    }
    auto bytes = read_range(path, location->first, location->second);
    if (!bytes) return failure(PreviewError::Kind::Io, bytes.error());
    return from_jpeg_bytes(*bytes, orientation, fit_box);
}

// A clip that cannot be decoded may still carry a JPEG of itself in a top-level "jpeg" box.
std::expected<Preview, PreviewError> video_fallback(const std::filesystem::path& path, VideoError pending,
                                                    std::uint8_t orientation) {
    if (is_braw_path(path)) return video_failure(std::move(pending));
    const auto boxes = top_level_boxes(path);
    for (const Mp4Box& box : boxes) {
        if (std::string_view(box.type.data(), 4) != "jpeg") continue;
        if (box.size > max_jpeg_box) break;
        const auto payload = read_range(path, box.offset + 8, box.size - 8);
        if (!payload) break;
        const std::size_t start = payload->find("\xFF\xD8\xFF");
        if (start == std::string::npos) break;
        const std::size_t end_marker = payload->rfind("\xFF\xD9");
        const std::size_t end = end_marker == std::string::npos || end_marker < start ? payload->size()
                                                                                      : end_marker + 2;
        auto decoded = decode_jpeg(std::string_view(*payload).substr(start, end - start));
        if (!decoded) break;
        const auto [w, h] = fit_within(decoded->image.width, decoded->image.height);
        return Preview{upright(resize(decoded->image, w, h), orientation), std::nullopt};
    }
    std::error_code error;
    if (const auto status = std::filesystem::status(path, error); error || !std::filesystem::exists(status))
        return video_failure(std::move(pending));
    bool has_mdat = false, has_moov = false;
    for (const Mp4Box& box : top_level_boxes(path)) {
        has_mdat = has_mdat || std::string_view(box.type.data(), 4) == "mdat";
        has_moov = has_moov || std::string_view(box.type.data(), 4) == "moov";
    }
    if (has_mdat && !has_moov) return video_failure(VideoError{VideoError::Kind::NotFinalized});
    return video_failure(std::move(pending));
}

std::expected<RgbImage, VideoError> frame_near_start(const std::filesystem::path& path) {
    auto source = open_video_source(path, 480, DecoderThreads::one);
    if (!source) return std::unexpected(source.error());
    const double duration = (*source)->duration();
    const double target = duration > 0 && duration < 2 ? duration / 2 : 1.0;
    if (auto sought = (*source)->seek(target); !sought) return std::unexpected(sought.error());
    const double rate = (*source)->frame_rate();
    const double tolerance = rate > 0 ? 0.5 / rate : 0.02;
    std::optional<RgbImage> last;
    while (true) {
        auto frame = (*source)->next_frame();
        if (!frame) return std::unexpected(frame.error());
        if (!*frame) break;
        const bool reached = (*frame)->time + tolerance >= target;
        last = std::move((*frame)->image);
        if (reached) break;
    }
    if (!last) return std::unexpected(VideoError{VideoError::Kind::NoFrameDecoded});
    return std::move(*last);
}

std::expected<Preview, PreviewError> picture_by_content(const std::filesystem::path& path, std::uint8_t orientation) {
    QImageReader reader(QString::fromStdString(path.string()));
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        const auto kind = reader.error() == QImageReader::FileNotFoundError ||
                                  reader.error() == QImageReader::DeviceError
                              ? PreviewError::Kind::Io
                              : PreviewError::Kind::Image;
        return failure(kind, reader.errorString().toStdString());
    }
    return Preview{upright(from_qimage(image), orientation), std::nullopt};
}

std::optional<std::uint64_t> tag_number(const nlohmann::json& record, const char* name) {
    const auto found = record.find(name);
    if (found == record.end()) return std::nullopt;
    if (found->is_number_unsigned()) return found->get<std::uint64_t>();
    if (found->is_number_integer()) {
        const auto value = found->get<std::int64_t>();
        return value < 0 ? std::nullopt : std::optional<std::uint64_t>(value);
    }
    if (!found->is_string()) return std::nullopt;
    std::string_view text = found->get_ref<const std::string&>();
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string describe(const PreviewError& error) {
    switch (error.kind) {
        case PreviewError::Kind::Image: return fmt::format("cannot decode image: {}", error.detail);
        case PreviewError::Kind::Io: return error.detail;
        case PreviewError::Kind::NoPreview: return "no embedded preview found";
        case PreviewError::Kind::Video: return describe(error.video);
    }
    return {};
}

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

std::expected<Preview, PreviewError> embedded_preview(const std::filesystem::path& path,
                                                      std::optional<PreviewLocation> location, std::uint8_t orientation,
                                                      ExifToolPool* pool, std::optional<std::uint32_t> fit_box) {
    const auto kind = media_kind_of_path(path);
    if (!kind) return picture_by_content(path, orientation);
    switch (*kind) {
        case MediaKind::Raw: return raw_preview(path, location, orientation, pool, fit_box);
        case MediaKind::Jpeg: {
            const auto bytes = read_whole_file(path);
            if (!bytes) return failure(PreviewError::Kind::Io, bytes.error());
            return from_jpeg_bytes(*bytes, orientation, fit_box);
        }
        case MediaKind::Video: {
            auto frame = frame_near_start(path);
            if (!frame) return video_fallback(path, std::move(frame.error()), orientation);
            return Preview{upright(std::move(*frame), orientation), std::nullopt};
        }
        case MediaKind::Audio: return failure(PreviewError::Kind::NoPreview);
    }
    return failure(PreviewError::Kind::NoPreview);
}

}  // namespace reelwarden::media
