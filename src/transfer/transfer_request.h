#pragma once
// One ingest as the Ingest window hands it to the transfer window: the plan and the settings of the run.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/left_on_card.h"
#include "color/default_profile.h"
#include "plan/plan.h"
#include "settings/ingest.h"
#include "settings/sections.h"

namespace reelwarden::transfer {

// What the source is, for the picture the windows show of it.
enum class SourceKind : std::uint8_t { Drive, MemoryCard, Folder };

// A cloud account the run's files go to.
struct CloudDestination {
    std::string account_id;
    std::string label;
    bool primary_role = false;  // the account holds the primary copy; every disk destination is then a backup
    bool from_source = false;   // uploaded straight from the source while the copy runs, else from the primary after it
    bool operator==(const CloudDestination&) const = default;
};

struct TransferRequest {
    std::filesystem::path source_root;
    std::string source_name;
    std::vector<std::string> destination_names;  // one per disk destination; empty for a run only to the cloud
    // One per disk destination, in the same order: the device it was chosen on, when known.
    std::vector<std::optional<std::uint64_t>> destination_devices;
    std::vector<plan::ScannedFile> source_files;  // what the plan was built from
    base::LeftOnCard left_on_card;                // what of the source no copy takes and no option left out
    std::vector<std::string> start_warnings;      // of the preparation, said in the report as the run starts
    plan::TransferPlan plan;
    settings::Verification verification = settings::Verification::Transfer;
    bool move_files = false;
    bool checksums = false;
    std::optional<settings::LogFormat> log_format;    // none: no logs on the destinations
    std::optional<std::filesystem::path> log_folder;  // the local transfer-log folder; none: no local log
    std::vector<CloudDestination> cloud_destinations;
    std::uint64_t batch = 0;  // the upload batch of the run's cloud jobs
    SourceKind source_kind = SourceKind::Drive;
    settings::OpenMode open_mode = settings::OpenMode::AfterIngest;
    bool open_in_background = false;
    bool unmount_after = false;
    std::optional<std::filesystem::path> eject_root;     // the source volume's root, when it can be ejected
    std::optional<color::DefaultProfile> embed_profile;  // for JPEG copies without one; none: embedding is off
    bool operator==(const TransferRequest&) const = default;
};

}  // namespace reelwarden::transfer
