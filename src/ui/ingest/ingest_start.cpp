// Starting an ingest: the refusals, the plan task in the background and the hand-over to the transfer.
#include <fmt/format.h>

#include "base/logging.h"
#include "base/media_type.h"
#include "base/path_text.h"
#include "color/profiles.h"
#include "desktop/qt_text.h"
#include "plan/free_space.h"
#include "ui/ingest/ingest_ui.h"

namespace reelwarden::ui::ingest {
namespace {

constexpr std::size_t max_recent_destinations = 30;

std::optional<std::map<std::string, std::string>> template_fields_for(const settings::Settings& settings,
                                                                      const settings::IngestSettings& snapshot) {
    if (!snapshot.apply_template) return std::nullopt;
    return settings.metadata_template.fields;
}

}  // namespace

reelwarden::ingest::PlanTaskInput IngestJobs::plan_inputs(reelwarden::transfer::TransferRequest header) const {
    const settings::Settings& s = *ui_.shared_settings();
    reelwarden::ingest::PlanTaskInput input{.header = std::move(header)};
    input.settings = input.header.settings;
    input.time_shifts = input.header.time_shifts;
    input.extension_case = s.preferences.extension_case;
    input.accounts = s.cloud.accounts;
    input.include_xmp = s.cloud.include_xmp;
    input.template_fields = template_fields_for(s, input.settings);
    if (const auto root = staging_root()) input.staging_folder = *root / std::to_string(input.header.batch);
    if (s.color.embed_in_jpegs) input.embed_profile = color::resolve_default_color_profile(s.color).profile;
    input.pool = ui_.exiftool() ? ui_.exiftool()->get() : nullptr;
    return input;
}

void IngestJobs::start_ingest() {
    IngestWindowState& w = ui_.window();
    const settings::IngestSettings snapshot = ui_.options().collect_settings();
    const auto& cloud_primary = ui_.destinations().cloud_primary();
    const auto& cloud_backup = ui_.destinations().cloud_backup();
    const auto& primary = ui_.destinations().primary();
    const auto& backup = ui_.destinations().backup();
    const auto& source = ui_.source_card().source();
    if (!source) return;
    const std::filesystem::path source_path = scan_path(*source);
    std::filesystem::path first;
    if (primary)
        first = *primary;
    else if (!cloud_primary)
        return;
    else
        first = backup.value_or(reelwarden::ingest::cloud_plan_folder());
    const auto refuse = [&](const char* text) { w.set_status_text(desktop::qt_text(text)); };
    if (cloud_primary && source->volume && source->volume->card)
        return refuse(
            "A card needs a drive or folder as Primary: it must not stay the only copy while the uploads run.");
    if (base::path_inside(first, source_path)) return refuse("A destination can't be inside the source.");
    if (primary && backup) {
        if (base::path_inside(*backup, source_path)) return refuse("A destination can't be inside the source.");
        if (base::path_inside(*backup, *primary) || base::path_inside(*primary, *backup))
            return refuse("The backup can't be the primary folder, or inside it.");
    }
    if (ui_.transfer().copying()) return refuse("An ingest is already running.");

    if (primary && ui_.settings().preferences.remember_dests) {
        auto& recents = ui_.settings().ingest.recent_dests;
        std::erase_if(recents, [&](const settings::StoredPath& entry) { return base::paths_equal(entry, *primary); });
        recents.insert(recents.begin(), settings::StoredPath(*primary));
        if (recents.size() > max_recent_destinations) recents.resize(max_recent_destinations);
    }
    ui_.options().store_settings();
    w.set_busy(true);
    w.set_status_text(desktop::qt_text(fmt::format("Preparing {}\u2026", volume_display_name(*source))));

    reelwarden::transfer::TransferRequest header;
    header.source_root = source_path;
    header.source_name = volume_display_name(*source);
    if (primary) header.destination_names.push_back(desktop::utf8_text(w.primary_name()));
    if (backup) header.destination_names.push_back(desktop::utf8_text(w.backup_name()));
    if (primary) header.destination_devices.push_back(ui_.destinations().destination_device(0));
    if (backup) header.destination_devices.push_back(ui_.destinations().destination_device(1));
    ui_.destinations().refresh_free_space();
    if (cloud_primary)
        header.cloud_destinations.push_back({.account_id = *cloud_primary,
                                             .label = desktop::utf8_text(w.primary_name()),
                                             .primary_role = true,
                                             .from_source = true});
    if (cloud_backup)
        header.cloud_destinations.push_back({.account_id = *cloud_backup,
                                             .label = desktop::utf8_text(w.backup_name()),
                                             .primary_role = false,
                                             .from_source = cloud_primary.has_value()});
    const bool cloud = cloud_primary || cloud_backup;
    const settings::TransferSettings& transfers = ui_.settings().transfers;
    header.settings = snapshot;
    header.verification = snapshot.verification;
    header.move_files = !backup && !cloud && transfers.move_same_volume && plan::on_same_volume(source_path, first);
    header.checksums = transfers.checksums;
    if (transfers.include_logs) header.log_format = transfers.log_format;
    if (ui_.settings_path() && ui_.settings_path()->has_parent_path())
        header.log_folder = ui_.settings_path()->parent_path() / "logs";
    header.time_shifts = ui_.time_shift().time_shifts();
    header.batch = cloud && upload_queue_ ? upload_queue_->new_batch() : 0;
    header.source_kind = source_kind_of(*source);
    header.open_mode = snapshot.open_mode;
    header.open_in_background = snapshot.open_in_background;
    header.unmount_after = snapshot.unmount_after;
    if (source->volume) header.eject_root = source->volume->root;

    const std::uint64_t batch = header.batch;
    if (batch != 0) batches_in_preparation_.insert(batch);
    bg::spawn(
        ui_.shared_from_this(),
        [input = plan_inputs(std::move(header))]() mutable { return reelwarden::ingest::plan_task(std::move(input)); },
        [batch](IngestUi& ui, PlanOutcome result) { ui.jobs().on_ingest_plan(batch, std::move(result)); });
}

void IngestJobs::on_ingest_plan(std::uint64_t batch, PlanOutcome result) {
    batches_in_preparation_.erase(batch);
    IngestWindowState& w = ui_.window();
    w.set_busy(false);
    if (!result) {
        w.set_status_text(desktop::qt_text(fmt::format("The ingest could not be prepared: {}", result.error().reason)));
        return;
    }
    if (!*result) {
        w.set_status_text(desktop::qt_text(result->error()));
        return;
    }
    if (auto begun = begin_ingest(std::move((*result)->request), std::move((*result)->jobs)); !begun)
        w.set_status_text(desktop::qt_text(begun.error()));
}

std::expected<void, std::string> IngestJobs::begin_ingest(reelwarden::transfer::TransferRequest request,
                                                          std::vector<cloud::Job> jobs) {
    const plan::TransferPlan& plan = request.plan;
    const auto already = static_cast<std::size_t>(
        std::ranges::count_if(plan.primary, &plan::PlannedFile::already_there));
    const auto backup_to_copy = static_cast<std::size_t>(
        std::ranges::count_if(plan.backup, [](const plan::PlannedFile& file) { return !file.already_there; }));
    const auto log = base::logging::get("reelwarden::ingest::ui");
    log->info("ingest plan: {} files, {} to copy ({} bytes), {} already ingested; backup: {} to copy ({} bytes)",
              plan.primary.size(), plan.primary.size() - already, plan.bytes_primary, already, backup_to_copy,
              plan.bytes_backup);
    const bool cloud_only = request.destination_names.empty() && !request.cloud_destinations.empty();
    if (plan.primary.empty() && (!cloud_only || jobs.empty()))
        return std::unexpected(std::string("Nothing to ingest: no media of the selected types on the source."));
    if (ui_.transfer().copying()) return std::unexpected(std::string("An ingest is already running."));

    bool counters_changed = false;
    for (const plan::NextCounter& next : plan.next_counters) {
        settings::IngestSettings& ingest = ui_.settings().ingest;
        settings::MediaTemplate& tpl = base::of_type(ingest.templates, next.type);
        if (!tpl.restart && tpl.counter != next.value) {
            tpl.counter = next.value;
            counters_changed = true;
        }
    }
    if (counters_changed) ui_.options().save_settings();

    if (!jobs.empty()) {
        for (const reelwarden::transfer::CloudDestination& destination : request.cloud_destinations) {
            if (!destination.from_source) continue;
            std::vector<cloud::Job> mine;
            for (const cloud::Job& job : jobs)
                if (job.account == destination.account_id) mine.push_back(job);
            watch_cloud_uploads(request, destination.account_id, std::move(mine));
        }
        log->info("{} files queued for the cloud from {}", jobs.size(), request.source_name);
        if (upload_queue_) upload_queue_->enqueue(std::move(jobs));
        update_status_line();
    }
    auto fields = template_fields_for(*ui_.shared_settings(), request.settings);
    std::shared_ptr<exiftool::ExifToolPool> pool = ui_.exiftool() ? ui_.exiftool()->get() : nullptr;
    ui_.close_window();
    ui_.transfer().start_transfer(std::move(request), std::move(fields), std::move(pool));
    return {};
}

}  // namespace reelwarden::ui::ingest
