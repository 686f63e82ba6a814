#pragma once
// The best picture of a media file that can be had cheaply: a raw photo's embedded JPEG (never the raw
// data), a JPEG itself, a frame near the start of a clip, or any other picture decoded by content.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "color/builtin_profile.h"
#include "media/rgb_image.h"
#include "media/source.h"

namespace reelwarden::exiftool {
class ExifToolPool;
}

namespace reelwarden::media {

// Where an embedded JPEG preview lies in a file: byte offset and length.
using PreviewLocation = std::pair<std::uint64_t, std::uint64_t>;
inline constexpr std::uint64_t max_preview_length = 67'108'864;  // 64 MiB

struct PreviewError {
    enum class Kind { Image, Io, NoPreview, Video };
    Kind kind;
    std::string detail;  // Image: the decoder's text; Io: the error's text
    VideoError video{VideoError::Kind::NoFrameDecoded};
    bool operator==(const PreviewError&) const = default;
};
std::string describe(const PreviewError& error);

struct Preview {
    RgbImage image;                          // upright
    std::optional<std::string> icc_profile;  // as embedded in the source's JPEG stream
};

// `location`: the preview's place when the folder scan already found it. Without it a raw photo asks
// ExifTool, through `pool` when there is one. With `fit_box`, JPEG data is decoded only as large as a
// picture fitted into fit_box × fit_box needs. Blocks on file reads, ExifTool and decoding.
std::expected<Preview, PreviewError> embedded_preview(const std::filesystem::path& path,
                                                      std::optional<PreviewLocation> location, std::uint8_t orientation,
                                                      exiftool::ExifToolPool* pool,
                                                      std::optional<std::uint32_t> fit_box = {});

// The largest usable preview named by one file's ExifTool tags ("-n" values).
std::optional<PreviewLocation> preview_tag_offsets(const nlohmann::json& record);

// What a photo's picture needs of its metadata: where its preview lies, how it is turned, its colour space.
struct PictureFacts {
    std::optional<PreviewLocation> preview_location;
    std::uint8_t orientation = 1;                     // EXIF code, 1 to 8
    std::optional<color::BuiltinProfile> color_hint;  // none: undetermined
    bool operator==(const PictureFacts&) const = default;
};

// An EXIF orientation as a number, limited to 1 to 8 (0 and below count as 1).
std::uint8_t orientation_code(double value);

// The facts of one file's ExifTool tags ("-n" values): Orientation, ColorSpace with InteropIndex, and the
// preview tags.
PictureFacts picture_facts_of_tags(const nlohmann::json& record);

// The same facts read from the file itself, before the folder's metadata has been: a JPEG's own EXIF
// (else XMP) segments, read as ExifTool reads them; a raw or other photo's tags through `pool`. Fails when
// the file cannot be read, or a raw photo's tags cannot be had (no pool yet, or ExifTool failed).
std::expected<PictureFacts, PreviewError> picture_facts_of_file(const std::filesystem::path& path,
                                                                exiftool::ExifToolPool* pool);

}  // namespace reelwarden::media
