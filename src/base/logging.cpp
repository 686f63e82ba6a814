/*
 * Gives each target a spdlog logger and sends all of them to one shared sink. get creates loggers
 * on demand and sets their level from the filter; install swaps what is behind the shared sink and
 * recomputes the levels, so loggers handed out earlier follow the new configuration. Both work on
 * the Registry under its mutex. Before install runs, records go to stderr without colour at the
 * "info" filter.
 */
#include "base/logging.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <unistd.h>

#include <fmt/format.h>
#include <spdlog/formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include "base/calendar.h"
#include "base/text.h"

namespace reelwarden::base::logging {
namespace fs = std::filesystem;
using spdlog::level::level_enum;

namespace {

std::string_view level_name(level_enum level) {
    switch (level) {
        case spdlog::level::trace: return "TRACE";
        case spdlog::level::debug: return "DEBUG";
        case spdlog::level::info: return "INFO";
        case spdlog::level::warn: return "WARN";
        // Levels not listed, such as spdlog's critical, share the name ERROR.
        default: return "ERROR";
    }
}

std::string_view level_colour(level_enum level) {
    switch (level) {
        case spdlog::level::trace: return "\x1b[35m";
        case spdlog::level::debug: return "\x1b[34m";
        case spdlog::level::info: return "\x1b[32m";
        case spdlog::level::warn: return "\x1b[33m";
        default: return "\x1b[31m";
    }
}

// Takes the words in any ASCII case. None means the word is no level, which level_for uses to tell
// a bare target name from a bare level.
std::optional<level_enum> parse_level(std::string_view word) {
    static const std::pair<std::string_view, level_enum> names[] = {
        {"trace", spdlog::level::trace}, {"debug", spdlog::level::debug}, {"info", spdlog::level::info},
        {"warn", spdlog::level::warn},   {"error", spdlog::level::err},   {"off", spdlog::level::off}};
    for (const auto& [name, level] : names)
        if (text::equal_ignoring_ascii_case(word, name)) return level;
    return std::nullopt;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A directive's target matches itself and every module below it, never a longer sibling name.
bool target_matches(std::string_view prefix, std::string_view target) {
    if (!target.starts_with(prefix)) return false;
    // For the prefix "net", the targets "net" and "net::http" match and "network" does not.
    return target.size() == prefix.size() || target.substr(prefix.size()).starts_with("::");
}

class RecordFormatter final : public spdlog::formatter {
public:
    explicit RecordFormatter(bool colour) : colour_(colour) {}
    void format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) override {
        const std::string record = format_record(msg.time, msg.level, {msg.logger_name.data(), msg.logger_name.size()},
                                                 {msg.payload.data(), msg.payload.size()}, colour_);
        dest.append(record.data(), record.data() + record.size());
    }
    std::unique_ptr<spdlog::formatter> clone() const override { return std::make_unique<RecordFormatter>(colour_); }

private:
    bool colour_;
};

// The loggers hold `sink` itself, so its contents may be replaced but the pointer must stay the
// same; a new dist sink would leave existing loggers writing to the old one. `mutex` guards the
// filter and the map of loggers.
struct Registry {
    std::mutex mutex;
    std::string filter = "info";
    std::shared_ptr<spdlog::sinks::dist_sink_mt> sink = [] {
        auto dist = std::make_shared<spdlog::sinks::dist_sink_mt>();
        auto err = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        err->set_formatter(std::make_unique<RecordFormatter>(false));
        dist->add_sink(err);
        return dist;
    }();
    // The transparent comparison lets get search with a string_view without building a string.
    std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

LogConfig config_from_environment(std::optional<fs::path> logs_folder) {
    LogConfig config;
    // An empty variable counts as unset and leaves the filter's default in place.
    if (const char* filter = std::getenv("REELWARDEN_LOG"); filter && *filter) config.filter = filter;
    if (const char* style = std::getenv("REELWARDEN_LOG_STYLE")) {
        const std::string_view value(style);
        // Any value other than these two exact words means Auto.
        config.style = value == "always" ? Style::Always : value == "never" ? Style::Never : Style::Auto;
    }
    config.logs_folder = std::move(logs_folder);
    return config;
}

// The longest matching target prefix wins, wherever it stands in the list. With "info,net=debug",
// "net::http" gets debug and "disk" gets info; "net=debug,info" gives the same, because a bare
// level no longer applies once a target has matched.
level_enum level_for(std::string_view filter, std::string_view target) {
    // A filter of target directives alone still lets errors of other targets through.
    level_enum level = spdlog::level::err;
    std::size_t best_prefix = 0;
    bool have_prefix = false;
    while (!filter.empty()) {
        const auto comma = filter.find(',');
        const std::string_view directive = trim(filter.substr(0, comma));
        // Moves past this directive before any `continue`, so the loop always advances.
        filter = comma == std::string_view::npos ? std::string_view() : filter.substr(comma + 1);
        if (directive.empty()) continue;
        const auto equals = directive.find('=');
        if (equals == std::string_view::npos) {
            if (auto parsed = parse_level(directive)) {
                if (!have_prefix) level = *parsed;
            } else if (target_matches(directive, target) && directive.size() >= best_prefix) {
                // A bare target name turns on everything for it.
                level = spdlog::level::trace;
                best_prefix = directive.size();
                have_prefix = true;
            }
            continue;
        }
        const std::string_view prefix = trim(directive.substr(0, equals));
        const auto parsed = parse_level(trim(directive.substr(equals + 1)));
        // A directive with an unknown level is skipped. The >= lets the later of two equally long
        // prefixes win.
        if (parsed && target_matches(prefix, target) && prefix.size() >= best_prefix) {
            level = *parsed;
            best_prefix = prefix.size();
            have_prefix = true;
        }
    }
    return level;
}

std::string format_record(std::chrono::system_clock::time_point time, level_enum level, std::string_view target,
                          std::string_view message, bool colour) {
    const CalendarTime utc = utc_calendar_time(time);
    const std::string stamp = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", utc.year, utc.month, utc.day,
                                          utc.hour, utc.minute, utc.second);
    std::string text;
    text.reserve(message.size() + 48);
    // Padded to five characters before the colour codes are added, as the escape bytes would
    // otherwise count towards the width and break the alignment.
    const std::string padded = fmt::format("{:<5}", level_name(level));
    text += '[';
    text += stamp;
    text += ' ';
    if (colour) text += level_colour(level);
    text += padded;
    if (colour) text += "\x1b[0m";
    text += ' ';
    text += target;
    text += "] ";
    for (char c : message) {
        text += c;
        // Indents continuation lines, so the later lines of a message can be told from the start
        // of a new record.
        if (c == '\n') text += "    ";
    }
    text += '\n';
    return text;
}

// Returns the log file's path only when that file was opened. Without a folder, or when the folder
// or file cannot be made, the records go to stderr and the result is none.
std::optional<fs::path> install(const LogConfig& config) {
    std::optional<fs::path> file;
    std::shared_ptr<spdlog::sinks::sink> output;
    if (config.logs_folder) {
        std::error_code ec;
        fs::create_directories(*config.logs_folder, ec);
        if (!ec && fs::is_directory(*config.logs_folder)) {
            const fs::path current = *config.logs_folder / "reelwarden.log";
            // A log installed before lets go of its file first: Windows renames no file that is still open.
            {
                // The block also ends the lock: the mutex is not recursive, so holding it on to
                // the second lock_guard below would deadlock.
                Registry& reg = registry();
                std::lock_guard lock(reg.mutex);
                reg.sink->set_sinks({});
            }
            fs::rename(current, *config.logs_folder / "reelwarden.1.log", ec);  // no earlier log: nothing to keep
            try {
                // `true` truncates, so the log starts empty even when the rename above did not
                // move the old one away.
                output = std::make_shared<spdlog::sinks::basic_file_sink_mt>(current.native(), true);
                file = current;
            } catch (const spdlog::spdlog_ex&) {
                output = nullptr;
            }
        }
    }
    bool colour = config.style == Style::Always;
    if (!output) {
        output = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        // Auto colours only a stderr that is a terminal. A log file gets colour codes only with
        // Always.
        if (config.style == Style::Auto) colour = isatty(STDERR_FILENO) == 1;
    }
    // Set before the output joins the shared sink, so no record is written in spdlog's default
    // layout.
    output->set_formatter(std::make_unique<RecordFormatter>(colour));

    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    reg.filter = config.filter;
    reg.sink->set_sinks({output});
    // A logger keeps the level it was given when it was created, so a new filter has to be applied
    // to each existing one.
    for (auto& [target, logger] : reg.loggers) logger->set_level(level_for(reg.filter, target));
    return file;
}

// Returns the same logger for the same target on every call. The lookup and the insertion share
// one lock, so two threads asking for a new target cannot create two loggers.
std::shared_ptr<spdlog::logger> get(std::string_view target) {
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    if (auto found = reg.loggers.find(target); found != reg.loggers.end()) return found->second;
    auto logger = std::make_shared<spdlog::logger>(std::string(target), reg.sink);
    logger->set_level(level_for(reg.filter, target));
    logger->flush_on(spdlog::level::trace);  // records reach the file as they are logged
    reg.loggers.emplace(std::string(target), logger);
    return logger;
}

}  // namespace reelwarden::base::logging
