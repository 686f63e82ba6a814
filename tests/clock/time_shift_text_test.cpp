/*
 * Checks the text forms of clock shifts and camera dates in both directions, parsing and printing.
 * Tables of cases drive the parsers, and an empty optional there means the text is refused. Shifts
 * are whole seconds that pass through separate day, hour and minute texts, while dates pass
 * through LocalDateTime values built by one helper.
 */
#include "clock/time_shift_text.h"

#include <gtest/gtest.h>

#include "clock/clock_text.h"

using namespace reelwarden::clock;
using reelwarden::platform::LocalDateTime;

namespace {
// The casts are needed because braces refuse to narrow an int to the 8-bit fields.
LocalDateTime at(int y, int mo, int d, int h, int mi, int s = 0) {
    return {.year = y,
            .month = std::uint8_t(mo),
            .day = std::uint8_t(d),
            .hour = std::uint8_t(h),
            .minute = std::uint8_t(mi),
            .second = std::uint8_t(s)};
}
}  // namespace

// Blank text or a lone sign counts as 0, which is not the same as a refusal. Both the hyphen and
// U+2212 work as a minus, and values past 100000 either way are refused.
TEST(TimeShiftText, ParseSignedInt) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"", 0},
        {"  ", 0},
        {"+", 0},
        {"-", 0},
        {"\u2212", 0},
        {"90", 90},
        {" -1 ", -1},
        {"\u22125", -5},
        {"+7", 7},
        {"\t12\u3000", 12},
        {"100000", 100000},
        {"-100000", -100000},
        {"100001", {}},
        {"1.5", {}},
        {"1 5", {}},
        {"abc", {}},
        {"--1", {}},
        {"+-1", {}},
        {"99999999999999999999", {}},
        {"0x10", {}},
        {"1e3", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_signed_int(c.text), c.value);
    }
}

TEST(TimeShiftText, PartsRoundTrip) {
    struct Case {
        std::int64_t seconds;
        ShiftParts parts;
    } cases[] = {
        {0, {"0", "0", "0"}},
        {5400, {"0", "1", "30"}},
        {-5400, {"0", "-1", "-30"}},
        {86'400 + 3 * 3600 + 59, {"1", "3", "0"}},
        {-2 * 86'400 - 60, {"-2", "0", "-1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(shift_parts(c.seconds), c.parts);
        // Seconds below a whole minute are lost on the way: 97259 gives 1 day, 3 hours and 0
        // minutes, which reads back as 97200.
        EXPECT_EQ(shift_from_parts(c.parts.days, c.parts.hours, c.parts.minutes), c.seconds / 60 * 60);
    }
    EXPECT_EQ(shift_from_parts("", "0", "90"), 5400);
    EXPECT_EQ(shift_from_parts("", "", ""), 0);
    EXPECT_EQ(shift_from_parts("0", "1.5", "0"), std::nullopt);
    EXPECT_EQ(shift_from_parts("0", "0", "100001"), std::nullopt);
}

// Outer spaces are dropped, but digit counts, separators and the single inner space must match
// exactly. 29 February passes in 2024, a leap year, and not in 2023.
TEST(TimeShiftText, DateTimeParsedStrictly) {
    struct Case {
        const char* text;
        std::optional<LocalDateTime> time;
    } cases[] = {
        {"17-05-2024 09:05", at(2024, 5, 17, 9, 5)},
        {"  17-05-2024 09:05 ", at(2024, 5, 17, 9, 5)},
        {"29-02-2024 23:59", at(2024, 2, 29, 23, 59)},
        {"29-02-2023 10:00", {}},
        {"31-04-2024 10:00", {}},
        {"17-13-2024 10:00", {}},
        {"17-05-2024 24:00", {}},
        {"17-05-2024 10:60", {}},
        {"7-05-2024 10:00", {}},
        {"17-05-24 10:00", {}},
        {"17/05/2024 10:00", {}},
        {"17-05-2024 10:00:30", {}},
        {"17-05-2024  10:00", {}},
        {"17-05-2024", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_date_time_text(c.text), c.time);
    }
}

TEST(TimeShiftText, FirstFileAndOverlapLines) {
    const auto first = at(2024, 5, 17, 9, 5, 42);
    // The 42 seconds of the first file don't count: 09:05 to 10:05 gives 3600, not 3558.
    EXPECT_EQ(shift_to(first, *parse_date_time_text("17-05-2024 10:05")), 3600);
    EXPECT_EQ(first_file_text(first, 0), "First file 17-05-2024 09:05");
    EXPECT_EQ(first_file_text(first, 3600), "First file 17-05-2024 09:05 → 17-05-2024 10:05");
    EXPECT_EQ(first_file_text(first, -86'400), "First file 17-05-2024 09:05 → 16-05-2024 09:05");
    // Parts that are zero are left out, except that a zero shift still shows its minutes.
    EXPECT_EQ(suggested_shift_text(5400), "+1 h 30 min");
    EXPECT_EQ(suggested_shift_text(0), "+0 min");
    EXPECT_EQ(suggested_shift_text(-7200), "\u22122 h");
    // The date is written once when both ends fall on one day, and at each end when the span
    // crosses midnight.
    EXPECT_EQ(overlap_line("A7 IV", at(2024, 5, 17, 9, 0), at(2024, 5, 17, 10, 30)),
              "Doesn't overlap A7 IV (09:00–10:30 on 17-05-2024)");
    EXPECT_EQ(overlap_line("ZV-E10", at(2024, 4, 30, 23, 10), at(2024, 5, 1, 1, 20)),
              "Doesn't overlap ZV-E10 (30-04-2024 23:10–01-05-2024 01:20)");
}
