// The destinations' drive probes, the drive-health popup and the speed test.
#include "base/path_text.h"
#include "desktop/qt_text.h"
#include "health/speed_test.h"
#include "ui/bg.h"
#include "ui/ingest/health_level_enum.h"
#include "ui/ingest/ingest_handlers.h"
#include "ui/ingest/ingest_ui.h"

namespace reelwarden::ui::ingest {

void IngestDriveHealth::install_handlers(IngestWindowState& w, const std::weak_ptr<IngestUi>& self) {
    w.on_check_health = weakly(self, &IngestUi::drive_health, &IngestDriveHealth::check_health);
    w.on_speed_test = weakly(self, &IngestUi::drive_health, &IngestDriveHealth::speed_test);
    w.on_stop_test = weakly(self, &IngestUi::drive_health, &IngestDriveHealth::stop_test);
    w.on_close_health = weakly(self, &IngestUi::drive_health, &IngestDriveHealth::close_health);
}

// Only a finished probe of the same folder spares a new one. A forced probe keeps the finished one
// in place, so its readings stay on show until the new ones arrive.
void IngestDriveHealth::start_drive_probe(Slot which, bool force) {
    const auto folder = destinations_.destination_folder(which);
    auto& slot = health_[destination_place(which)];
    if (!folder) {
        slot.reset();
        return;
    }
    const bool probed = slot && slot->probe && base::paths_equal(slot->path, *folder);
    if (probed && !force) return;
    // A slot with a path but no probe makes health_state return nothing, which the popup shows as
    // "Checking…".
    if (!probed) slot = HealthSlot{.path = *folder};
    bg::spawn(
        ui_.shared_from_this(), [folder = *folder] { return health::drive_probe_job(folder); },
        [which, folder = *folder](IngestUi& ui, bg::Outcome<health::DriveProbe> result) {
            ui.drive_health().on_drive_probe(which, folder, std::move(result));
        });
}

// Takes a probe's answer only if the role still has the probed folder; a late one for a replaced
// folder is dropped. A failed probe leaves the slot as it was.
void IngestDriveHealth::on_drive_probe(Slot which, const std::filesystem::path& folder,
                                       bg::Outcome<health::DriveProbe> result) {
    if (!result) return;
    const auto current = destinations_.destination_folder(which);
    if (!current || !base::paths_equal(*current, folder)) return;
    health_[destination_place(which)] = HealthSlot{.path = folder, .probe = std::move(*result)};
    ui_.update_destination_warnings();
    health_texts();
}

// Returns a copy, so putting in the card's figure does not alter the stored probe. Until the
// folder has been measured, the probe's own free space stands.
std::optional<health::DriveProbe> IngestDriveHealth::health_state(Slot which) const {
    const auto folder = destinations_.destination_folder(which);
    const auto& slot = health_[destination_place(which)];
    if (!folder || !slot || !slot->probe || !base::paths_equal(slot->path, *folder)) return std::nullopt;
    health::DriveProbe probe = *slot->probe;
    // The room its card shows, measured again where the probe is not: warnings, popup and Start agree.
    if (const auto* measured = destinations_.measured_free(which)) probe.free = measured->free;
    return probe;
}

// Redraws the whole popup from the current state, so any change of probe, free space or speed can
// simply call it. It does nothing while no role is shown, and closes the popup when its role no
// longer has a folder.
void IngestDriveHealth::health_texts() {
    if (!health_target_) return;
    IngestWindowState& w = ui_.window();
    const Slot which = *health_target_;
    const auto folder = destinations_.destination_folder(which);
    if (!folder) {
        close_health();
        return;
    }
    w.set_health_name(which == Slot::Backup ? w.backup_name() : w.primary_name());
    w.set_health_path(desktop::qt_escaped_path(*folder));
    const auto probe = health_state(which);
    w.set_health_checking(!probe);
    std::optional<ingest_window::MeasuredSpeed> speed;
    // on_speed_test keeps one result per folder, so at most one entry matches. Results are kept by
    // path and survive a switch to another folder and back.
    for (const auto& [path, measured] : speed_results_)
        if (base::paths_equal(path, *folder)) speed = measured;
    w.set_health_measured(speed.has_value());
    // The room and the time to write count what the role's warning counts.
    const auto counted = ingest_window::role_estimate(ui_.transfer_estimate(),
                                                      which == Slot::Backup
                                                          ? ingest_window::DestinationWarning::Role::Backup
                                                          : ingest_window::DestinationWarning::Role::Primary,
                                                      destinations_.on_one_drive());
    const std::vector<ingest_window::HealthLine> lines = probe ? ingest_window::health_lines(*probe, counted, speed)
                                                               : std::vector<ingest_window::HealthLine>{};
    std::vector<HealthRow> rows;
    for (const ingest_window::HealthLine& line : lines)
        rows.push_back({.label = desktop::qt_text(line.label),
                        .value = desktop::qt_text(line.value),
                        .detail = desktop::qt_text(line.detail),
                        .level = health_level_enum::of(line.level)});
    w.health_rows().set_rows(std::move(rows));
    w.set_health_verdict(probe ? desktop::qt_text(ingest_window::health_verdict(lines))
                               : QStringLiteral("Checking\u2026"));
}

// Any number but the Backup's means the Primary. The target is set before health_texts, which
// returns without one. What is already known is shown first, and the forced probe redraws it when
// it answers.
void IngestDriveHealth::check_health(int slot) {
    const Slot which = slot == Slot::Backup ? Slot::Backup : Slot::Primary;
    if (!destinations_.destination_folder(which)) return;
    health_target_ = which;
    ui_.window().set_speed_test_status({});
    ui_.window().set_health_open(true);
    health_texts();
    start_drive_probe(which, true);
}

// Also asks a running speed test to stop. The flag itself is kept until on_speed_test, so
// reopening the popup cannot start a second test while the first is ending.
void IngestDriveHealth::close_health() {
    if (speed_test_cancel_) speed_test_cancel_->store(true);
    health_target_.reset();
    ui_.window().set_health_open(false);
}

// Writes and reads a test file in the shown role's folder. A set speed_test_cancel_ doubles as the
// mark of a running test, so a second request is ignored, as is one made during a copy.
void IngestDriveHealth::speed_test() {
    if (!health_target_) return;
    const auto folder = destinations_.destination_folder(*health_target_);
    if (!folder || speed_test_cancel_ || ui_.transfer().copying()) return;
    const auto probe = health_state(*health_target_);
    const auto size = health::speed_test_size_for(probe ? probe->free : std::nullopt);
    IngestWindowState& w = ui_.window();
    if (!size) {
        w.set_speed_test_status(QStringLiteral("Too little free space for a test file."));
        return;
    }
    // Shared with the job, which gets a read-only view: this side raises the flag and the job can
    // only look at it. Shared ownership keeps it alive for the job after on_speed_test or this
    // object lets go.
    speed_test_cancel_ = std::make_shared<std::atomic<bool>>(false);
    w.set_speed_test_running(true);
    w.set_speed_test_progress(0.0);
    w.set_speed_test_status(QStringLiteral("Writing\u2026"));
    // The job calls this while it works, so it only posts to the window. The weak pointer is
    // locked inside the posted call, and progress still queued does not keep the UI alive.
    auto progress = [self = ui_.weak_from_this(), window = bg::UiObject<IngestWindowState>(&w)](float fraction,
                                                                                                std::int32_t) {
        window.post([self, fraction](IngestWindowState&) {
            if (const auto alive = self.lock()) alive->drive_health().on_speed_test_progress(fraction);
        });
    };
    bg::spawn(
        ui_.shared_from_this(),
        [folder = *folder, size = *size, cancel = std::shared_ptr<const std::atomic<bool>>(speed_test_cancel_),
         progress = std::move(progress)] { return health::speed_test_job(folder, size, cancel, progress); },
        [folder = *folder](IngestUi& ui, bg::Outcome<health::SpeedTestResult> result) {
            ui.drive_health().on_speed_test(folder, std::move(result));
        });
}

// Only raises the flag; the window shows the test as running until the job ends and on_speed_test
// is called.
void IngestDriveHealth::stop_test() {
    if (speed_test_cancel_) speed_test_cancel_->store(true);
}

// Progress posted before the end may arrive after it and would then overwrite the closing text, so
// it is dropped once the test is no longer running.
void IngestDriveHealth::on_speed_test_progress(float fraction) {
    if (!ui_.window().speed_test_running()) return;
    ui_.window().set_speed_test_progress(fraction);
    ui_.window().set_speed_test_status(desktop::qt_text(ingest_window::speed_test_progress_text(fraction)));
}

// Runs for a finished, stopped or failed test alike, and clearing the flag first lets the next one
// start.
void IngestDriveHealth::on_speed_test(const std::filesystem::path& folder,
                                      bg::Outcome<health::SpeedTestResult> result) {
    speed_test_cancel_.reset();
    ui_.window().set_speed_test_running(false);
    // A test that broke off is a failed test, so the button comes back.
    const health::SpeedTestResult outcome = result
                                                ? *result
                                                : health::SpeedTestResult{.kind = health::SpeedTestResult::Kind::Failed,
                                                                          .error = result.error().reason};
    ui_.window().set_speed_test_status(desktop::qt_text(ingest_window::speed_test_end_text(outcome)));
    // Only a completed test replaces the folder's earlier speeds; otherwise they stay. The old
    // entry is erased before the new one is added, which keeps one per folder.
    if (outcome.kind == health::SpeedTestResult::Kind::Done) {
        std::erase_if(speed_results_, [&](const auto& entry) { return base::paths_equal(entry.first, folder); });
        speed_results_.emplace_back(
            folder, ingest_window::MeasuredSpeed{.write_bps = outcome.write_bps, .read_bps = outcome.read_bps});
    }
    health_texts();
}

}  // namespace reelwarden::ui::ingest
