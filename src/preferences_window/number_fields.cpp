/*
 * Turns what the Preferences window's controls hold into values that fit the settings. Number text
 * goes through one strict parser and then one clamp, so a field gives either a number within its
 * range or the value stored before. Choice indices are looked up in the settings' choice tables,
 * with a fixed fallback for an index that has no entry. The functions keep no state and can be
 * called in any order.
 */
#include "preferences_window/number_fields.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "base/text.h"
#include "settings/choices.h"

namespace reelwarden::preferences_window {
namespace {

// "+7" and "7" read; "-7", "7a", "+", "" and numbers past 64 bits do not.
std::optional<std::uint64_t> unsigned_number(std::string_view text) {
    text = base::text::trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before the multiplication, because an unsigned overflow would wrap silently. The
        // maximum is 18446744073709551615: after 1844674407370955161 a last digit 5 still passes,
        // while a 6 is refused.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Unreadable text keeps `stored`, but a readable number out of range moves to the nearer bound:
// for megabytes "5" gives 100 and "5000000000" gives 4194303. The clamp runs in 64 bits before the
// cast, so `high` must fit 32 bits.
std::uint32_t bounded_number(std::string_view text, std::uint32_t stored, std::uint64_t low, std::uint64_t high) {
    const auto value = unsigned_number(text);
    if (!value) return stored;
    return static_cast<std::uint32_t>(std::clamp(*value, low, high));
}

}  // namespace

std::uint32_t megabytes_from_text(std::string_view text, std::uint32_t stored) {
    return bounded_number(text, stored, 100, 4194303);
}

std::uint32_t days_from_text(std::string_view text, std::uint32_t stored) {
    return bounded_number(text, stored, 1, 365);
}

std::uint8_t memory_percent_from_control(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 100)); }

settings::StartupAction startup_action_at(int index) {
    return settings::startup_action_choices.at(index).value_or(settings::StartupAction::Nothing);
}

settings::MountAction mount_action_at(int index) {
    return settings::mount_action_choices.at(index).value_or(settings::MountAction::Ingest);
}

settings::Appearance appearance_at(int index) {
    return settings::appearance_choices.at(index).value_or(settings::Appearance::System);
}

settings::VolumeDoubleClick volume_double_click_at(int index) {
    return settings::volume_double_click_choices.at(index).value_or(settings::VolumeDoubleClick::FileManager);
}

settings::ExtensionCase extension_case_at(int index) {
    return settings::extension_case_choices.at(index).value_or(settings::ExtensionCase::Keep);
}

settings::LogFormat log_format_at(int index) {
    return settings::log_format_choices.at(index).value_or(settings::LogFormat::AscMhl);
}

settings::Verification verification_at(int index) {
    return settings::verification_choices.at(index).value_or(settings::Verification::SourceAndDestination);
}

// Clamping comes before the addition, so even the largest int cannot overflow: choice 2 and
// everything above it give 3 lines.
std::uint8_t cell_lines_from_choice(int choice) { return static_cast<std::uint8_t>(std::clamp(choice, 0, 2) + 1); }

// The inverse of cell_lines_from_choice for 1 to 3; a stored 0 shows as choice 0 and a stored 9 as
// choice 2.
int cell_lines_choice(std::uint8_t cell_lines) { return std::clamp<int>(cell_lines, 1, 3) - 1; }

int clamp_kind(int kind) { return std::clamp(kind, 0, 2); }

}  // namespace reelwarden::preferences_window
