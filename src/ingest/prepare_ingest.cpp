#include "ingest/prepare_ingest.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/left_on_card.h"
#include "base/logging.h"
#include "base/media_type.h"
#include "ingest/destination_names.h"
#include "plan/free_space.h"

namespace reelwarden::ingest {
namespace {

constexpr std::string_view file_dates_warning = "Capture dates are the files' own dates: ExifTool is missing.";

// The request's fields that come from the choice and the setup alone.
transfer::TransferRequest request_for(const IngestChoice& choice, const IngestSetup& setup) {
    transfer::TransferRequest request;
    request.source_root = choice.source_root;
    request.source_name = choice.source_name;
    std::vector<DiskDestination> destinations;
    for (const auto* destination : {&choice.primary, &choice.backup}) {
        if (!*destination) continue;
        destinations.push_back(**destination);
        request.destination_devices.push_back((*destination)->device);
    }
    request.destination_names = told_apart_names(destinations);
    if (choice.cloud_primary)
        request.cloud_destinations.push_back({.account_id = choice.cloud_primary->account_id,
                                              .label = choice.cloud_primary->label,
                                              .primary_role = true,
                                              .from_source = true});
    if (choice.cloud_backup)
        request.cloud_destinations.push_back({.account_id = choice.cloud_backup->account_id,
                                              .label = choice.cloud_backup->label,
                                              .primary_role = false,
                                              .from_source = choice.cloud_primary.has_value()});
    const bool cloud = choice.cloud_primary || choice.cloud_backup;
    request.verification = choice.options.verification;
    request.move_files = !choice.backup && !cloud && setup.transfers.move_same_volume &&
                         plan::on_same_volume(choice.source_root, first_folder(choice));
    request.checksums = setup.transfers.checksums;
    if (setup.transfers.include_logs) request.log_format = setup.transfers.log_format;
    request.log_folder = setup.log_folder;
    request.embed_profile = setup.embed_profile;
    request.batch = choice.batch;
    request.source_kind = choice.source_kind;
    request.open_mode = choice.options.open_mode;
    request.open_in_background = choice.options.open_in_background;
    request.unmount_after = choice.options.unmount_after;
    request.eject_root = choice.eject_root;
    return request;
}

// The counters of the templates that count on from one ingest to the next, where the plan moved them.
std::vector<plan::NextCounter> counters_to_keep(const plan::TransferPlan& plan,
                                                const settings::MediaTemplates& templates) {
    std::vector<plan::NextCounter> counters;
    for (const plan::NextCounter& next : plan.next_counters) {
        const settings::MediaTemplate& tpl = base::of_type(templates, next.type);
        if (!tpl.restart && tpl.counter != next.value) counters.push_back(next);
    }
    return counters;
}

void log_plan(const plan::TransferPlan& plan) {
    const auto already = static_cast<std::size_t>(
        std::ranges::count_if(plan.primary, &plan::PlannedFile::already_there));
    const auto backup_to_copy = static_cast<std::size_t>(
        std::ranges::count_if(plan.backup, [](const plan::PlannedFile& file) { return !file.already_there; }));
    base::logging::get("reelwarden::ingest")
        ->info("ingest plan: {} files, {} to copy ({} bytes), {} already ingested; backup: {} to copy ({} bytes)",
               plan.primary.size(), plan.primary.size() - already, plan.bytes_primary, already, backup_to_copy,
               plan.bytes_backup);
}

// Why a plan has no file. A source whose folders or files could not all be read is not said to hold no media:
// what it could not read may be all of it, and a card told it is empty may be formatted.
std::string nothing_to_ingest(const base::LeftOnCard& left, const std::filesystem::path& root) {
    if (left.unread.empty()) return "Nothing to ingest: no media of the selected types on the source.";
    return fmt::format("No media of the selected types could be read on the source: {}",
                       base::unread_folders_text(left, root));
}

}  // namespace

std::expected<PreparedIngest, std::string> prepare_ingest(IngestChoice choice, const IngestSetup& setup,
                                                          std::optional<SourceScan> scan) {
    if (auto refused = start_refusal(choice)) return std::unexpected(std::move(*refused));
    auto disks = plan_disk_copies(choice, setup, std::move(scan));
    if (!disks) return std::unexpected(std::move(disks.error()));

    PreparedIngest prepared{.request = request_for(choice, setup)};
    if (choice.options.apply_template) prepared.metadata_template = setup.metadata_template;
    transfer::TransferRequest& request = prepared.request;
    auto uploads = uploads_from_source(request.cloud_destinations, request.batch, disks->plan, setup,
                                       prepared.metadata_template);
    if (!uploads) return std::unexpected(std::move(uploads.error()));
    prepared.uploads = std::move(*uploads);

    request.source_files = std::move(disks->files);
    request.left_on_card = std::move(disks->left_on_card);
    // Without ExifTool every capture date was the file's own, and so is every folder and name made from one.
    if (!setup.pool) request.start_warnings.emplace_back(file_dates_warning);
    prepared.counters = counters_to_keep(disks->plan, choice.options.templates);
    if (request.destination_names.empty()) {
        // Nothing is copied: no destination on disk. The files stay listed, for the transfer window to
        // follow each of them to the bucket.
        request.plan = plan::TransferPlan{.primary = std::move(disks->plan.primary),
                                          .next_counters = std::move(disks->plan.next_counters),
                                          .shifted_times = std::move(disks->plan.shifted_times)};
    } else {
        request.plan = std::move(disks->plan);
    }
    log_plan(request.plan);
    const bool no_uploads = std::ranges::all_of(prepared.uploads, [](const auto& u) { return u.jobs.empty(); });
    if (request.plan.primary.empty() && (!request.destination_names.empty() || no_uploads))
        return std::unexpected(nothing_to_ingest(request.left_on_card, request.source_root));
    prepared.choice = std::move(choice);
    return prepared;
}

}  // namespace reelwarden::ingest
