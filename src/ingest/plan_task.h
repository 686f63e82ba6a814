#pragma once
// The background work of a started ingest: scan the source, read capture data, check the clocks, apply the
// time shifts, name every copy, check the room on the destinations and, for cloud accounts that upload at
// once, stage the sidecars and make the upload jobs. Runs off the UI thread; writes only staged sidecars.
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clock/time_shift.h"
#include "cloud/upload_job.h"
#include "color/profiles.h"
#include "settings/cloud_account.h"
#include "settings/ingest.h"
#include "settings/preferences.h"
#include "transfer/transfer_request.h"

namespace reelwarden::exiftool {
class ExifToolPool;
}

namespace reelwarden::ingest {

struct PlanTaskInput {
    // The request without its plan: source, names, options, cloud destinations (`from_source` uploads at
    // once) and batch.
    transfer::TransferRequest header;
    settings::IngestSettings settings;
    clock::TimeShifts time_shifts;
    settings::ExtensionCase extension_case = settings::ExtensionCase::Keep;
    std::vector<settings::CloudAccount> accounts;
    bool include_xmp = true;
    std::optional<std::map<std::string, std::string>> template_fields;
    std::optional<std::filesystem::path> staging_folder;  // cloud-staging/<batch> in the config folder
    std::optional<color::DefaultProfile> embed_profile;   // for the JPEG copies; none: embedding is off
    std::shared_ptr<exiftool::ExifToolPool> pool;
};

struct PlanTaskResult {
    transfer::TransferRequest request;  // the header with the source files and the plan
    std::vector<cloud::Job> jobs;       // uploads that start with the copy; empty without such a cloud role
};

// Where a cloud-only ingest names its planned copies: never created, never written.
std::filesystem::path cloud_plan_folder();

// The {source} token's name: the shown source name up to its first " › ".
std::string source_token_name(std::string_view source_name);

// The finished request, or the one line that says why the ingest cannot start.
std::expected<PlanTaskResult, std::string> plan_task(PlanTaskInput input);

}  // namespace reelwarden::ingest
