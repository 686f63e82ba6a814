/*
 * Reads the time in a provider's Date header and puts into words how far the computer's clock is
 * from it. http_date yields the provider's instant, or none for text it cannot read, and
 * clock_off_text compares that instant with the computer's. A difference of exactly 15 minutes
 * still gives no text.
 */
#include "cloud/provider_clock.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/civil_time.h"

namespace reelwarden::cloud {
namespace {

constexpr std::chrono::minutes largest_allowed_offset{15};

// Takes the whole field or nothing: from_chars stops at the first character that does not fit, so
// "1a" leaves the end short of the text and is refused. " 5" and "+5" fail as well.
std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Each unit is rounded before its limit is tested, so 47 hours 40 minutes rounds to 48 hours and
// reads "about 2 days". clock_off_text passes only positive amounts above 15 minutes, so the
// plural always fits.
std::string amount_text(std::chrono::seconds offset) {
    const auto minutes = std::chrono::round<std::chrono::minutes>(offset).count();
    if (minutes < 120) return fmt::format("{} minutes", minutes);
    const auto hours = std::chrono::round<std::chrono::hours>(offset).count();
    if (hours < 48) return fmt::format("about {} hours", hours);
    return fmt::format("about {} days", std::chrono::round<std::chrono::days>(offset).count());
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> http_date(std::string_view text) {
    // "Www, DD Mon YYYY HH:MM:SS GMT": the one form a provider sends.
    static constexpr std::array<std::string_view, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The length is tested first, as the fixed positions indexed here and cut out below rely on
    // it.
    if (text.size() != 29 || text[3] != ',' || text[4] != ' ' || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
        text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT")
        return std::nullopt;
    const auto day = number(text.substr(5, 2)), year = number(text.substr(12, 4)), hour = number(text.substr(17, 2)),
               minute = number(text.substr(20, 2)), second = number(text.substr(23, 2));
    const auto month = std::find(months.begin(), months.end(), text.substr(8, 3));
    // A second of 60 is let through because an HTTP date may name a leap second.
    if (!day || !year || !hour || !minute || !second || month == months.end() || *hour > 23 || *minute > 59 ||
        *second > 60)
        return std::nullopt;
    const platform::LocalDateTime time{.year = *year,
                                       .month = static_cast<std::uint8_t>(month - months.begin() + 1),
                                       .day = static_cast<std::uint8_t>(*day),
                                       .hour = static_cast<std::uint8_t>(*hour),
                                       .minute = static_cast<std::uint8_t>(*minute),
                                       .second = static_cast<std::uint8_t>(*second)};
    const std::chrono::year_month_day date{std::chrono::year(time.year), std::chrono::month(time.month),
                                           std::chrono::day(time.day)};
    // Catches days the range checks above do not cover, such as 31 Apr, day 0, or 29 Feb outside a
    // leap year.
    if (!date.ok()) return std::nullopt;
    return std::chrono::system_clock::time_point(std::chrono::seconds(platform::civil_seconds(time)));
}

std::optional<std::string> clock_off_text(std::chrono::system_clock::time_point computer,
                                          std::chrono::system_clock::time_point provider) {
    // Positive means the computer is ahead: 10:33:44 here against 10:53:44 there gives -1200
    // seconds, hence "20 minutes behind".
    const auto offset = std::chrono::duration_cast<std::chrono::seconds>(computer - provider);
    if (offset > largest_allowed_offset)
        return fmt::format("the computer's clock is {} ahead of the provider's", amount_text(offset));
    if (-offset > largest_allowed_offset)
        return fmt::format("the computer's clock is {} behind the provider's", amount_text(-offset));
    return std::nullopt;
}

}  // namespace reelwarden::cloud
