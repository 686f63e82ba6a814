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

#include "media/rgb_image.h"
#include "media/source.h"

namespace reelwarden {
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
                                                      ExifToolPool* pool, std::optional<std::uint32_t> fit_box = {});

// The largest usable preview named by one file's ExifTool tags ("-n" values).
std::optional<PreviewLocation> preview_tag_offsets(const nlohmann::json& record);

}  // namespace reelwarden::media
