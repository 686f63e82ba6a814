#pragma once
// The general preferences as the settings hold them.
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace reelwarden::settings {

enum class StartupAction : std::uint8_t { Nothing, OpenFolder, Ingest, RestoreSession };
// "OpenContactSheets" in older files reads as Ingest.
enum class MountAction : std::uint8_t { Nothing, Ingest };
enum class Appearance : std::uint8_t { System, Light, Dark };
enum class ExtensionCase : std::uint8_t { Keep, Lower, Upper };
enum class VolumeDoubleClick : std::uint8_t { FileManager, ContactSheet, Source };

// The general preferences.
struct Preferences {
    StartupAction startup = StartupAction::Nothing;
    MountAction on_mount = MountAction::Ingest;
    Appearance appearance = Appearance::System;
    std::uint8_t cell_lines = 3;  // thumbnail text rows shown: 0 shows one, above 3 shows three
    bool delete_to_bin = true;
    ExtensionCase extension_case = ExtensionCase::Keep;
    bool histogram_rgb = false;
    std::optional<float> thumb_size;  // as last set; the browser brings it within its bounds when applying
    bool notify_finished = true;
    bool notify_auto_hide = true;
    std::set<std::string> suppressed_alerts;
    bool auto_source = true;
    std::string source_names = "EOS_DIGITAL;UNTITLED;A*_*;B*_*";
    VolumeDoubleClick volume_double_click = VolumeDoubleClick::FileManager;
    bool remember_dests = true;
    bool operator==(const Preferences&) const = default;
};

}  // namespace reelwarden::settings
