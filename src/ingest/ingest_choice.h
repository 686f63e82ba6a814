#pragma once
// What one ingest starts from: the source and destinations as they were chosen with the options, and what
// of the program's settings it runs with; and the refusals of a choice that must not start.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clock/time_shift.h"
#include "color/profiles.h"
#include "settings/cloud_account.h"
#include "settings/ingest.h"
#include "settings/preferences.h"
#include "settings/sections.h"
#include "transfer/transfer_request.h"

namespace reelwarden::exiftool {
class ExifToolPool;
}

namespace reelwarden::ingest {

// A folder chosen as a destination.
struct DiskDestination {
    std::filesystem::path folder;
    std::string name;                     // as the windows and the logs name it
    std::optional<std::uint64_t> device;  // its folder's when it was chosen; none while the folder did not exist
    bool operator==(const DiskDestination&) const = default;
};

// A cloud account chosen as a destination.
struct CloudChoice {
    std::string account_id;
    std::string label;
    bool operator==(const CloudChoice&) const = default;
};

// The choices of one ingest; kept by the Ingest window for Try again, which prepares them once more.
struct IngestChoice {
    std::filesystem::path source_root;  // where the scan reads
    std::string source_name;            // as shown, "Card A › DCIM" for a subfolder
    transfer::SourceKind source_kind = transfer::SourceKind::Folder;
    std::optional<std::filesystem::path> eject_root;  // the source volume's root, when it can be ejected
    std::optional<DiskDestination> primary;
    std::optional<DiskDestination> backup;
    std::optional<CloudChoice> cloud_primary;
    std::optional<CloudChoice> cloud_backup;
    settings::IngestSettings options;  // the Ingest window's; its destinations are the ones above
    clock::TimeShifts time_shifts;
    std::uint64_t batch = 0;  // the upload batch of the run's cloud jobs; 0 without a cloud destination
    bool operator==(const IngestChoice&) const = default;
};

// What the program's settings and facilities give an ingest.
struct IngestSetup {
    settings::TransferSettings transfers;
    settings::ExtensionCase extension_case = settings::ExtensionCase::Keep;
    std::vector<settings::CloudAccount> accounts;
    bool cloud_sidecars = true;                            // the copies' sidecars go up with them
    std::map<std::string, std::string> metadata_template;  // written into the sidecars when the options apply it
    std::optional<std::filesystem::path> log_folder;       // the local transfer logs; none: no local log
    std::optional<std::filesystem::path> staging_root;     // cloud-staging in the config folder; none: no sidecars
    std::optional<color::DefaultProfile> embed_profile;    // for the JPEG copies; none: embedding is off
    std::shared_ptr<exiftool::ExifToolPool> pool;          // none: no capture data and no metadata is written
};

// Why a card with a cloud Primary cannot start, or nothing.
std::optional<std::string_view> card_refusal(transfer::SourceKind source_kind, bool cloud_primary);

// Why a destination folder cannot be used with that source: it lies within it (lies_within), or nothing.
std::optional<std::string_view> inside_source_refusal(const std::filesystem::path& destination,
                                                      const std::filesystem::path& source_root);

// Whether the primary and the backup folder overlap: one folder, or either inside the other (lies_within).
// Start refuses such a pair, and so does the Ingest window where either is chosen.
bool destinations_overlap(const std::filesystem::path& primary, const std::filesystem::path& backup);

// Where device names are reserved (Windows), why a destination with a folder named as a device (CON, COM1,
// COM¹, ...) cannot be one: the system would open the device; nothing elsewhere.
std::optional<std::string> device_name_refusal(const std::filesystem::path& destination);

// Why the choice must not start (a card without a disk Primary, a destination named as a device, one inside
// the source, a backup that is the primary or inside it), or nothing; the folders are compared as lies_within
// sees them. Reads no disk beyond resolving the paths.
std::optional<std::string> start_refusal(const IngestChoice& choice);

// The folder the plan's copies are named in first: the Primary's, or with a cloud Primary the backup
// folder, else (nothing goes to a disk) a placeholder that no copy reaches.
std::filesystem::path first_folder(const IngestChoice& choice);

// Where a cloud-only ingest names its planned copies: never created, never written.
std::filesystem::path cloud_plan_folder();

// The {source} token's name: the shown source name up to its first " › ".
std::string source_token_name(std::string_view source_name);

}  // namespace reelwarden::ingest
