#pragma once
// The source the Ingest window ingests: a folder, or a listed volume, optionally narrowed to a subfolder.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/left_on_card.h"
#include "clock/capture_info.h"
#include "clock/clock.h"
#include "plan/plan.h"
#include "transfer/transfer_request.h"
#include "volumes/volumes.h"

namespace reelwarden::ui::ingest {

struct IngestSource {
    std::filesystem::path path;             // the folder chosen, or the volume's root
    std::optional<volumes::Volume> volume;  // a listed volume
    std::optional<std::string> subfolder;
};

// Paths by components, volumes field by field (roots by components), subfolders as bytes.
bool same_source(const std::optional<IngestSource>& a, const std::optional<IngestSource>& b);

// Field by field, the roots by components.
bool same_volume(const volumes::Volume& a, const volumes::Volume& b);

// The volume's label, else the path's last name; "{} › {}" with the subfolder.
std::string volume_display_name(const IngestSource& source);

// The label of a labelled volume, else the path's last name: the name override rules match.
std::string source_short_name(const IngestSource& source);
// The same as the window shows it: a name that is not UTF-8 escaped.
std::string source_shown_name(const IngestSource& source);

// A folder unless a listed volume, which is a memory card or a drive.
reelwarden::transfer::SourceKind source_kind_of(const IngestSource& source);

// Where the scan reads: the path with its subfolder.
std::filesystem::path scan_path(const IngestSource& source);

// What the scans of the current source found.
struct SourceScan {
    std::vector<plan::ScannedFile> files;
    base::LeftOnCard left_on_card;
    clock::ClockCheck check;  // empty until the capture dates are read
    std::optional<clock::CaptureMap> captures;
    bool dates_from_files = false;  // the capture dates were read without ExifTool: the files' own
};

// The folders directly inside `path` offered for narrowing the source, by their names' own bytes: real
// folders only, no hidden or system entries, sorted by their lower-case names as shown. Nothing when the
// folder cannot be listed.
std::vector<std::string> source_subfolder_names(const std::filesystem::path& path);

}  // namespace reelwarden::ui::ingest
