#pragma once
// The texts of the Shift times popup: a shift typed as days, hours and minutes or as the first file's new
// time, shown back in parts, and the lines about the first file and the cameras that don't overlap.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/local_date_time.h"

namespace reelwarden::clock {

// A whole number within ±100,000 with an optional sign ("−" counts as "-"); empty, "+" or "-" is 0.
std::optional<std::int64_t> parse_signed_int(std::string_view text);

struct ShiftParts {
    std::string days{};
    std::string hours{};
    std::string minutes{};
    bool operator==(const ShiftParts&) const = default;
};

// The shift in days, hours and minutes, each truncated toward zero; seconds below a minute are not shown.
ShiftParts shift_parts(std::int64_t seconds);
// Seconds of the typed parts; none when a part is not a whole number.
std::optional<std::int64_t> shift_from_parts(std::string_view days, std::string_view hours, std::string_view minutes);

// "+1 h 30 min", "−2 h".
std::string suggested_shift_text(std::int64_t seconds);

// "17-05-2024 09:05" typed by the user, white space at the ends allowed; none unless the whole text is a
// real date and time of that form.
std::optional<platform::LocalDateTime> parse_date_time_text(std::string_view text);

// The shift that moves the first file's time (its seconds dropped) to `typed`.
std::int64_t shift_to(const platform::LocalDateTime& first_file, const platform::LocalDateTime& typed);

// "First file 17-05-2024 09:05", or "First file 17-05-2024 09:05 → 17-05-2024 10:05" with a shift.
std::string first_file_text(const platform::LocalDateTime& first, std::int64_t seconds);

// "Doesn't overlap <camera> (<range>)".
std::string overlap_line(std::string_view camera, const platform::LocalDateTime& start,
                         const platform::LocalDateTime& end);

}  // namespace reelwarden::clock
