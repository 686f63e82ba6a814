#pragma once
// The entries of the Licences window: the program, its tools, the toolkit, then one per licence of the
// component list, most-used licence first.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "about_window/licence_notices.h"

namespace reelwarden::about_window {

enum class LicenceEntryKind : std::uint8_t { Application, Tool, Toolkit, ComponentLicence };

struct LicenceEntry {
    LicenceEntryKind kind = LicenceEntryKind::Application;
    std::string id;
    std::string name;     // the list row's name; searched
    std::string licence;  // the list row's licence line; searched
    std::string text;
    std::string title;  // the detail pane's heading; searched
    std::string description;
    std::vector<std::string> components;  // names without versions; searched
    std::string note;
    std::optional<std::size_t> component_count;
    std::int32_t variant = 0;  // 1: the toolkit's own entry
    bool operator==(const LicenceEntry&) const = default;
};

inline constexpr std::string_view toolkit_id = "qt";
inline constexpr std::string_view toolkit_name = "Qt";
inline constexpr std::string_view libraries_label = "C and C++ libraries";

// What the fixed entries show of this run.
struct FixedEntryInputs {
    std::string app_version;       // "1.4.0"
    std::string exiftool_version;  // or "–"
    std::string ffmpeg_version;    // or "–"
    bool ffmpeg_gpl = true;        // Debian builds FFmpeg under the GPL
};

// The program's licence line: MIT, and for a GPL FFmpeg what a binary of this build can be passed on under.
std::string app_licence_label(bool ffmpeg_gpl);
std::string ffmpeg_licence_id(bool ffmpeg_gpl);

// "package" for one, "packages" otherwise.
std::string packages_word(std::size_t count);

// The five fixed entries, then one per licence of `notices`.
std::vector<LicenceEntry> build_licence_entries(const LicenceNotices& notices, const FixedEntryInputs& inputs);

// The disclaimer under the program's licence and in the About window.
inline constexpr std::string_view disclaimer =
    "This app is provided as is, without warranty of any kind. The authors accept no claims for damage to "
    "files, data, discs or devices caused by its use. Back up your photos, footage and sound before you "
    "ingest, delete or write metadata.";

}  // namespace reelwarden::about_window
