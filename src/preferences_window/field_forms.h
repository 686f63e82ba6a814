#pragma once
// The forms a Preferences field takes: how its control shows a settings value (a flag, a choice's index or
// a text) and how what it shows reads back into one. `read(shown, stored)` gives `stored` back where the
// shown value cannot be read, by the rules of number_fields.h.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "preferences_window/number_fields.h"
#include "settings/choices.h"
#include "settings/stored_path.h"

namespace reelwarden::preferences_window::forms {

// A check box.
struct Flag {
    static bool shown(bool value) { return value; }
    static bool read(bool shown, bool) { return shown; }
};

// Names and patterns, stored without the spaces around them.
struct TrimmedText {
    static std::string shown(const std::string& value) { return value; }
    static std::string read(std::string_view shown, const std::string& stored);
};

// One of an enum's choices (settings/choices.h) by its index; `value_at` gives an index's value.
template <const auto& choices, auto value_at>
struct Choice {
    static int shown(auto value) { return choices.index_of(value); }
    static auto read(int shown, auto) { return value_at(shown); }
};
using StartupChoice = Choice<settings::startup_action_choices, startup_action_at>;
using MountChoice = Choice<settings::mount_action_choices, mount_action_at>;
using AppearanceChoice = Choice<settings::appearance_choices, appearance_at>;
using DoubleClickChoice = Choice<settings::volume_double_click_choices, volume_double_click_at>;
using ExtensionCaseChoice = Choice<settings::extension_case_choices, extension_case_at>;
using LogFormatChoice = Choice<settings::log_format_choices, log_format_at>;
using VerificationChoice = Choice<settings::verification_choices, verification_at>;

// How many of the three thumbnail lines show, as the line-count choice.
struct LineCount {
    static int shown(std::uint8_t value) { return cell_lines_choice(value); }
    static std::uint8_t read(int shown, std::uint8_t) { return cell_lines_from_choice(shown); }
};

// Sizes in megabytes and ages in days, as decimal text.
struct Megabytes {
    static std::string shown(std::uint32_t value) { return std::to_string(value); }
    static std::uint32_t read(std::string_view shown, std::uint32_t stored) {
        return megabytes_from_text(shown, stored);
    }
};
struct Days {
    static std::string shown(std::uint32_t value) { return std::to_string(value); }
    static std::uint32_t read(std::string_view shown, std::uint32_t stored) { return days_from_text(shown, stored); }
};

// The share of memory, as the slider's percent.
struct MemoryPercent {
    static int shown(std::uint8_t value) { return value; }
    static std::uint8_t read(int shown, std::uint8_t) { return memory_percent_from_control(shown); }
};

// A folder, or none for the default one (an empty text). It shows as people read its name, with U+FFFD for
// bytes that are not UTF-8; since such a text cannot give the bytes back, a text that still reads as the
// stored folder keeps that folder.
struct Folder {
    static std::string shown(const std::optional<settings::StoredPath>& value);
    static std::optional<settings::StoredPath> read(std::string_view shown,
                                                    const std::optional<settings::StoredPath>& stored);
};

}  // namespace reelwarden::preferences_window::forms
