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

namespace reelwarden::ui::ingest {

class IngestUi;
class IngestWindowState;

// The last drive probe of one destination role.
struct HealthSlot {
    std::filesystem::path path;
    std::optional<health::DriveProbe> probe;  // none while the probe runs
};

class IngestDriveHealth {
public:
    explicit IngestDriveHealth(IngestUi& ui) : ui_(ui) {}
    void install_handlers(IngestWindowState& window, const std::weak_ptr<IngestUi>& self);

    // Roles: 0 Primary, 1 Backup.
    void start_drive_probe(int which, bool force);
    std::optional<health::DriveProbe> health_state(int which) const;
    // Forgets a role's probe: its destination is no drive now.
    void forget_probe(int which) { health_[static_cast<std::size_t>(which)].reset(); }
    void health_texts();
    void on_drive_probe(int which, const std::filesystem::path& folder, bg::Outcome<health::DriveProbe> result);
    void check_health(int role);
    void close_health();
    void speed_test();
    void stop_test();
    void on_speed_test_progress(float fraction);
    void on_speed_test(const std::filesystem::path& folder, bg::Outcome<health::SpeedTestResult> result);
    bool speed_test_running() const { return speed_test_cancel_ != nullptr; }

private:
    IngestUi& ui_;
    std::array<std::optional<HealthSlot>, 2> health_;
    std::optional<int> health_target_;
    std::vector<std::pair<std::filesystem::path, ingest_window::MeasuredSpeed>> speed_results_;
    std::shared_ptr<std::atomic<bool>> speed_test_cancel_;
};

}  // namespace reelwarden::ui::ingest
