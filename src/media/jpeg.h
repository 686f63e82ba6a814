#pragma once
// JPEG decoding and encoding with libjpeg-turbo: decoding can shrink by 1/2, 1/4 or 1/8 inside the
// decoder, which is what makes thumbnails of camera-sized photos cheap.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "media/rgb_image.h"

namespace reelwarden::media {

struct DecodedJpeg {
    RgbImage image;
    // Describes the pixels: the stream's own (APP2 "ICC_PROFILE" segments); for a CMYK stream, made RGB,
    // the sRGB profile its pixels were converted to, or none when its profile could not be used.
    std::optional<std::string> icc_profile;
};

// Decodes to RGB. With `fit_box` set, the decoder shrinks as far as it can while the picture still
// covers the size that fits into fit_box × fit_box, so the caller's resize only ever averages down.
std::expected<DecodedJpeg, std::string> decode_jpeg(std::string_view bytes, std::optional<std::uint32_t> fit_box = {});

// The whole picture at full size.
inline std::expected<DecodedJpeg, std::string> decode_jpeg_preview(std::string_view bytes) {
    return decode_jpeg(bytes);
}

// Baseline JPEG, quality 85, no chroma subsampling, JFIF density 1 × 1 without units; the ICC profile,
// when given, goes into APP2 segments right after the JFIF header.
std::expected<std::string, std::string> encode_jpeg(const RgbImage& image,
                                                    const std::optional<std::string>& icc_profile);

}  // namespace reelwarden::media
