/*
 * Turns a choice of source and destinations into a plan of named copies. The source is listed
 * afresh, and capture data from an earlier scan is reused only if that listing bears it out. The
 * files are then filtered, their times checked and shifted, and the copies named from the shifted
 * times, with the room on the destinations judged last. A step that fails ends the work with a
 * one-line message.
 */
#include "ingest/disk_plan.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/logging.h"
#include "base/path_text.h"
#include "base/utf8_path.h"
#include "clock/clock.h"
#include "plan/drive_names.h"
#include "plan/free_space.h"
#include "plan/glob.h"
#include "plan/pathtpl.h"
#include "platform/local_date_time.h"

namespace reelwarden::ingest {
namespace {

// Only raw and JPEG files are subject to the filter; video, audio and the rest pass whatever their
// read-only flag. For photos, Locked keeps the read-only ones and the remaining setting keeps the
// writable ones.
bool locked_filter_keeps(settings::LockedFilter filter, const plan::ScannedFile& file) {
    const bool photo = file.kind == base::MediaKind::Raw || file.kind == base::MediaKind::Jpeg;
    if (!photo || filter == settings::LockedFilter::Both) return true;
    return (filter == settings::LockedFilter::Locked) == file.read_only;
}

std::map<std::filesystem::path, std::string> camera_models_by_path(const clock::CaptureMap& capture) {
    std::map<std::filesystem::path, std::string> models;
    // Files whose capture data names no model get no entry, rather than an empty one.
    for (const auto& [path, info] : capture)
        if (info.model) models.emplace(path, *info.model);
    return models;
}

struct FreshScan {
    std::vector<plan::ScannedFile> files;
    base::LeftOnCard left_on_card;
};

std::expected<FreshScan, std::string> scan_source(const std::filesystem::path& source,
                                                  const camera::ScanOptions& options) {
    auto scanned = camera::scan_camera_card(source, options);
    if (!scanned)
        return std::unexpected(fmt::format("Can't read {}: {}", base::utf8_path(source), scanned.error().message));
    return FreshScan{.files = camera::to_scanned_files(scanned->files),
                     .left_on_card = std::move(scanned->left_on_card)};
}

// The earlier scan's capture data, when each of `files` was listed then as it is now (same path, size, time
// and kind): a file added, rewritten or replaced since may carry other capture data than was read.
std::optional<clock::CaptureMap> captures_still_true(std::span<const plan::ScannedFile> files,
                                                     std::optional<SourceScan> earlier) {
    if (!earlier || !earlier->captures) return std::nullopt;
    // The keys and pointers refer into earlier->files, so that vector must stay untouched while
    // the map is in use.
    std::unordered_map<std::string_view, const plan::ScannedFile*> listed;
    listed.reserve(earlier->files.size());
    for (const plan::ScannedFile& file : earlier->files) listed.emplace(file.path.native(), &file);
    // The test runs one way, from the new listing to the old. If A, B and C were listed then and
    // only A and B now, the data still serves; a new file D makes it unusable.
    const bool unchanged = std::ranges::all_of(files, [&](const plan::ScannedFile& file) {
        const auto then = listed.find(file.path.native());
        return then != listed.end() && *then->second == file;
    });
    if (!unchanged) {
        base::logging::get("reelwarden::ingest")
            ->info("the source changed since it was scanned: its capture data is read again");
        return std::nullopt;
    }
    return std::move(earlier->captures);
}

// Whether the drive of the primary or of the backup, where there is one, is as `is` says.
bool either_drive(const std::optional<std::filesystem::path>& primary,
                  const std::optional<std::filesystem::path>& backup, bool (*is)(const std::filesystem::path&)) {
    return (primary && is(*primary)) || (backup && is(*backup));
}

// Whether a destination, or the history it is to get, holds only names of text: an ASC MHL manifest is UTF-8
// XML, and FAT, exFAT and NTFS keep names in UTF-16.
bool names_held_as_text(const IngestSetup& setup, const std::optional<std::filesystem::path>& primary,
                        const std::optional<std::filesystem::path>& backup) {
    // An ASC MHL log settles the answer by itself, so the drives are not asked.
    if (setup.transfers.include_logs && setup.transfers.log_format == settings::LogFormat::AscMhl) return true;
    return either_drive(primary, backup, plan::drive_keeps_names_as_text);
}

}  // namespace

camera::ScanOptions scan_options(const settings::IngestSettings& options) {
    return {.media = options.types, .photos = options.filter};
}

std::expected<DiskPlan, std::string> plan_disk_copies(const IngestChoice& choice, const IngestSetup& setup,
                                                      std::optional<SourceScan> scan) {
    const settings::IngestSettings& options = choice.options;
    const auto& source = choice.source_root;
    auto scanned = scan_source(source, scan_options(options));
    if (!scanned) return std::unexpected(std::move(scanned.error()));
    // This must come before the files are moved out on the next line: all_of over an emptied list
    // is true, so outdated capture data would be accepted. It also comes before the filters, so a
    // change to a file they would drop still causes a fresh read.
    std::optional<clock::CaptureMap> known = captures_still_true(scanned->files, std::move(scan));
    std::vector<plan::ScannedFile> files = std::move(scanned->files);
    std::erase_if(files, [&](const plan::ScannedFile& file) { return !locked_filter_keeps(options.locked, file); });
    files = plan::glob::apply_skip_rules(std::move(files), source, options.templates);

    // Both are filled by one of the two branches below, and the time shifts need both.
    clock::CaptureMap capture;
    clock::ClockCheck check;
    if (known) {
        capture = std::move(*known);
        // Reused capture data still gets a new clock check, since the check takes the current
        // local time.
        check = clock::run_clock_check(files, capture, platform::local_date_time_now());
    } else {
        std::tie(capture, check) = clock::clock_job_main(files, setup.pool);
    }
    const auto shifted = clock::apply_time_shift(files, capture, check, choice.time_shifts);

    // A cloud Primary with a backup folder: the folder is the only disk destination. Without one the plan
    // is named in a placeholder folder that no copy ever reaches.
    const std::filesystem::path primary = first_folder(choice);
    std::optional<std::filesystem::path> backup;
    // With a cloud Primary the backup folder is already `primary`, through first_folder; setting
    // it here as well would plan the same folder twice.
    if (choice.primary && choice.backup) backup = choice.backup->folder;
    const bool placeholder = base::paths_equal(primary, cloud_plan_folder());
    // The placeholder is withheld from the drive questions below, as its drive receives no copies
    // and must not shape their names.
    const std::optional<std::filesystem::path> disk_primary = placeholder ? std::nullopt : std::optional(primary);
    std::vector<std::optional<std::uint64_t>> devices;
    // One entry for each disk destination chosen, so a cloud-only ingest passes an empty list. An
    // entry may itself be empty, when the folder did not exist at the time it was chosen.
    for (const auto* destination : {&choice.primary, &choice.backup})
        if (*destination) devices.push_back((*destination)->device);

    plan::PlanRequest request{
        .primary_root = primary,
        .photos = options.templates.photos,
        .video = options.templates.video,
        .audio = options.templates.audio,
        .project = options.project,
        .source_name = source_token_name(choice.source_name),
        .backup_root = backup,
        .camera_models = camera_models_by_path(capture),
        .incremental = options.incremental,
        .extension_case = setup.extension_case,
        .names_as_text = names_held_as_text(setup, disk_primary, backup),
        .names_without_fat_characters = either_drive(disk_primary, backup, plan::drive_refuses_fat_characters)};
    // Takes the shifted times, not the ones read from the files, so names built from a date follow
    // the user's time shifts.
    auto plan = plan::build_ingest_plan(files, shifted.times, request);
    if (!plan) return std::unexpected(fmt::format("Template: {}", plan::pathtpl::describe(plan.error())));
    plan->shifted_times = shifted.shifted;
    if (auto problem = plan::plan_space_problem(*plan, placeholder, devices))
        return std::unexpected(std::move(*problem));
    // Only the file list was moved out of `scanned` earlier, so left_on_card is still intact here.
    return DiskPlan{std::move(files), std::move(scanned->left_on_card), std::move(*plan)};
}

}  // namespace reelwarden::ingest
