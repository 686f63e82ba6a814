#pragma once
// The Ingest window's destination drive probes, the drive-health popup and the speed test.
#include <array>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "health/probe.h"
#include "health/speed_test.h"
#include "ingest_window/health_texts.h"
#include "ui/bg.h"
#include "ui/ingest/slot_enum.h"

namespace reelwarden::ui::ingest {

class IngestDestinations;
class IngestUi;
class IngestWindowState;

// The last drive probe of one destination role.
struct HealthSlot {
    std::filesystem::path path;
    std::optional<health::DriveProbe> probe;  // none while the probe runs
};

class IngestDriveHealth {
public:
    IngestDriveHealth(IngestUi& ui, IngestDestinations& destinations) : ui_(ui), destinations_(destinations) {}
    void install_handlers(IngestWindowState& window, const std::weak_ptr<IngestUi>& self);

    // Of the Primary or the Backup.
    void start_drive_probe(Slot which, bool force);
    std::optional<health::DriveProbe> health_state(Slot which) const;
    // Forgets a role's probe: its destination is no drive now.
    void forget_probe(Slot which) { health_[destination_place(which)].reset(); }
    void health_texts();
    void on_drive_probe(Slot which, const std::filesystem::path& folder, bg::Outcome<health::DriveProbe> result);
    // The popup of the Backup for Slot.Backup, else of the Primary.
    void check_health(int slot);
    void close_health();
    void speed_test();
    void stop_test();
    void on_speed_test_progress(float fraction);
    void on_speed_test(const std::filesystem::path& folder, bg::Outcome<health::SpeedTestResult> result);
    bool speed_test_running() const { return speed_test_cancel_ != nullptr; }

private:
    IngestUi& ui_;
    // The parts it calls.
    IngestDestinations& destinations_;  // the folders probed
    std::array<std::optional<HealthSlot>, 2> health_;
    std::optional<Slot> health_target_;
    std::vector<std::pair<std::filesystem::path, ingest_window::MeasuredSpeed>> speed_results_;
    std::shared_ptr<std::atomic<bool>> speed_test_cancel_;
};

}  // namespace reelwarden::ui::ingest
