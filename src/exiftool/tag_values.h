#pragma once
// Small readers of ExifTool tag objects and of the value texts in them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace reelwarden::exiftool {

// A number as a 64-bit float: a JSON number, or a JSON string that reads as a decimal number once trimmed.
std::optional<double> json_map_get(const nlohmann::json& tags, std::string_view key);
// A JSON string, trimmed, unless nothing remains; a JSON number as its JSON text (60, -1, 1.5).
std::optional<std::string> json_map_get_string(const nlohmann::json& tags, std::string_view key);

// "1920x1080" or "1920 1080": the first two pieces between white space and lower-case "x".
std::optional<std::pair<std::uint32_t, std::uint32_t>> parse_image_size(std::string_view text);

// The bytes of base64 text (the standard alphabet, "=" padding); none for anything else.
std::optional<std::string> decode_base64(std::string_view text);

// Decimal digits taking the whole text, an optional "+" before them, that fit in 32 bits.
std::optional<std::uint32_t> parse_u32(std::string_view text);
// A decimal number taking the whole text ("12", "-1.5e3"); none for anything else.
std::optional<double> parse_decimal(std::string_view text);

}  // namespace reelwarden::exiftool
