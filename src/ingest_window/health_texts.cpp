/*
 * Turns a drive probe, an optional transfer estimate and an optional speed measurement into the
 * lines, verdict and warnings shown for a drive. health_lines has one helper per line, which picks
 * value, detail and level together, and health_verdict sums the lines up in one sentence.
 * destination_warnings tests the probes of Primary and Backup directly, but against the same
 * limits, so changing a limit moves both. Nothing here touches a drive: the functions work on the
 * data passed in.
 */
#include "ingest_window/health_texts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "base/format_bytes.h"
#include "base/percent.h"
#include "plan/free_space.h"
#include "platform/file_system_name.h"

namespace reelwarden::ingest_window {
namespace {

using Kind = health::ConnectionKind::Kind;

// Bits per second, the top rate of USB 2. It decides both what counts as a USB 2 link and which
// factor usable_throughput applies.
constexpr std::uint64_t usb2_bps = 480'000'000;
// 2^32 - 1 bytes, the largest file FAT32 can hold. The tests use `>`, so a file of exactly this
// size still fits.
constexpr std::uint64_t fat_largest = 4'294'967'295;
constexpr std::uint64_t test_size_cap = 256ull * 1024 * 1024;
constexpr std::uint64_t test_size_least = 16ull * 1024 * 1024;
// Both latency limits are inclusive: from 120 ms a share is a Warning, from 400 ms it is Bad and
// also gets a destination warning.
constexpr auto slow_share = std::chrono::milliseconds(400);
constexpr auto sluggish_share = std::chrono::milliseconds(120);

// Speed alone isn't enough: a device that can't do better than USB 2 isn't reported for running at
// it.
bool runs_at_usb2(const platform::UsbHop& link) { return link.superspeed_capable && link.speed_bps <= usb2_bps; }

std::string connection_value(const health::DriveProbe& probe) {
    const auto& c = probe.connection;
    switch (c.kind) {
        case Kind::Usb:
            return probe.usb_link.empty() ? "USB" : "USB · " + link_speed_text(probe.usb_link.front().speed_bps);
        case Kind::Thunderbolt: return "Thunderbolt";
        case Kind::Nvme: return c.external ? "PCIe / NVMe (external)" : "Internal disk";
        case Kind::Sata: return "Internal disk";
        case Kind::CardSlot: return "Card slot";
        case Kind::Network:
            return c.server.empty() ? fmt::format("{} share", c.protocol)
                                    : fmt::format("{} share on {}", c.protocol, c.server);
        case Kind::Other: return c.text;
        // With no default case, a compiler that checks enum switches can point out a kind added
        // later. Undetermined leaves the switch for the fallback below.
        case Kind::Undetermined: break;
    }
    return "Unknown";
}

// The first finding wins: a link that couldn't be read, then a hub that limits the drive, then a
// drive held at USB 2 speed, and last the plain speed text.
HealthLine connection_line(const health::DriveProbe& probe) {
    HealthLine line{.label = "Connection", .value = connection_value(probe)};
    const auto& links = probe.usb_link;
    // Having no links is normal for a disk that isn't on USB; for a USB one it means the speed is
    // unknown, which is worth a warning.
    if (links.empty()) {
        if (probe.connection.kind == Kind::Usb) {
            line.detail = "The link speed couldn't be read.";
            line.level = Level::Warning;
        }
        return line;
    }
    const platform::UsbHop& drive = links.front();
    // The first hop is the drive and the rest are what it hangs behind, so a hub needs at least
    // two entries.
    if (links.size() >= 2) {
        const auto hub = std::ranges::min_element(links.begin() + 1, links.end(), {}, &platform::UsbHop::speed_bps);
        // A 10 Gb/s drive behind a 5 Gb/s hub is reported, a 5 Gb/s drive behind a 10 Gb/s hub is
        // not; equal speeds count as limited by the hub. A drive that has itself dropped to USB 2
        // speed is left to the graver message below.
        if (hub->speed_bps <= drive.speed_bps && !runs_at_usb2(drive)) {
            line.detail = fmt::format("{} sits behind {} at {}: the hub's link is the ceiling.", drive.name, hub->name,
                                      link_speed_text(hub->speed_bps));
            line.level = Level::Warning;
            return line;
        }
    }
    if (runs_at_usb2(drive)) {
        line.detail = fmt::format("{} can do USB 3 but runs at USB 2 speed: check the cable or port.", drive.name);
        line.level = Level::Bad;
        return line;
    }
    line.detail = fmt::format("{} · up to about {}", drive.name,
                              megabyte_rate_text(usable_throughput(drive.speed_bps)));
    return line;
}

// No latency means the share gave no answer, so it is Bad and not merely unknown.
HealthLine latency_line(const std::optional<std::chrono::nanoseconds>& latency) {
    if (!latency) return {"Latency", "–", "The share didn't answer the probe.", Level::Bad};
    const std::string value = milliseconds_text(*latency);
    // The higher limit has to be tested first, as 400 ms would also pass the 120 ms test.
    if (*latency >= slow_share) return {"Latency", value, "Very slow: each file waits on the network.", Level::Bad};
    if (*latency >= sluggish_share) return {"Latency", value, "Slow for many small files.", Level::Warning};
    return {"Latency", value, "Small-file round trip.", Level::Good};
}

HealthLine file_system_line(const std::optional<std::string>& name, const std::optional<TransferEstimate>& estimate) {
    if (!name) return {"File system", "–", "", Level::Good};
    if (!platform::is_fat(*name)) return {"File system", *name, "", Level::Good};
    // Bad when this transfer holds a file too large, say one of 5,000,000,000 bytes. With smaller
    // files or no estimate it stays a Warning, since a later clip may be larger.
    if (estimate && estimate->largest > fat_largest)
        return {"File system", *name,
                fmt::format("Files over 4 GB can't be stored; this transfer's largest is {}.",
                            base::format_bytes(estimate->largest)),
                Level::Bad};
    return {"File system", *name, "Files over 4 GB can't be stored (long video clips).", Level::Warning};
}

HealthLine free_space_line(const std::optional<std::uint64_t>& free, const std::optional<TransferEstimate>& estimate) {
    if (!free) return {"Free space", "–", "Couldn't be read.", Level::Bad};
    HealthLine line{.label = "Free space", .value = base::format_bytes(*free) + " free"};
    // An estimate of zero bytes is treated like none: the line then shows the free space without a
    // detail.
    if (estimate && estimate->bytes > 0) {
        const std::string need = base::format_bytes(estimate->bytes);
        if (!plan::has_room(*free, estimate->bytes)) {
            line.detail = fmt::format("Not enough for this transfer ({}).", need);
            line.level = Level::Bad;
        } else {
            line.detail = fmt::format("This transfer: {}.", need);
        }
    }
    return line;
}

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\n");
    // Text of nothing but blanks ends here, so the search from the end below is sure to find a
    // character.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

HealthLine measured_line(const health::DriveProbe& probe, const std::optional<TransferEstimate>& estimate,
                         const std::optional<MeasuredSpeed>& speed) {
    if (!speed) {
        // Half the free space, at most 256 MiB: 1 GiB free gives 256, 100 MiB gives 50, and 20 MiB
        // gives 10, which is under the least size, so no test is offered. When the free space is
        // unknown the cap is used.
        const std::uint64_t size = probe.free ? std::min(*probe.free / 2, test_size_cap) : test_size_cap;
        if (size < test_size_least)
            return {"Measured speed", "Not measured", "Too little free space for a test file.", Level::Good};
        return {"Measured speed", "Not measured",
                fmt::format("Writes and reads a {} MB test file, then removes it.", size / (1024 * 1024)), Level::Good};
    }
    HealthLine line{.label = "Measured speed",
                    .value = fmt::format("Write {} · Read {}", megabyte_rate_text(speed->write_bps),
                                         megabyte_rate_text(speed->read_bps))};
    // Starts with a blank because it is appended to a finding; where it stands alone, trimmed()
    // takes the blank off.
    std::string suffix;
    if (estimate && estimate->bytes > 0) {
        // The floor of one byte per second keeps a measured speed of zero from dividing by zero.
        const double seconds = std::round(double(estimate->bytes) / std::max(speed->write_bps, 1.0));
        // Converting a double too large for the integer is undefined, so it is capped first. As a
        // double this limit rounds up to 2^64, and whatever lies below it fits.
        const double top = double(std::numeric_limits<std::uint64_t>::max());
        const auto whole = seconds >= top ? std::numeric_limits<std::uint64_t>::max()
                                          : std::uint64_t(std::max(seconds, 0.0));
        suffix = fmt::format(" This transfer: {} to write.", write_time_text(whole));
    }
    // The weaker direction decides. A read speed that is NaN is left out, and the write speed is
    // judged alone.
    const double slower = std::isnan(speed->read_bps) ? speed->write_bps : std::min(speed->write_bps, speed->read_bps);
    // Under 25 MB/s is Bad whatever the link. Above that, the speed is held against a quarter of
    // what the link can carry: on 5 Gb/s that is 125 of 500 MB/s, so 100 MB/s is a Warning and 200
    // MB/s passes.
    if (slower < 25'000'000) {
        line.detail = "Slow: a slow card or a failing drive." + suffix;
        line.level = Level::Bad;
    } else if (!probe.usb_link.empty() && slower < usable_throughput(probe.usb_link.front().speed_bps) / 4) {
        line.detail = fmt::format("Well under what the link allows ({}): the drive is the limit.",
                                  megabyte_rate_text(usable_throughput(probe.usb_link.front().speed_bps))) +
                      suffix;
        line.level = Level::Warning;
    } else {
        line.detail = trimmed(suffix);
    }
    return line;
}

}  // namespace

// 480'000'000 gives "480 Mb/s", 5'000'000'000 gives "5 Gb/s" and 2'500'000'000 gives "2.5 Gb/s".
// Below 1 Gb/s the division drops fractions.
std::string link_speed_text(std::uint64_t bps) {
    if (bps < 1'000'000'000) return fmt::format("{} Mb/s", bps / 1'000'000);
    const double g = double(bps) / 1e9;
    return g == std::floor(g) ? fmt::format("{:.0f} Gb/s", g) : fmt::format("{:.1f} Gb/s", g);
}

// Bits to bytes, less a share for overhead: 5 Gb/s gives 625 MB/s times 0.8, so 500 MB/s; 480 Mb/s
// gives 60 times 0.67, so 40.2 MB/s. Exactly 480 Mb/s takes the lower factor.
double usable_throughput(std::uint64_t bps) { return double(bps) / 8 * (bps > usb2_bps ? 0.8 : 0.67); }

// Decimal megabytes. The format is chosen before rounding, so 99.96 reads "100.0 MB/s" and 100
// reads "100 MB/s".
std::string megabyte_rate_text(double bytes_per_second) {
    const double m = bytes_per_second / 1e6;
    return m >= 100 ? fmt::format("{:.0f} MB/s", m) : fmt::format("{:.1f} MB/s", m);
}

std::string milliseconds_text(std::chrono::nanoseconds duration) {
    const double ms = double(duration.count()) / 1e6;
    return ms >= 10 ? fmt::format("{:.0f} ms", ms) : fmt::format("{:.1f} ms", ms);
}

// Minutes round up below an hour: 60 s is 1 min, 61 s is 2 min, 3599 s is 60 min. From an hour on
// they round down: 3659 s is 1 h 0 min.
std::string write_time_text(std::uint64_t seconds) {
    if (seconds <= 59) return "under a minute";
    if (seconds < 3600) return fmt::format("about {} min", (seconds + 59) / 60);
    return fmt::format("about {} h {} min", seconds / 3600, seconds % 3600 / 60);
}

// The order counts beyond the display: among lines of the same level, health_verdict quotes the
// earliest.
std::vector<HealthLine> health_lines(const health::DriveProbe& probe, const std::optional<TransferEstimate>& estimate,
                                     const std::optional<MeasuredSpeed>& speed) {
    std::vector<HealthLine> lines{connection_line(probe)};
    if (probe.connection.kind == Kind::Network) lines.push_back(latency_line(probe.latency));
    lines.push_back(file_system_line(probe.file_system, estimate));
    lines.push_back(free_space_line(probe.free, estimate));
    lines.push_back(measured_line(probe, estimate, speed));
    return lines;
}

std::string health_verdict(const std::vector<HealthLine>& lines) {
    if (lines.empty()) return {};
    // Needs Level to compare in rising order of severity. max_element returns the first of equals.
    auto said = std::ranges::max_element(lines, {}, &HealthLine::level);
    // When all is Good the free space says more than the connection does. The line is found by its
    // label, so the text here must match the one in free_space_line; if it doesn't, the first line
    // is quoted.
    if (said->level == Level::Good)
        if (const auto free = std::ranges::find(lines, "Free space", &HealthLine::label); free != lines.end())
            said = free;
    return said->detail.empty() ? fmt::format("{} {}", said->label, said->value)
                                : fmt::format("{} {} – {}", said->label, said->value, said->detail);
}

// The first half of the progress is the writing and the second the reading; exactly 0.5 already
// reads "Reading…".
std::string speed_test_progress_text(float fraction) {
    return fmt::format("{} {} %", fraction < 0.5f ? "Writing…" : "Reading…", base::whole_percent(fraction));
}

// A finished test gives an empty text.
std::string speed_test_end_text(const health::SpeedTestResult& result) {
    switch (result.kind) {
        case health::SpeedTestResult::Kind::Done: break;
        case health::SpeedTestResult::Kind::Stopped: return "Stopped. The test file was removed.";
        case health::SpeedTestResult::Kind::Failed: return fmt::format("The test failed: {}", result.error);
    }
    return {};
}

// With both roles on one drive, the backup must fit beside the primary copy, so 10 GB becomes 20
// GB. The sum saturates instead of wrapping round to a small need. The largest file stays as it
// is, because the limit on it applies to single files.
std::optional<TransferEstimate> role_estimate(const std::optional<TransferEstimate>& estimate,
                                              DestinationWarning::Role role, bool one_drive) {
    if (!estimate || role != DestinationWarning::Role::Backup || !one_drive) return estimate;
    return TransferEstimate{.bytes = plan::saturating_add(estimate->bytes, estimate->bytes),
                            .largest = estimate->largest};
}

std::vector<DestinationWarning> destination_warnings(const std::optional<health::DriveProbe>& primary,
                                                     const std::optional<health::DriveProbe>& backup,
                                                     const std::optional<TransferEstimate>& estimate, bool one_drive) {
    std::vector<DestinationWarning> warnings;
    // The checks don't exclude one another, so one drive can get several warnings; a role without
    // a probe gets none.
    const auto add = [&](const std::optional<health::DriveProbe>& probe, DestinationWarning::Role role,
                         const char* label) {
        if (!probe) return;
        // Without an estimate an empty one stands in, and the room check is skipped for its zero
        // bytes. The USB and latency checks don't depend on it.
        const TransferEstimate need = role_estimate(estimate, role, one_drive).value_or(TransferEstimate{});
        const std::uint64_t bytes = need.bytes;
        if (!probe->usb_link.empty() && runs_at_usb2(probe->usb_link.front()))
            warnings.push_back({fmt::format("{} runs at USB 2 speed", label),
                                "A USB 3 device on a 480 Mb/s link: check the cable or port.", role});
        if (probe->file_system && platform::is_fat(*probe->file_system) && need.largest > fat_largest)
            warnings.push_back({fmt::format("{} is {}", label, *probe->file_system),
                                fmt::format("It can't store files over 4 GB; the largest here is {}.",
                                            base::format_bytes(need.largest)),
                                role});
        if (probe->free && bytes > 0 && !plan::has_room(*probe->free, bytes))
            warnings.push_back(
                {fmt::format("Not enough space on {}", label), plan::room_text(bytes, *probe->free), role});
        if (probe->latency && *probe->latency >= slow_share)
            warnings.push_back({fmt::format("{} share is very slow", label),
                                fmt::format("{:.0f} ms per small file: the transfer will crawl.",
                                            double(probe->latency->count()) / 1e6),
                                role});
    };
    // Primary goes first, so its warnings lead the list.
    add(primary, DestinationWarning::Role::Primary, "Primary");
    add(backup, DestinationWarning::Role::Backup, "Backup");
    return warnings;
}

}  // namespace reelwarden::ingest_window
