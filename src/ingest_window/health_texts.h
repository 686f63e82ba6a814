#pragma once
// What the drive-health popup and the destination warnings say about a probed destination.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "health/probe.h"
#include "health/speed_test.h"

namespace reelwarden::ingest_window {

enum class Level { Good, Warning, Bad };

// One line of the popup's table.
struct HealthLine {
    std::string label{};
    std::string value{};
    std::string detail{};
    Level level = Level::Good;
    bool operator==(const HealthLine&) const = default;
};

// What the previewed transfer writes to one destination, and its largest file.
struct TransferEstimate {
    std::uint64_t bytes = 0;
    std::uint64_t largest = 0;
};

// The last speed test of a folder, bytes per second.
struct MeasuredSpeed {
    double write_bps = 0;
    double read_bps = 0;
};

// "480 Mb/s", "5 Gb/s", "2.5 Gb/s".
std::string link_speed_text(std::uint64_t bits_per_second);
// What a link carries in practice, bytes per second.
double usable_throughput(std::uint64_t bits_per_second);
// "40.2 MB/s", "500 MB/s".
std::string megabyte_rate_text(double bytes_per_second);
// "8.5 ms", "250 ms".
std::string milliseconds_text(std::chrono::nanoseconds duration);
// "under a minute", "about 2 min", "about 1 h 1 min".
std::string write_time_text(std::uint64_t seconds);

// Connection, Latency (shares only), File system, Free space, Measured speed.
std::vector<HealthLine> health_lines(const health::DriveProbe& probe, const std::optional<TransferEstimate>& estimate,
                                     const std::optional<MeasuredSpeed>& speed);

// The line of the popup most worth hearing as it opens, as "Free space 13 MB free – Not enough for this transfer
// (151 KB).": the first of the worst level, the free space where all are good; empty without lines.
std::string health_verdict(const std::vector<HealthLine>& lines);

// The speed test's line while it runs: "Writing… 49 %", "Reading… 50 %".
std::string speed_test_progress_text(float fraction);

// The speed test's line once it has ended: empty after a measurement.
std::string speed_test_end_text(const health::SpeedTestResult& result);

// One warning under the destination cards.
struct DestinationWarning {
    enum class Role : std::uint8_t { Primary, Backup };
    std::string title{};
    std::string detail{};
    Role destination = Role::Primary;
    bool operator==(const DestinationWarning&) const = default;
};

// What a role's drive has to take of the previewed transfer. `one_drive`: both roles lie on one drive, and the
// Backup's room then has to hold both copies, as Start counts them.
std::optional<TransferEstimate> role_estimate(const std::optional<TransferEstimate>& estimate,
                                              DestinationWarning::Role role, bool one_drive);

// The warnings of both roles, the Primary's first; a role without a probe contributes nothing; each counts
// what role_estimate gives it.
std::vector<DestinationWarning> destination_warnings(const std::optional<health::DriveProbe>& primary,
                                                     const std::optional<health::DriveProbe>& backup,
                                                     const std::optional<TransferEstimate>& estimate,
                                                     bool one_drive = false);

}  // namespace reelwarden::ingest_window
