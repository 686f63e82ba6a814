#pragma once
// The Ingest window's choices as the settings hold them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/stored_path.h"
#include "settings/templates.h"

namespace reelwarden::settings {

enum class SourceMode : std::uint8_t { Disks, Folders };
enum class PhotoFilter : std::uint8_t { Raw, Jpeg, Both };
enum class LockedFilter : std::uint8_t { Both, Locked, Unlocked };
enum class OpenMode : std::uint8_t { AfterIngest, DontOpen };

// How copies are checked: sizes only; the source read twice; every copy read back and compared.
enum class Verification : std::uint8_t { Transfer, Source, SourceAndDestination };

// Which kinds of media are copied.
struct MediaTypes {
    bool photos = true;
    bool video = true;
    bool audio = true;
    bool operator==(const MediaTypes&) const = default;
};

// The Ingest window's section: source, destinations, templates, options, presets, cloud roles.
struct IngestSettings {
    SourceMode source_mode = SourceMode::Disks;
    std::optional<StoredPath> last_folder_source;
    std::optional<StoredPath> dest_primary;
    std::optional<StoredPath> dest_backup;
    MediaTemplates templates;
    std::optional<std::string> folder_template;  // legacy: read from older files, folded, never written
    std::optional<FolderStructure> structure;    // legacy
    std::string project;
    bool incremental = true;
    Verification verification = Verification::SourceAndDestination;
    std::optional<bool> verify;  // legacy
    MediaTypes types;
    PhotoFilter filter = PhotoFilter::Both;
    LockedFilter locked = LockedFilter::Both;
    bool apply_template = false;
    OpenMode open_mode = OpenMode::AfterIngest;
    bool open_in_background = false;
    bool unmount_after = true;
    std::vector<StoredPath> recent_dests;
    TemplatePresets presets;
    std::optional<std::string> cloud_account;  // id of the Backup's cloud account
    std::optional<std::string> primary_cloud;  // id of the Primary's cloud account
    bool operator==(const IngestSettings&) const = default;

    // Moves the legacy fields into the current ones (they win over the current keys) and clears them.
    void fold_legacy();
};

// Copies the eleven transfer options (what "Save as defaults" stores) and nothing else.
void copy_ingest_options(IngestSettings& to, const IngestSettings& from);

}  // namespace reelwarden::settings
