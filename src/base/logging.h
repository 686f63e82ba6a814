#pragma once
// The program's one logger: its set-up from the environment, the log file, and a logger per target.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <spdlog/logger.h>

namespace reelwarden::base::logging {

enum class Style { Auto, Always, Never };

struct LogConfig {
    std::string filter = "info";  // "debug", or "warn,reelwarden::ingest=debug"
    Style style = Style::Auto;
    std::optional<std::filesystem::path> logs_folder;  // none: records go to standard error
    bool operator==(const LogConfig&) const = default;
};

// REELWARDEN_LOG (filter) and REELWARDEN_LOG_STYLE ("always" / "never").
LogConfig config_from_environment(std::optional<std::filesystem::path> logs_folder);

// Moves the previous run's reelwarden.log to reelwarden.1.log and opens a new one; returns the file
// the records now go to, or none when the folder or file cannot be made.
std::optional<std::filesystem::path> install(const LogConfig& config);

// The logger of one target ("reelwarden", "reelwarden::settings"); usable before install.
std::shared_ptr<spdlog::logger> get(std::string_view target);

// The level of a target under a filter: the most specific matching directive wins.
spdlog::level::level_enum level_for(std::string_view filter, std::string_view target);

// One record as the log file holds it, with its line feed.
std::string format_record(std::chrono::system_clock::time_point time, spdlog::level::level_enum level,
                          std::string_view target, std::string_view message, bool colour);

}  // namespace reelwarden::base::logging
