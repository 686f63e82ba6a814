#pragma once
// The text lines under thumbnails: templates such as "{lens}mm f/{aperture}" filled from an item,
// and the formatted token values the info panel shares with them.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/local_date_time.h"
#include "project/media_item.h"

namespace reelwarden::project {

// What one name between braces stands for, for one item.
struct TokenValue {
    enum class Kind { Text, Missing, Unknown };
    Kind kind = Kind::Unknown;
    std::string text;  // Text only; may be empty
    bool operator==(const TokenValue&) const = default;
};

// The sign shown for a value an item does not have (U+2013).
inline constexpr std::string_view missing_value_sign = "\u2013";

// Token names are compared exactly; anything not a token of the thumbnail lines is Unknown.
TokenValue token_value(std::string_view name, const MediaItem& item);

// The line as shown: Missing values become "–", unknown names and unclosed braces stay as typed.
std::string render_text_line(std::string_view line_template, const MediaItem& item);

// "HD", "4K", "2.7K" ... by width; otherwise the height and "p".
std::string resolution_name(std::uint32_t width, std::uint32_t height);

// Rounded to two decimals, without trailing zeros or point: 23.98, 25, 100.
std::string format_decimal_trimmed(double value);

// "20-11-2026" and "16:23:48".
std::string format_date_dmy(const platform::LocalDateTime& time);
std::string format_time_hms(const platform::LocalDateTime& time);

}  // namespace reelwarden::project
