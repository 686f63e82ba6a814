/*
 * Turns the cloud options of a command line into a backup of the finished transfer. Options are
 * taken one at a time into a CloudOptions, whose target exists only once an endpoint, bucket or
 * key id has been seen. finish_cloud_options must run after the last option, as it completes the
 * target with the time limit and the secret. back_up_if_asked then reads the target alone: without
 * one it does nothing and reports success.
 */
#include "ingest_run_cloud_options.h"

#include <charconv>
#include <cstdlib>
#include <fmt/format.h>

namespace reelwarden {

const std::string_view cloud_usage =
    " [--cloud-endpoint URL --cloud-bucket NAME --cloud-key-id ID [--cloud-timeout SECONDS]]";
const std::string_view cloud_usage_notes =
    "With the cloud options the primary destination's copies are then backed up to the bucket; the secret key\n"
    "comes from the environment variable INGEST_RUN_CLOUD_SECRET. A bucket that stays out of reach for\n"
    "--cloud-timeout seconds (120) ends the backup, and its files count as failed.\n";

std::expected<bool, std::string> take_cloud_option(CloudOptions& options, std::string_view option,
                                                   std::string_view value) {
    // The whole value must be a positive number: "120s" stops before its end, "-5" does not parse
    // as unsigned, and "0" is refused by itself.
    if (option == "--cloud-timeout") {
        unsigned seconds = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        if (error != std::errc{} || end != value.data() + value.size() || seconds == 0)
            return std::unexpected(fmt::format("--cloud-timeout takes a number of seconds, not \"{}\"", value));
        // Kept apart from the target, so that options may come in any order and a timeout alone
        // does not count as asking for a backup.
        options.timeout = std::chrono::seconds(seconds);
        return true;
    }
    if (option == "--cloud-endpoint" || option == "--cloud-bucket" || option == "--cloud-key-id") {
        if (!options.target) options.target.emplace();
        auto& field = option == "--cloud-endpoint" ? options.target->endpoint
                      : option == "--cloud-bucket" ? options.target->bucket
                                                   : options.target->key_id;
        field = value;
        return true;
    }
    return false;
}

std::expected<void, std::string> finish_cloud_options(CloudOptions& options) {
    if (options.timeout && !options.target) return std::unexpected("--cloud-timeout goes with the cloud options");
    if (!options.target) return {};
    if (options.timeout) options.target->unreachable_limit = *options.timeout;
    // An option given an empty value counts the same as one left out.
    if (options.target->endpoint.empty() || options.target->bucket.empty() || options.target->key_id.empty())
        return std::unexpected("--cloud-endpoint, --cloud-bucket and --cloud-key-id go together");
    const char* secret = std::getenv("INGEST_RUN_CLOUD_SECRET");
    if (!secret || !*secret) return std::unexpected("the cloud options need INGEST_RUN_CLOUD_SECRET");
    options.target->secret = secret;
    return {};
}

bool back_up_if_asked(const CloudOptions& options, const transfer::TransferSummary& summary,
                      const std::filesystem::path& primary, nlohmann::ordered_json& result) {
    if (!options.target) return true;
    // Each copy goes up with the checksum the transfer verified, so a copy changed since is refused.
    std::vector<CloudFile> copies;
    // Destination 0 is the primary. Files already there are backed up like those just copied or
    // moved; rows with other outcomes are left out.
    for (const transfer::TransferRow& row : summary.rows)
        if (row.destination == 0 && (row.outcome.kind == transfer::FileOutcome::Kind::Copied ||
                                     row.outcome.kind == transfer::FileOutcome::Kind::Moved ||
                                     row.outcome.kind == transfer::FileOutcome::Kind::AlreadyThere))
            copies.push_back({row.destination_path, row.checksum});
    const CloudBackupResult backup = back_up_to_cloud(*options.target, primary, copies);
    for (const std::string& failure : backup.failures) fmt::print(stderr, "cloud: {}\n", failure);
    // Written only when a backup ran. The result holds the number of failures, while their
    // messages go to stderr.
    result["cloud"] = {{"files", backup.files},
                       {"bytes", backup.bytes},
                       {"seconds", backup.seconds},
                       {"failed", backup.failures.size()}};
    return backup.failures.empty();
}

}  // namespace reelwarden
