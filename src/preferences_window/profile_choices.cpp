/*
 * Builds the list of colour profiles to choose from and brings a picked profile file into the
 * settings folder. find_profiles gathers entries folder by folder, and profile_choices puts them
 * after the built-ins and works out the selection, handing over to with_profile_file when the
 * settings name a file. An entry without a path is a built-in, and the selection relies on that
 * difference. copy_profile_into works apart from the list: it loads the source first, then looks
 * for a file name that is free or already holds the same bytes.
 */
#include "preferences_window/profile_choices.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "base/path_text.h"
#include "base/text.h"
#include "platform/file_io.h"
#include "platform/file_ops.h"
#include "platform/unicode_case.h"

namespace reelwarden::preferences_window {
namespace {

constexpr unsigned profile_folder_depth = 2;
// The order shown in the list. The first one is also what gets selected when the settings name a
// built-in that is not found.
constexpr std::array builtins{color::BuiltinProfile::ProPhotoRgb, color::BuiltinProfile::AdobeRgb,
                              color::BuiltinProfile::Srgb, color::BuiltinProfile::DisplayP3};

// Writes the bytes under a temporary name beside the target and renames them into place, so the
// target name never shows a half-written file. An empty error text is a signal and not a message:
// the target name was taken in the meantime, and the caller should try another.
std::expected<std::filesystem::path, std::string> write_copy(const std::filesystem::path& target,
                                                             const std::string& bytes) {
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    // A leftover from an interrupted copy would otherwise sit in the way of the new temporary
    // file.
    platform::remove_quietly(temporary);
    if (auto written = platform::write_new_file_durably(temporary, bytes); !written)
        return std::unexpected(written.error());
    if (auto renamed = platform::rename_no_replace(temporary, target); !renamed) {
        platform::remove_quietly(temporary);
        return std::unexpected(renamed.error().kind == platform::FileErrorKind::already_exists ? std::string()
                                                                                               : renamed.error().text);
    }
    // The new name is an entry of the folder, so the folder is synced after the rename and not
    // before it.
    platform::sync_folder(target.parent_path());
    return target;
}

// For "Film.icc", 1 gives "Film.icc" and 2 gives "Film (2).icc"; the number goes before the
// extension, so the copy keeps its file type.
std::filesystem::path numbered_name(const std::filesystem::path& folder, const std::filesystem::path& file, int n) {
    if (n == 1) return folder / file;
    return folder / fmt::format("{} ({}){}", file.stem().string(), n, file.extension().string());
}

}  // namespace

// Entries are appended in folder order. As the later sort is stable and the first of two equal
// names is kept, an earlier folder wins over a later one.
std::vector<color::ProfileEntry> find_profiles(const std::vector<std::filesystem::path>& folders) {
    std::vector<color::ProfileEntry> found;
    for (const auto& folder : folders) color::list_icc_profiles(folder, profile_folder_depth, found);
    return found;
}

ProfileChoices profile_choices(std::vector<color::ProfileEntry> found, const settings::ColorSettings& color) {
    ProfileChoices result;
    for (const auto builtin : builtins)
        result.choices.push_back({std::string(color::builtin_profile_name(builtin)), {}});
    std::ranges::stable_sort(found, [](const color::ProfileEntry& a, const color::ProfileEntry& b) {
        return platform::unicode::to_lower(a.name) < platform::unicode::to_lower(b.name);
    });
    for (color::ProfileEntry& entry : found) {
        // The built-ins are already in the list, so an installed profile that bears a built-in's
        // name is dropped as well.
        const bool taken = std::ranges::any_of(result.choices, [&](const ProfileChoice& choice) {
            return base::text::equal_ignoring_ascii_case(choice.name, entry.name);
        });
        if (!taken) result.choices.push_back({std::move(entry.name), std::move(entry.path)});
    }
    // Without a path the settings mean a built-in, so an installed profile of the same name does
    // not count as a match. The name must match exactly here, case included; an unknown name
    // selects index 0.
    if (!color.default_profile_path) {
        const auto named = std::ranges::find_if(result.choices, [&](const ProfileChoice& choice) {
            return !choice.path && choice.name == color.default_profile;
        });
        result.selected = named == result.choices.end() ? 0 : static_cast<int>(named - result.choices.begin());
        return result;
    }
    // The match is by path alone. If the settings' file was dropped above for its name, it is not
    // found here and is appended again, so that the selection still points at that very file.
    return with_profile_file(std::move(result), color.default_profile, *color.default_profile_path);
}

ProfileChoices with_profile_file(ProfileChoices choices, const std::string& name, const std::filesystem::path& path) {
    const auto same = std::ranges::find_if(choices.choices, [&](const ProfileChoice& choice) {
        return choice.path && base::paths_equal(*choice.path, path);
    });
    if (same != choices.choices.end()) {
        choices.selected = static_cast<int>(same - choices.choices.begin());
        return choices;
    }
    // The name may already be in the list with another path; both entries then stay.
    choices.choices.push_back({name, path});
    choices.selected = static_cast<int>(choices.choices.size()) - 1;
    return choices;
}

std::optional<ProfileChoice> choice_at(const std::vector<ProfileChoice>& choices, int index) {
    // The index is tested while still signed; a negative one cast to size_t would become a huge
    // position.
    if (index < 0 || index >= static_cast<int>(choices.size())) return std::nullopt;
    return choices[static_cast<std::size_t>(index)];
}

std::expected<CopiedProfile, std::string> copy_profile_into(const std::optional<std::filesystem::path>& folder,
                                                            const std::filesystem::path& source) {
    if (!folder) return std::unexpected("no settings folder");
    if (source.filename().empty()) return std::unexpected("no file name");
    // Loading comes before any change on disk, so an unusable source leaves neither a folder nor a
    // copy behind. The bytes loaded here are the ones written below; the source is not read a
    // second time.
    auto loaded = color::load_icc_profile(source);
    if (!loaded) return std::unexpected(loaded.error());
    // Without this test a file already in the folder would still be found through its own name,
    // but only after being read again.
    if (base::paths_equal(source.parent_path(), *folder)) return CopiedProfile{loaded->name, source};
    if (auto made = platform::create_folders(*folder); !made) return std::unexpected(made.error().text);
    // Ends at the first name that is free or holds the same bytes, or at a real error. With
    // "Film.icc" holding other bytes and "Film (2).icc" holding these, the second is returned and
    // nothing is written.
    for (int n = 1;; ++n) {
        const std::filesystem::path target = numbered_name(*folder, source.filename(), n);
        if (platform::path_exists(target)) {
            const auto there = platform::read_whole_file(target);
            // A file that exists but cannot be read counts as different, so its name is passed
            // over and it is left alone.
            if (there && *there == loaded->bytes) return CopiedProfile{loaded->name, target};
            continue;
        }
        auto written = write_copy(target, loaded->bytes);
        if (written) return CopiedProfile{loaded->name, *written};
        if (!written.error().empty()) return std::unexpected(written.error());
        // The name was taken meanwhile: the next one.
    }
}

}  // namespace reelwarden::preferences_window
