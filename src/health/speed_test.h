#pragma once
// Write and read speed of a destination, measured with a test file that is always removed afterwards.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace reelwarden::health {

struct SpeedTestResult {
    enum class Kind { Done, Failed, Stopped };
    Kind kind = Kind::Done;
    double write_bps = 0;  // Done: bytes per second
    double read_bps = 0;   // Done: bytes per second, read from the device and not from memory
    std::string error{};   // Failed: the system's message
    bool operator==(const SpeedTestResult&) const = default;
};

// Called on the test's thread at most once per whole percentage: the write phase runs to 0.5, the read to 1.
using SpeedTestProgress = std::function<void(float fraction, std::int32_t percent)>;

// Writes at least 4 MiB (`size` when larger) into the nearest existing folder of `path`, flushes it, reads it
// back past the page cache and deletes it. `cancel` is checked before every 4 MiB block.
SpeedTestResult speed_test_job(const std::filesystem::path& path, std::uint64_t size,
                               std::shared_ptr<const std::atomic<bool>> cancel, const SpeedTestProgress& progress);

// The whole percentage of `fraction` when it differs from `last_percent` (which then takes it); none otherwise.
std::optional<std::int32_t> changed_percent(std::int32_t& last_percent, float fraction);

// How much a speed test should write given the free space: half of it below 512 MiB, else 256 MiB, and 256 MiB
// when it is unknown; none when less than 32 MiB is free.
std::optional<std::uint64_t> speed_test_size_for(std::optional<std::uint64_t> free_bytes);

}  // namespace reelwarden::health
