/*
 * Checks the log from the shape of one record to the files on disk. A filter text decides the
 * level for each target, and install sets up the output, keeps the previous run's file under
 * another name and returns the log's path, or nothing when the folder cannot be made. Tests that
 * write records call install first and then fetch loggers by target.
 */
#include "base/logging.h"

#include <gtest/gtest.h>
#include <regex>

#include "support/test_support.h"

using namespace reelwarden;
using namespace reelwarden::base;
using reelwarden::testing::read_file;
using reelwarden::testing::TempDir;
using reelwarden::testing::write_file;
namespace fs = std::filesystem;

TEST(Logging, RecordFormat) {
    const auto time = std::chrono::sys_days{std::chrono::year{2025} / 3 / 14} + std::chrono::hours{9} +
                      std::chrono::minutes{26} + std::chrono::seconds{53};
    // The level is padded to five characters, as in "INFO ", so that targets line up under
    // "ERROR".
    EXPECT_EQ(logging::format_record(time, spdlog::level::info, "reelwarden", "settings: /c/settings.json", false),
              "[2025-03-14T09:26:53Z INFO  reelwarden] settings: /c/settings.json\n");
    // Later lines of a message are indented by four spaces, so only the first line of a record
    // starts at the margin.
    EXPECT_EQ(logging::format_record(time, spdlog::level::warn, "reelwarden::settings", "a\nb\nc", false),
              "[2025-03-14T09:26:53Z WARN  reelwarden::settings] a\n    b\n    c\n");
    EXPECT_EQ(logging::format_record(time, spdlog::level::err, "t", "x", false), "[2025-03-14T09:26:53Z ERROR t] x\n");
    EXPECT_NE(logging::format_record(time, spdlog::level::err, "t", "x", true).find("\x1b["), std::string::npos);
}

TEST(Logging, LevelFilter) {
    using spdlog::level::level_enum;
    struct Case {
        const char* filter;
        const char* target;
        level_enum level;
    };
    // A bare level is the default, and "target=level" covers that target and those below it after
    // "::", which is why "ingestx" keeps warn. An entry for "ingest::run" beats the one for
    // "ingest". A target that no entry covers, with no default given, gets error.
    const Case cases[] = {
        {"info", "reelwarden", spdlog::level::info},
        {"debug", "reelwarden::ingest::run", spdlog::level::debug},
        {"warn,reelwarden::ingest=trace", "reelwarden::ingest::run", spdlog::level::trace},
        {"warn,reelwarden::ingest=trace", "reelwarden::ingestx", spdlog::level::warn},
        {"warn,reelwarden::ingest=trace", "reelwarden", spdlog::level::warn},
        {"reelwarden::ingest=debug,reelwarden::ingest::run=error", "reelwarden::ingest::run", spdlog::level::err},
        {"reelwarden::ingest=debug", "reelwarden::cloud", spdlog::level::err},
        {"off", "reelwarden", spdlog::level::off},
        {"DEBUG", "reelwarden", spdlog::level::debug},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " / " + c.target);
        EXPECT_EQ(logging::level_for(c.filter, c.target), c.level);
    }
}

TEST(Logging, RotatesThePreviousRunAndWritesRecords) {
    TempDir dir;
    const fs::path logs = dir / "data/logs";
    logging::LogConfig config{.filter = "info", .style = logging::Style::Never, .logs_folder = logs};
    ASSERT_EQ(logging::install(config), logs / "reelwarden.log");
    logging::get("reelwarden")->info("first run");
    // The first install finds no earlier log, so there is nothing to rename.
    EXPECT_FALSE(fs::exists(logs / "reelwarden.1.log"));

    // Installing again stands for a new start of the program: the first run's log becomes
    // reelwarden.1.log and an empty one takes its place.
    ASSERT_TRUE(logging::install(config));
    logging::get("reelwarden::settings")->info("second\nrun");
    logging::get("reelwarden::settings")->debug("hidden at info");
    EXPECT_NE(read_file(logs / "reelwarden.1.log").find("first run"), std::string::npos);
    // Read with no flush or shutdown before it, so a record has to be in the file once the logging
    // call returns.
    const std::string current = read_file(logs / "reelwarden.log");
    // regex_match must cover the whole file, so a leftover from the first run or the hidden debug
    // record would fail it.
    EXPECT_TRUE(std::regex_match(
        current, std::regex(R"(\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ INFO  reelwarden::settings\] second\n    run\n)")))
        << current;

    config.filter = "debug";
    config.style = logging::Style::Always;
    ASSERT_TRUE(logging::install(config));
    logging::get("reelwarden::settings")->debug("shown at debug");
    const std::string debug_run = read_file(logs / "reelwarden.log");
    EXPECT_NE(debug_run.find("shown at debug"), std::string::npos);
    // Style::Always puts colour codes into the file too, not only on a terminal.
    EXPECT_NE(debug_run.find("\x1b["), std::string::npos);
}

TEST(Logging, FolderThatCannotBeMadeFallsBackToStandardError) {
    TempDir dir;
    // A plain file where the folder should be makes creating the folder fail; it must still be a
    // file afterwards, and logging must go on working.
    write_file(dir / "data/logs", "a file named logs");
    EXPECT_EQ(logging::install({.logs_folder = dir / "data/logs"}), std::nullopt);
    logging::get("reelwarden")->info("goes to standard error");
    EXPECT_TRUE(fs::is_regular_file(dir / "data/logs"));
}

TEST(Logging, EnvironmentVariables) {
    reelwarden::testing::EnvGuard level("REELWARDEN_LOG", "debug");
    reelwarden::testing::EnvGuard style("REELWARDEN_LOG_STYLE", "always");
    const auto config = logging::config_from_environment(fs::path("/x"));
    EXPECT_EQ(config.filter, "debug");
    EXPECT_EQ(config.style, logging::Style::Always);
    // The variables change between calls, so the configuration has to read them anew each time;
    // without REELWARDEN_LOG the filter is "info".
    reelwarden::testing::EnvGuard unset("REELWARDEN_LOG", std::nullopt);
    reelwarden::testing::EnvGuard never("REELWARDEN_LOG_STYLE", "never");
    EXPECT_EQ(logging::config_from_environment(std::nullopt).filter, "info");
    EXPECT_EQ(logging::config_from_environment(std::nullopt).style, logging::Style::Never);
}
