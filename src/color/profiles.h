#pragma once
// ICC colour profiles: the four built-in RGB profiles, profile files chosen by the user or installed on
// the computer, and the default profile of the colour settings. Profiles are parsed and built by lcms2.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "color/builtin_profile.h"
#include "color/default_profile.h"
#include "settings/settings.h"

namespace reelwarden::color {

// "ProPhoto RGB", "Adobe RGB (1998)", "sRGB IEC61966-2.1", "Display P3": also the setting's value.
std::string_view builtin_profile_name(BuiltinProfile profile);

struct ResolvedDefault {
    DefaultProfile profile;
    std::optional<std::string> warning;  // only when the chosen profile file cannot be used
};

struct LoadedProfile {
    std::string name;
    std::string bytes;  // the whole file
    bool operator==(const LoadedProfile&) const = default;
};

struct ProfileEntry {
    std::string name;
    std::filesystem::path path;
    bool operator==(const ProfileEntry&) const = default;
};

// The most bytes of profile that is parsed; longer profiles are refused.
inline constexpr std::size_t max_profile_bytes = 10'485'760;

// The default profile: the chosen file when it can be used, else the built-in named by the setting
// (ProPhoto RGB for any other name). Reads the file on every call.
ResolvedDefault resolve_default_color_profile(const settings::ColorSettings& settings);

// A usable RGB display, input or colour-space profile, or why the file cannot be used.
std::expected<LoadedProfile, std::string> load_icc_profile(const std::filesystem::path& path);

// Appends the usable *.icc and *.icm profiles under `folder`, entering sub-folders `depth` levels deep.
// Folders and files that cannot be read are skipped without a report.
void list_icc_profiles(const std::filesystem::path& folder, unsigned depth, std::vector<ProfileEntry>& found);

// A parsed lcms2 profile (a cmsHPROFILE), closed when dropped.
struct ProfileCloser {
    void operator()(void* profile) const;
};
using IccProfile = std::unique_ptr<void, ProfileCloser>;

// Parses profile bytes within the program's limits (size, colour look-up table and tone-curve entries);
// the error is lcms2's own text or the limit that was passed.
std::expected<IccProfile, std::string> parse_icc_profile(std::string_view bytes);
// lcms2's messages on the calling thread: forget the last one, and the last one since then (or empty).
void clear_icc_error();
std::string last_icc_error();
// "unreadable: {}" with a parse error.
std::string unreadable_profile_error(std::string_view parse_error);

// The profile's description text (the English entry of a localized one), or none when it has none.
std::optional<std::string> icc_profile_description(const IccProfile& profile);

// The built-in profile with its name as the description (language "en", country "US").
IccProfile builtin_profile(BuiltinProfile profile);
// The built-in profile written as ICC bytes; made once per process, dated 2024-01-01 00:00:00 in every
// run, so that each run gives the same bytes. None when lcms2 cannot write it.
std::optional<ProfileBytes> builtin_profile_bytes(BuiltinProfile profile);
// lcms2's standard sRGB profile, the destination when the display's profile is unknown.
IccProfile standard_srgb_profile();

}  // namespace reelwarden::color
