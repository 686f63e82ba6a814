#pragma once
// The Color Profiles page's choice list: the built-ins, then the installed profiles by name, then the
// settings' own file when it is elsewhere; and the copy of a file picked through "Other…".
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "color/profiles.h"
#include "settings/settings.h"

namespace reelwarden::preferences_window {

struct ProfileChoice {
    std::string name;
    std::optional<std::filesystem::path> path;  // none for a built-in
    bool operator==(const ProfileChoice&) const = default;
};

struct ProfileChoices {
    std::vector<ProfileChoice> choices;
    int selected = 0;
    bool operator==(const ProfileChoices&) const = default;
};

// The usable profiles of each folder (two levels of sub-folders each), the folders in the given order.
std::vector<color::ProfileEntry> find_profiles(const std::vector<std::filesystem::path>& folders);

// Sorted by lower-cased name, stably; a name equal to an earlier entry's but for ASCII case is dropped.
// Selects the settings' choice; a file of theirs that is not listed is appended and selected.
ProfileChoices profile_choices(std::vector<color::ProfileEntry> found, const settings::ColorSettings& color);

// Selects the entry with `path`, or appends (name, path) and selects it.
ProfileChoices with_profile_file(ProfileChoices choices, const std::string& name, const std::filesystem::path& path);

// The settings' values for a selected index; none for an index outside the list ("Other…").
std::optional<ProfileChoice> choice_at(const std::vector<ProfileChoice>& choices, int index);

struct CopiedProfile {
    std::string name;
    std::filesystem::path path;
    bool operator==(const CopiedProfile&) const = default;
};

// Checks `source` and copies it into `folder` (made when missing) under its own name; a name taken by
// other bytes gives way to "<stem> (2)<ext>" and so on, an identical file there is reused, and a file
// already in `folder` is its own copy. The error is a short text for the page's message.
std::expected<CopiedProfile, std::string> copy_profile_into(const std::optional<std::filesystem::path>& folder,
                                                            const std::filesystem::path& source);

}  // namespace reelwarden::preferences_window
