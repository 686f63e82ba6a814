#include "ingest_run_cloud_options.h"

// The Windows build has no cloud backup (no libcurl): no option is a cloud option and nothing is backed up.
namespace reelwarden {

const std::string_view cloud_usage = "";
const std::string_view cloud_usage_notes = "";

std::expected<bool, std::string> take_cloud_option(CloudOptions&, std::string_view, std::string_view) { return false; }

std::expected<void, std::string> finish_cloud_options(CloudOptions&) { return {}; }

bool back_up_if_asked(const CloudOptions&, const transfer::TransferSummary&, const std::filesystem::path&,
                      nlohmann::ordered_json&) {
    return true;
}

}  // namespace reelwarden
