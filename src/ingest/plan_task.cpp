/*
 * Turns the input of a started ingest into a finished transfer request plus upload jobs, or into
 * one line of error text. plan_task settles the folders, build_plan scans, filters, reads capture
 * data and names the copies, and the outcome goes back into the header that came in. The file list
 * is handed from step to step, so a file dropped by a filter is unknown to the clock check, the
 * naming and the room check. Errors travel as std::unexpected strings, and the first one ends the
 * work.
 */
#include "ingest/plan_task.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <fmt/format.h>

#include "base/left_on_card.h"
#include "base/path_text.h"
#include "camera/card_scan.h"
#include "clock/clock.h"
#include "cloud/cloud_staging.h"
#include "plan/free_space.h"
#include "plan/glob.h"
#include "plan/pathtpl.h"

namespace reelwarden::ingest {
namespace {

// Kinds other than Raw and Jpeg pass whatever the filter says. For photos, Both keeps all;
// otherwise the comparison matches the wish to the flag: Locked with a read-only photo is true ==
// true and stays, the opposite wish with a writable photo is false == false and stays.
bool locked_filter_keeps(settings::LockedFilter filter, const plan::ScannedFile& file) {
    const bool photo = file.kind == base::MediaKind::Raw || file.kind == base::MediaKind::Jpeg;
    if (!photo || filter == settings::LockedFilter::Both) return true;
    return (filter == settings::LockedFilter::Locked) == file.read_only;
}

// A file without a model gets no entry, so the map can be smaller than the capture map.
std::map<std::filesystem::path, std::string> camera_models_by_path(const clock::CaptureMap& capture) {
    std::map<std::filesystem::path, std::string> models;
    for (const auto& [path, info] : capture)
        if (info.model) models.emplace(path, *info.model);
    return models;
}

// Owns what plan_task moves into the request once build_plan is done.
struct BuiltPlan {
    std::vector<plan::ScannedFile> files;
    base::LeftOnCard left_on_card;
    plan::TransferPlan plan;
};

// Scan, filters, capture data, clock check, shifts, naming and room: the plan for `primary` (and `backup`).
std::expected<BuiltPlan, std::string> build_plan(const PlanTaskInput& input, const std::filesystem::path& primary,
                                                 const std::optional<std::filesystem::path>& backup,
                                                 bool primary_is_placeholder) {
    const auto& settings = input.settings;
    const auto& source = input.header.source_root;
    auto scanned = camera::scan_camera_card(source, {.media = settings.types, .photos = settings.filter});
    if (!scanned) return std::unexpected(fmt::format("Can't read {}: {}", source.string(), scanned.error().message));
    std::vector<plan::ScannedFile> files = camera::to_scanned_files(scanned->files);
    // Both filters run before the capture data is read, so dropped files cost no read there.
    std::erase_if(files, [&](const plan::ScannedFile& file) { return !locked_filter_keeps(settings.locked, file); });
    files = plan::glob::apply_skip_rules(std::move(files), source, settings.templates);

    // The shift needs both halves of this result, and the naming below needs the shifted times, so
    // these steps can't change places.
    auto [capture, check] = clock::clock_job_main(files, input.pool);
    const auto shifted = clock::apply_time_shift(files, capture, check, input.time_shifts);

    plan::PlanRequest request{.primary_root = primary,
                              .photos = settings.templates.photos,
                              .video = settings.templates.video,
                              .audio = settings.templates.audio,
                              .project = settings.project,
                              .source_name = source_token_name(input.header.source_name),
                              .backup_root = backup,
                              .camera_models = camera_models_by_path(capture),
                              .incremental = settings.incremental,
                              .extension_case = input.extension_case,
                              .embed_profile = input.embed_profile};
    // The local `plan` doesn't hide the namespace before `::`, where lookup skips variables;
    // `plan::pathtpl` and `plan::plan_space_problem` still resolve.
    auto plan = plan::build_ingest_plan(files, shifted.times, request);
    if (!plan) return std::unexpected(fmt::format("Template: {}", plan::pathtpl::describe(plan.error())));
    plan->shifted_times = shifted.shifted;
    if (auto problem = plan::plan_space_problem(*plan, primary_is_placeholder, input.header.destination_devices))
        return std::unexpected(std::move(*problem));
    return BuiltPlan{std::move(files), base::left_on_card_counts(scanned->left_on_card), std::move(*plan)};
}

}  // namespace

// Names a cloud-only plan and, by comparison in plan_task, recognises one; both uses must get the
// same path.
std::filesystem::path cloud_plan_folder() { return std::filesystem::temp_directory_path() / "reelwarden-cloud-plan"; }

// "Card A › DCIM" gives "Card A". Without the separator find returns npos, and substr then keeps
// the whole name.
std::string source_token_name(std::string_view source_name) {
    return std::string(source_name.substr(0, source_name.find(" \u203a ")));
}

std::expected<PlanTaskResult, std::string> plan_task(PlanTaskInput input) {
    const auto& settings = input.settings;
    std::optional<std::filesystem::path> backup;
    if (settings.dest_backup) backup = *settings.dest_backup;
    // A cloud Primary with a backup folder: the folder is the only disk destination. Without one the plan
    // is named in a placeholder folder that no copy ever reaches.
    std::filesystem::path primary;
    if (settings.dest_primary) {
        primary = *settings.dest_primary;
    } else if (backup) {
        // The exchange empties `backup`, so the folder isn't planned a second time as its own
        // backup.
        primary = *std::exchange(backup, std::nullopt);
    } else {
        primary = cloud_plan_folder();
    }
    // Decided by path, not by the branch taken above: a chosen Primary equal to that folder counts
    // as the placeholder too.
    const bool placeholder = base::paths_equal(primary, cloud_plan_folder());

    auto built = build_plan(input, primary, backup, placeholder);
    if (!built) return std::unexpected(std::move(built.error()));

    // From here on the header lives in `result.request`, and `input.header` must not be read.
    // build_plan needs it, so it has to run before this.
    PlanTaskResult result{.request = std::move(input.header)};
    result.request.source_files = std::move(built->files);
    result.request.left_on_card = std::move(built->left_on_card);
    const plan::TransferPlan& plan = built->plan;

    const auto& clouds = result.request.cloud_destinations;
    if (std::ranges::any_of(clouds, &transfer::CloudDestination::from_source)) {
        // Staged once for all accounts. It stays empty without a staging folder or with sidecars
        // turned off; the upload jobs are made all the same.
        cloud::StagedSidecars staged;
        if (input.staging_folder && input.include_xmp)
            staged = cloud::stage_for_cloud(plan, *input.staging_folder, input.template_fields, input.pool.get());
        for (const auto& destination : clouds) {
            if (!destination.from_source) continue;
            const auto account = std::ranges::find(input.accounts, destination.account_id, &settings::CloudAccount::id);
            if (account == input.accounts.end())
                return std::unexpected(fmt::format("The cloud account {} is gone.", destination.label));
            std::ranges::move(cloud::staged_file_entries(*account, plan, staged, result.request.batch),
                              std::back_inserter(result.jobs));
        }
    }

    if (placeholder) {
        // Nothing is copied: the engine only counts on and names nothing on disk.
        result.request.plan = plan::TransferPlan{.next_counters = plan.next_counters,
                                                 .shifted_times = plan.shifted_times};
    } else {
        // Empties what `plan` refers to, so this has to come after the upload jobs, which read it.
        result.request.plan = std::move(built->plan);
    }
    return result;
}

}  // namespace reelwarden::ingest
