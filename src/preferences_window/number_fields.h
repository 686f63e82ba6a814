#pragma once
// The Preferences window's number fields and choice indices read back into settings values.
#include <cstdint>
#include <string_view>

#include "settings/settings.h"

namespace reelwarden::preferences_window {

// A megabyte field: trimmed, an optional "+" and decimal digits that fit 64 bits, then kept within
// 100 to 4194303. Anything else keeps `stored`.
std::uint32_t megabytes_from_text(std::string_view text, std::uint32_t stored);
// A day field as above, kept within 1 to 365.
std::uint32_t days_from_text(std::string_view text, std::uint32_t stored);
// The memory share as the control gives it, kept within 0 to 100.
std::uint8_t memory_percent_from_control(int value);

// The value at a choice's index (settings/choices.h); every index a choice does not have gives the variant named.
settings::StartupAction startup_action_at(int index);           // else Nothing
settings::MountAction mount_action_at(int index);               // else Ingest
settings::Appearance appearance_at(int index);                  // else System
settings::VolumeDoubleClick volume_double_click_at(int index);  // else FileManager
settings::ExtensionCase extension_case_at(int index);           // else Keep
settings::LogFormat log_format_at(int index);                   // else AscMhl
settings::Verification verification_at(int index);              // else SourceAndDestination

// The line-count choice (0 "Line 1 only" .. 2 "Lines 1–3") and the settings' count of lines.
std::uint8_t cell_lines_from_choice(int choice);
int cell_lines_choice(std::uint8_t cell_lines);
// A media kind of the editors: below 0 gives photos, above 2 audio.
int clamp_kind(int kind);

}  // namespace reelwarden::preferences_window
