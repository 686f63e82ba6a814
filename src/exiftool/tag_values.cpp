/*
 * Turns tag values, which arrive as JSON numbers or as text, into numbers, strings, image sizes
 * and bytes. The lookups by key go through find and, for a number held as text, on to
 * parse_decimal; parse_image_size cuts its text in two and leaves the digits to parse_u32. A
 * missing key, an unsuitable type or malformed text gives nullopt.
 */
#include "exiftool/tag_values.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "base/text.h"

namespace reelwarden::exiftool {
namespace {

// The pointer leads into tags itself, so it is valid only as long as that object lives unchanged.
const nlohmann::json* find(const nlohmann::json& tags, std::string_view key) {
    if (!tags.is_object()) return nullptr;
    const auto found = tags.find(key);
    return found == tags.end() ? nullptr : &*found;
}

bool is_size_separator(char c) { return c == 'x' || c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::optional<std::uint32_t> parse_u32(std::string_view piece) {
    // from_chars does not accept a leading "+", so one is removed first: "+60" reads as 60.
    if (piece.starts_with('+')) piece.remove_prefix(1);
    if (piece.empty() || piece.front() < '0' || piece.front() > '9') return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The error covers overflow, as with 4294967296, and the end check refuses trailing text, as
    // in "60p".
    if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

std::optional<double> parse_decimal(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "nan" and "inf", which are no decimal numbers.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> json_map_get(const nlohmann::json& tags, std::string_view key) {
    const nlohmann::json* value = find(tags, key);
    if (!value) return std::nullopt;
    if (value->is_number()) return value->get<double>();
    if (value->is_string()) return parse_decimal(base::text::trim(value->get_ref<const std::string&>()));
    return std::nullopt;
}

std::optional<std::string> json_map_get_string(const nlohmann::json& tags, std::string_view key) {
    const nlohmann::json* value = find(tags, key);
    if (!value) return std::nullopt;
    if (value->is_number()) return value->dump();
    if (!value->is_string()) return std::nullopt;
    const std::string_view trimmed = base::text::trim(value->get_ref<const std::string&>());
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> parse_image_size(std::string_view text) {
    std::string_view pieces[2];
    std::size_t start = 0;
    // For "1920x1080" the first piece ends at 4 and the second runs from 5 to 9. For "1920" the
    // second start is 5, past the end, and std::min brings it back to 4, since substr throws
    // beyond the size; the piece is then empty and the result is nullopt. "1920 x 1080" fails as
    // well, because the piece between the space and the "x" is empty.
    for (auto& piece : pieces) {
        std::size_t end = start;
        while (end < text.size() && !is_size_separator(text[end])) ++end;
        piece = text.substr(std::min(start, text.size()), end - std::min(start, text.size()));
        start = end + 1;
    }
    const auto width = parse_u32(pieces[0]);
    const auto height = parse_u32(pieces[1]);
    if (!width || !height) return std::nullopt;
    return std::pair{*width, *height};
}

std::optional<std::string> decode_base64(std::string_view text) {
    // Empty text passes this check and decodes to an empty string, not to nullopt.
    if (text.size() % 4 != 0) return std::nullopt;
    const auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        // Padding counts only in the last group. An "=" anywhere else reaches value, which gives
        // -1, and the whole text is refused.
        const std::size_t padding = last ? (text[at + 3] == '=') + (text[at + 2] == '=') : 0;
        if (padding == 1 && text[at + 2] == '=') return std::nullopt;  // "x=y=" is no padding
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // Padding places count as zero bits. In "QQ==" both digits are 16, the group becomes
            // 0x410000, and only its top byte, 0x41, is kept.
            const int digit = k >= 4 - padding ? 0 : value(text[at + k]);
            if (digit < 0) return std::nullopt;
            group = group << 6 | static_cast<std::uint32_t>(digit);
        }
        bytes += static_cast<char>(group >> 16 & 0xFF);
        if (padding < 2) bytes += static_cast<char>(group >> 8 & 0xFF);
        if (padding < 1) bytes += static_cast<char>(group & 0xFF);
    }
    return bytes;
}

}  // namespace reelwarden::exiftool
