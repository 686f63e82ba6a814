/*
 * Converts between a shift in seconds and the texts the user types or reads. Input can arrive as
 * three signed parts, which are added up, or as a new date and time for the first file, which
 * shift_to turns into a difference. Parsing is strict and gives no value for malformed text, while
 * an empty part counts as zero. In the other direction, seconds are split into parts or put into
 * words with the help of the general clock texts.
 */
#include "clock/time_shift_text.h"

#include <charconv>

#include <fmt/format.h>

#include "base/text.h"
#include "clock/clock_text.h"
#include "platform/civil_time.h"

namespace reelwarden::clock {
namespace {

// Keeps the sum in shift_from_parts far inside 64 bits: 100,000 days are 8,640,000,000 seconds.
constexpr std::int64_t part_limit = 100'000;

// The typographic minus takes several bytes in UTF-8, so it is matched as a string and skipped as
// a whole; other bytes are copied unchanged.
std::string replace_minus_signs(std::string_view text) {
    std::string out;
    constexpr std::string_view minus = "\u2212";
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i, minus.size()) == minus) {
            out += '-';
            i += minus.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Exactly `width` ASCII digits at `pos`, moving past them.
std::optional<int> digits(std::string_view text, std::size_t& pos, std::size_t width) {
    // On failure `pos` stays where it was, since it moves only after all digits have been read.
    if (pos + width > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    pos += width;
    return value;
}

bool literal(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

int days_in_month(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // `month` must be 1 to 12, as it indexes the table. Century years are leap only when divisible
    // by 400: 2000 has a 29 February, 1900 has not.
    return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

std::optional<std::int64_t> parse_signed_int(std::string_view text) {
    const std::string plain = replace_minus_signs(base::text::trim(text));
    if (plain.empty() || plain == "+" || plain == "-") return 0;
    std::string_view body = plain;
    const bool negative = body.front() == '-';
    if (body.front() == '+' || negative) body.remove_prefix(1);
    // from_chars accepts a minus sign of its own, so without this test "+-5" or "--5" would pass
    // as a number.
    if (body.empty() || body.front() < '0' || body.front() > '9') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    // The whole text must be used up, which rejects "12a" and "1.5". The limit is tested before
    // the sign is put back, so it holds in both directions.
    if (error != std::errc{} || end != body.data() + body.size() || value > part_limit) return std::nullopt;
    return negative ? -value : value;
}

ShiftParts shift_parts(std::int64_t seconds) {
    // Division truncates toward zero and the remainder keeps the sign, so each nonzero part
    // carries it: -5400 seconds gives 0 days, -1 hour and -30 minutes. Adding the parts in
    // shift_from_parts returns the same shift, less any seconds below a minute.
    const std::int64_t minutes = seconds / 60;
    return {fmt::format("{}", seconds / 86'400), fmt::format("{}", (minutes - minutes / 1440 * 1440) / 60),
            fmt::format("{}", minutes % 60)};
}

std::optional<std::int64_t> shift_from_parts(std::string_view days, std::string_view hours, std::string_view minutes) {
    const auto d = parse_signed_int(days);
    const auto h = parse_signed_int(hours);
    const auto m = parse_signed_int(minutes);
    if (!d || !h || !m) return std::nullopt;
    // The parts may have different signs and exceed their usual range: 1 day and -2 hours is 22
    // hours, and 90 minutes is accepted.
    return *d * 86'400 + *h * 3600 + *m * 60;
}

std::string suggested_shift_text(std::int64_t seconds) {
    // duration_words drops the sign, so it is added here; zero reads "+0 min".
    return (seconds < 0 ? "\u2212" : "+") + duration_words(seconds);
}

std::optional<platform::LocalDateTime> parse_date_time_text(std::string_view input) {
    const std::string_view text = base::text::trim(input);
    std::size_t pos = 0;
    // Fixed widths make leading zeros compulsory: "7-05-2024 09:05" is refused.
    const auto day = digits(text, pos, 2);
    if (!day || !literal(text, pos, '-')) return std::nullopt;
    const auto month = digits(text, pos, 2);
    if (!month || !literal(text, pos, '-')) return std::nullopt;
    const auto year = digits(text, pos, 4);
    if (!year || !literal(text, pos, ' ')) return std::nullopt;
    const auto hour = digits(text, pos, 2);
    if (!hour || !literal(text, pos, ':')) return std::nullopt;
    const auto minute = digits(text, pos, 2);
    // Text left after the minutes, such as seconds, makes the input invalid.
    if (!minute || pos != text.size()) return std::nullopt;
    // The month is tested before days_in_month uses it as an index, so this order must stay.
    // 29-02-2024 passes, 29-02-2023 and 31-04-2024 don't.
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > days_in_month(*year, *month) || *hour > 23 ||
        *minute > 59)
        return std::nullopt;
    return platform::LocalDateTime{.year = *year,
                                   .month = std::uint8_t(*month),
                                   .day = std::uint8_t(*day),
                                   .hour = std::uint8_t(*hour),
                                   .minute = std::uint8_t(*minute)};
}

std::int64_t shift_to(const platform::LocalDateTime& first_file, const platform::LocalDateTime& typed) {
    platform::LocalDateTime whole_minute = first_file;
    // The user sees and types whole minutes. For a file at 09:05:42 and a typed 10:05 the shift is
    // exactly 3600, and the file lands on 10:05:42; keeping the seconds would give 3558.
    whole_minute.second = 0;
    whole_minute.nanosecond = 0;
    return platform::seconds_between(typed, whole_minute);
}

std::string first_file_text(const platform::LocalDateTime& first, std::int64_t seconds) {
    if (seconds == 0) return "First file " + date_time_text(first);
    const auto shifted = platform::add_seconds(first, seconds);
    // If the shift leaves the calendar, the old time is shown on both sides, matching
    // apply_time_shift, which leaves such a file unshifted.
    return fmt::format("First file {} → {}", date_time_text(first), date_time_text(shifted.value_or(first)));
}

std::string overlap_line(std::string_view camera, const platform::LocalDateTime& start,
                         const platform::LocalDateTime& end) {
    return fmt::format("Doesn't overlap {} ({})", camera, overlap_range_text(start, end));
}

}  // namespace reelwarden::clock
