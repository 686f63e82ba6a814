/*
 * Checks how control input becomes a setting within its range. Numbers out of range are moved to
 * the nearest limit, while text that is no number keeps the stored value, passed as the second
 * argument. Choice indices have no stored value to return to, so a bad index gives a fixed
 * fallback for that choice.
 */
#include "preferences_window/number_fields.h"

#include <gtest/gtest.h>

#include <string_view>

namespace reelwarden::preferences_window {
namespace {

TEST(NumberFields, MegabyteFieldsReadDigitsAndKeepTheStoredValueOtherwise) {
    struct Case {
        std::string_view text;
        std::uint32_t expected;
    };
    // The range is 100 to 4194303. "+7" is a number and rises to 100, but "-7" is not read as one
    // and keeps 777. The largest 64-bit value still parses and is lowered to the limit; the longer
    // row of nines does not fit and keeps 777.
    for (const Case& c : {Case{" 50 ", 100}, Case{"4194304", 4194303}, Case{"4194303", 4194303}, Case{"+7", 100},
                          Case{"2048", 2048}, Case{"-7", 777}, Case{"12a", 777}, Case{"", 777}, Case{"+", 777},
                          Case{"1.5", 777}, Case{"99999999999999999999", 777}, Case{"18446744073709551615", 4194303}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(megabytes_from_text(c.text, 777), c.expected);
    }
}

TEST(NumberFields, DayFieldsStayWithinAYear) {
    struct Case {
        std::string_view text;
        std::uint32_t expected;
    };
    // The range is 1 to 365. Spaces and tabs around the digits are ignored, but "7 days" has text
    // after them and keeps 9.
    for (const Case& c : {Case{"0", 1}, Case{"400", 365}, Case{"+7", 7}, Case{" 30\t", 30}, Case{"-7", 9},
                          Case{"7 days", 9}, Case{"", 9}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(days_from_text(c.text, 9), c.expected);
    }
}

TEST(NumberFields, MemoryShareIsAPercentage) {
    EXPECT_EQ(memory_percent_from_control(150), 100);
    EXPECT_EQ(memory_percent_from_control(-5), 0);
    EXPECT_EQ(memory_percent_from_control(35), 35);
}

TEST(ChoiceIndices, IndicesOutsideAChoiceGiveItsFallback) {
    // One index before the first entry and two past the end, for each of the choices.
    for (const int index : {-1, 4, 99}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(startup_action_at(index), settings::StartupAction::Nothing);
        EXPECT_EQ(appearance_at(index), settings::Appearance::System);
        EXPECT_EQ(volume_double_click_at(index), settings::VolumeDoubleClick::FileManager);
        EXPECT_EQ(extension_case_at(index), settings::ExtensionCase::Keep);
        EXPECT_EQ(log_format_at(index), settings::LogFormat::AscMhl);
        EXPECT_EQ(verification_at(index), settings::Verification::SourceAndDestination);
        // A fallback need not be the first entry: index 0 is Nothing here, and Transfer for
        // verification, yet a bad index gives neither.
        EXPECT_EQ(mount_action_at(index), settings::MountAction::Ingest);
    }
    EXPECT_EQ(mount_action_at(0), settings::MountAction::Nothing);
    EXPECT_EQ(startup_action_at(3), settings::StartupAction::RestoreSession);
    EXPECT_EQ(verification_at(0), settings::Verification::Transfer);
    EXPECT_EQ(log_format_at(1), settings::LogFormat::Csv);
    EXPECT_EQ(extension_case_at(2), settings::ExtensionCase::Upper);
}

TEST(ChoiceIndices, LineCountsAndKinds) {
    // Line counts run from 1 to 3 and their indices from 0 to 2, so 2 lines are index 1. Both
    // directions clamp: 7 lines give index 2, and index 5 gives 3 lines.
    EXPECT_EQ(cell_lines_choice(0), 0);
    EXPECT_EQ(cell_lines_choice(7), 2);
    EXPECT_EQ(cell_lines_choice(2), 1);
    EXPECT_EQ(cell_lines_from_choice(-3), 1);
    EXPECT_EQ(cell_lines_from_choice(5), 3);
    EXPECT_EQ(clamp_kind(-1), 0);
    EXPECT_EQ(clamp_kind(7), 2);
}

}  // namespace
}  // namespace reelwarden::preferences_window
