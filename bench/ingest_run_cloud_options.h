#pragma once
// ingest_run's cloud options and the backup they ask for. The Windows build has no cloud backup: there these
// options are unknown and no backup runs.
#include <chrono>
#include <expected>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "ingest_run_cloud.h"
#include "transfer/transfer_events.h"

namespace reelwarden {

struct CloudOptions {
    std::optional<CloudTarget> target;
    std::optional<std::chrono::seconds> timeout;
};

// The options' part of the usage line, and the lines that explain them (each ending in a line break).
extern const std::string_view cloud_usage;
extern const std::string_view cloud_usage_notes;

// True when `option` is a cloud option, its value then taken; error: a value it cannot take.
std::expected<bool, std::string> take_cloud_option(CloudOptions& options, std::string_view option,
                                                   std::string_view value);

// Checks that the options go together and takes the secret key from the environment.
std::expected<void, std::string> finish_cloud_options(CloudOptions& options);

// Backs the primary destination's copies up when the options ask for it, adding "cloud" to `result`; false
// when a file was not backed up.
bool back_up_if_asked(const CloudOptions& options, const transfer::TransferSummary& summary,
                      const std::filesystem::path& primary, nlohmann::ordered_json& result);

}  // namespace reelwarden
