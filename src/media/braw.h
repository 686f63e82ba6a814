#pragma once
// Blackmagic RAW clips through the vendor's SDK (`braw_sdk.h`): a `VideoSource` whose reads are
// turned from the SDK's callbacks on its own threads into one blocking call per picture, and the
// camera settings recorded with a clip.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "media/braw_sdk.h"
#include "media/rgb_image.h"
#include "media/source.h"

namespace reelwarden::media {

struct BrawClipInfo {
    std::optional<std::string> shutter_value, aperture, focal_length;
    std::optional<std::int32_t> iso;                                     // only above 0
    std::optional<std::pair<std::int32_t, std::int32_t>> white_balance;  // kelvin above 0, tint
    bool operator==(const BrawClipInfo&) const = default;
};

// What the callbacks of one read leave behind.
struct BrawDecodeState {
    std::optional<RgbImage> image;
    std::optional<std::string> error;  // the last failure a callback reported
    std::optional<BrawClipInfo> info;
};

// A metadata value: none, an integer, a number or a text.
using BrawMetadata = std::variant<std::monostate, std::int64_t, double, std::string>;

// A name ending in ".braw", in any letter case.
bool is_braw_path(const std::filesystem::path& path);

// "opening the clip failed (0x80004005)".
std::string braw_failure_text(std::string_view step, std::int32_t code);

// The coarsest SDK scale still at least three quarters as wide as asked (or the full width).
std::uint32_t braw_resolution_scale(std::uint32_t clip_width, std::uint32_t max_dim);

BrawMetadata braw_metadata_value(braw_sdk::Frame& frame, std::string_view key);
// A text value trimmed; none for numbers, absent keys and blank texts.
std::optional<std::string> braw_metadata_text(braw_sdk::Frame& frame, std::string_view key);

class BrawCallback;

class BrawSource final : public VideoSource {
public:
    // Fails with a text: "{path} not found", "the SDK library could not be loaded", or a step's failure.
    static std::expected<std::unique_ptr<BrawSource>, std::string> open(
        const std::filesystem::path& path, std::uint32_t max_dim,
        const braw_sdk::FactoryEntry& create_factory = braw_sdk::create_factory);
    ~BrawSource() override;

    double duration() const override;
    double frame_rate() const override { return frame_rate_; }
    std::expected<void, VideoError> seek(double seconds) override;
    std::expected<std::optional<VideoFrame>, VideoError> next_frame() override;
    bool is_intra_only() const override { return true; }  // every frame decodes on its own

    // One read: blocks until the SDK has finished every job of it.
    std::expected<BrawDecodeState, std::string> read_frame(std::uint64_t index);
    // While set, a read collects the clip's metadata instead of decoding its picture.
    void set_metadata_only(bool on);
    std::uint32_t scale() const;

private:
    BrawSource() = default;

    std::unique_ptr<BrawCallback> callback_;  // outlives the codec, which points at it
    braw_sdk::Factory* factory_ = nullptr;
    braw_sdk::Codec* codec_ = nullptr;
    braw_sdk::Clip* clip_ = nullptr;
    double frame_rate_ = 0;
    std::uint64_t frame_count_ = 0;
    std::uint64_t next_index_ = 0;
};

// The camera settings of a .braw clip, read from its first frame; run as a background task.
std::expected<BrawClipInfo, VideoError> braw_clip_info_job(
    const std::filesystem::path& path, const braw_sdk::FactoryEntry& create_factory = braw_sdk::create_factory);

}  // namespace reelwarden::media
