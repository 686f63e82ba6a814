#pragma once
// The transfer plan: every source file's copy path and sidecar path on each disk destination, decided
// before a byte is copied, with copies already there recognised.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/compact_path.h"
#include "base/file_time.h"
#include "base/media_kind.h"
#include "base/media_type.h"
#include "plan/pathtpl.h"
#include "platform/local_date_time.h"
#include "settings/preferences.h"
#include "settings/templates.h"

namespace reelwarden::plan {

// One media file found on the source. Filters drop records but never change one.
struct ScannedFile {
    base::CompactPath path;
    std::string camera_folder;  // relative to the source root, '/' between folders; empty at the root
    std::string stem;
    std::string ext;                      // without the dot, in its own case; empty when the name has none
    std::optional<std::string> name_key;  // the base name the files of one grouped clip share
    std::uint64_t size = 0;
    base::FileTime modified = 0;
    std::optional<base::FileTime> modified_override;  // dates and orders the members of a grouped clip
    bool read_only = false;
    base::MediaKind kind = base::MediaKind::Raw;
    bool operator==(const ScannedFile&) const = default;
};

// The naming key: the clip's `name_key` when the scan grouped the file, else its stem.
const std::string& naming_key(const ScannedFile& file);

struct FileNameParts {
    std::string stem;
    std::string ext;
    bool operator==(const FileNameParts&) const = default;
};

// Splits at the last '.'; a name without one, a name whose only '.' leads, and ".." are their own stem.
FileNameParts split_file_name(std::string_view name);

// Times keyed by a source file's full path.
using PathTimes = std::map<std::filesystem::path, platform::LocalDateTime>;

// What the Ingest window gives the plan builder for one ingest.
struct PlanRequest {
    std::filesystem::path primary_root;
    settings::MediaTemplate photos;
    settings::MediaTemplate video;
    settings::MediaTemplate audio;
    std::string project;
    std::string source_name;
    std::optional<std::filesystem::path> backup_root;
    std::optional<std::map<std::filesystem::path, std::string>> camera_models;  // by source path
    bool incremental = true;  // files already on a destination are not copied again
    settings::ExtensionCase extension_case = settings::ExtensionCase::Keep;
    // The copies are named from the text of the card's names, each byte that is not UTF-8 as U+FFFD, where a
    // destination or its history cannot hold other names; else the card's bytes are kept.
    bool names_as_text = false;
    // The copies' names take "_" for each character FAT and exFAT refuse (" * : < > ? \ | and the control
    // characters) where a destination's drive holds no name with them; else the card's characters are kept.
    bool names_without_fat_characters = false;
    bool operator==(const PlanRequest&) const = default;

    // The template, and with it the counter sequence, that files of the type use.
    const settings::MediaTemplate& template_of(base::MediaType type) const;
};

// One source file on one destination. Its source record is shared by the file's entries on every destination
// (and by their copies); never null in a plan.
struct PlannedFile {
    std::shared_ptr<const ScannedFile> source;
    base::CompactPath dest_path;  // for a copy already there: the existing file as its folder spells it
    base::CompactPath sidecar_path;
    bool already_there = false;  // an identical copy exists: nothing is copied there, no bytes counted
    // Compares the source records, not where they are held.
    bool operator==(const PlannedFile& other) const;
};

// A file already on a destination under the name of source file `file` that looks like its copy (same size and
// time) but ends in other bytes: the source is copied under another name beside it.
struct DifferingCopy {
    std::size_t file = 0;
    std::size_t destination = 0;  // 0 the primary, 1 the backup
    base::CompactPath existing;
    std::string unread{};  // why the copy could not be read, so nothing was compared (the system's words)
    bool operator==(const DifferingCopy&) const = default;
};

// The value a type's template counter takes after the last one this plan used.
struct NextCounter {
    base::MediaType type = base::MediaType::Photo;
    std::uint32_t value = 0;
    bool operator==(const NextCounter&) const = default;
};

// The plan of one ingest. Entry i of `primary` and of a non-empty `backup` describe source file i.
struct TransferPlan {
    std::vector<PlannedFile> primary;
    std::vector<PlannedFile> backup;                  // empty without backup
    std::vector<std::filesystem::path> destinations;  // the primary root, then the backup root
    std::vector<NextCounter> next_counters;           // in type order
    PathTimes shifted_times;                          // shifted capture times to write into the copies' sidecars
    std::vector<DifferingCopy> differing_copies;      // in file order
    std::uint64_t bytes_primary = 0;                  // sizes of the `primary` entries not already there
    std::uint64_t bytes_backup = 0;
    bool operator==(const TransferPlan&) const = default;

    // `primary`, then `backup` when it is not empty.
    std::vector<std::span<const PlannedFile>> destination_lists() const;
    // True when file i still has to be copied to at least one destination; i must be below the file count.
    bool needs_copy(std::size_t i) const;
};

// The context a file's templates expand with: the request's project and source name, the file's camera
// folder, stem, extension and camera model, and its local capture time; no counter.
pathtpl::TemplateContext template_context_for_file(const PlanRequest& request, const ScannedFile& file,
                                                   const platform::LocalDateTime& captured);

// One local time per file: its capture time, else its (override) modification time in local time; the files
// of one clip (same camera folder and naming key) all take the clip's earliest time.
std::vector<platform::LocalDateTime> plan_local_times(const std::vector<ScannedFile>& files,
                                                      const PathTimes& capture_times);

// `folder` with each of its components below `root` spelt as the drive holds a folder alike but for case, as
// the copies take it; the rest as it is written. Lists only the folders that are there.
std::filesystem::path folder_as_held(const std::filesystem::path& root, const std::filesystem::path& folder);

// The folder on the primary destination of each file, in file order, or the first template failure.
std::expected<std::vector<std::filesystem::path>, pathtpl::PathTemplateError> plan_destination_folders(
    const std::vector<ScannedFile>& files, const PathTimes& capture_times, const PlanRequest& request);

// The first file, in file order, whose Rename-as template its own values refuse (a name left empty, or longer
// than a drive takes), with the file and the value named; nothing when each file's name can be made. Reads
// no folder, so a preview can tell before the plan is built.
std::optional<pathtpl::PathTemplateError> first_name_refusal(const std::vector<ScannedFile>& files,
                                                             const PathTimes& capture_times,
                                                             const PlanRequest& request);

// The plan of one ingest: reads the destination folders, writes nothing. `capture_times` holds the effective
// local capture time of the files that have one. The plan's entries share the files' records: a caller done
// with the files hands them over, and they are not held twice.
std::expected<TransferPlan, pathtpl::PathTemplateError> build_ingest_plan(std::vector<ScannedFile> files,
                                                                          const PathTimes& capture_times,
                                                                          const PlanRequest& request);

}  // namespace reelwarden::plan
