// The whole program, started as a user would start it, with a fake home folder.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>

#include "support/command_output.h"
#include "support/orphan_catcher.h"
#include "support/program_runner.h"
#include "support/test_support.h"

using namespace reelwarden::testing;
namespace fs = std::filesystem;

namespace {

std::map<std::string, std::optional<std::string>> fake_home_env(const TempDir& home) {
    return {{"HOME", home.path().string()},   {"XDG_CONFIG_HOME", std::nullopt},       {"XDG_DATA_HOME", std::nullopt},
            {"XDG_CACHE_HOME", std::nullopt}, {"REELWARDEN_CONFIG_DIR", std::nullopt}, {"REELWARDEN_LOG", std::nullopt},
            {"QT_QPA_PLATFORM", "offscreen"}};
}

// The ExifTool the search path finds, by its full path; empty when there is none.
fs::path real_exiftool() {
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const fs::path candidate = fs::path(path.substr(start, end - start)) / "exiftool";
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

bool has_exiftool_workers(const ProgramRun& program) {
    return OrphanCatcher::children_of(program.id(), "stay_open").size() == 3;
}

}  // namespace

TEST(ProgramRun, WritesItsLogAndEndsCleanlyWhenAskedToStop) {
    TempDir home;
    const fs::path log = home / ".local/share/Reelwarden/data/logs/reelwarden.log";
    ProgramRun program({}, fake_home_env(home));
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.wait_until([&] { return read_file(log).find("settings: ") != std::string::npos; }))
        << read_file(log);
    EXPECT_EQ(program.stop(), 0);
    const std::string first_line = read_file(log).substr(0, read_file(log).find('\n') + 1);
    EXPECT_TRUE(std::regex_match(
        first_line,
        std::regex(
            R"(\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ INFO  reelwarden\] settings: .*/\.config/Reelwarden/config/settings\.json\n)")))
        << first_line;
}

TEST(ProgramRun, MigratesTheEarlierFoldersAndLogsIt) {
    TempDir home;
    fs::create_directories(home / ".local/share/Tallyport/data/logs");
    const fs::path log = home / ".local/share/Reelwarden/data/logs/reelwarden.log";
    ProgramRun program({}, fake_home_env(home));
    ASSERT_TRUE(program.wait_until([&] { return read_file(log).find("settings: ") != std::string::npos; }));
    EXPECT_EQ(program.stop(), 0);
    EXPECT_NE(
        read_file(log).find("INFO  reelwarden] renamed app: moved " + (home / ".local/share/Tallyport/data").string()),
        std::string::npos)
        << read_file(log);
    EXPECT_FALSE(fs::exists(home / ".local/share/Tallyport"));
}

// Stopped while its ExifTool pool is still starting (here an ExifTool that takes a second to come up),
// the program still ends every worker it started.
TEST(ProgramRun, StoppedWhileExifToolStartsLeavesNoWorkerBehind) {
    const fs::path exiftool = real_exiftool();
    if (exiftool.empty()) GTEST_SKIP() << "exiftool is not installed";
    const OrphanCatcher orphans;
    TempDir home;
    write_file(home / "bin/exiftool", "#!/bin/sh\nsleep 1\nexec '" + exiftool.string() + "' \"$@\"\n");
    fs::permissions(home / "bin/exiftool", fs::perms::owner_all);
    auto env = fake_home_env(home);
    env["PATH"] = (home / "bin").string() + ":" + std::getenv("PATH");
    ProgramRun program({}, env);
    ASSERT_TRUE(program.wait_until([&] { return has_exiftool_workers(program); }));
    EXPECT_EQ(program.stop(), 0);
    EXPECT_EQ(orphans.survivors("stay_open", std::chrono::seconds(5)), std::vector<long>{});
}

// Killed outright, the program cannot stop its workers itself: the system ends them with it.
TEST(ProgramRun, KilledProgramTakesItsExifToolWorkersAlong) {
    if (real_exiftool().empty()) GTEST_SKIP() << "exiftool is not installed";
    const OrphanCatcher orphans;
    TempDir home;
    ProgramRun program({}, fake_home_env(home));
    ASSERT_TRUE(program.wait_until([&] { return has_exiftool_workers(program); }));
    program.kill_now();
    EXPECT_EQ(orphans.survivors("stay_open", std::chrono::seconds(5)), std::vector<long>{});
}

// Without a usable display the program says why and ends with 1, instead of aborting in the toolkit, and
// leaves the settings file as it was.
TEST(ProgramRun, WithoutADisplayReportsTheErrorAndTouchesNoSettings) {
    struct Case {
        std::string platform;
        std::string reason;
    };
    // Display :127 belongs to this test's range and has no server.
    const Case cases[] = {{"QT_QPA_PLATFORM=xcb DISPLAY=:127", "could not connect to display :127"},
                          {"QT_QPA_PLATFORM=no-such-platform", "no-such-platform"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        TempDir home;
        write_file(home / "config/settings.json", "{\"general\": {}}");
        const auto before = fs::last_write_time(home / "config/settings.json");
        const std::string out = capture_output("cd '" + home.path().string() + "' && env -u WAYLAND_DISPLAY HOME='" +
                                               home.path().string() + "' REELWARDEN_CONFIG_DIR='" +
                                               (home / "config").string() + "' " + c.platform + " " REELWARDEN_PROGRAM +
                                               " 2>&1 >/dev/null; echo \"rc=$?\"");
        EXPECT_TRUE(out.ends_with("rc=1\n")) << out;
        EXPECT_NE(out.find("Error: \""), std::string::npos) << out;
        EXPECT_NE(out.find(c.reason), std::string::npos) << out;
        EXPECT_EQ(read_file(home / "config/settings.json"), "{\"general\": {}}");
        EXPECT_EQ(fs::last_write_time(home / "config/settings.json"), before);
        EXPECT_FALSE(fs::exists(home / "config/settings.json.tmp"));
    }
}

// "--open" with a folder named relative to where the program was started: the session keeps its absolute
// path, so a later start from anywhere restores that folder; a folder that does not exist is said and
// kept out of the session.
TEST(ProgramRun, AFolderToOpenIsStoredByItsAbsolutePathAndOnlyWhenItExists) {
    struct Case {
        std::string argument;
        std::vector<std::string> session;
        std::string logged;
    };
    TempDir home;
    fs::create_directories(home / "Work/Shoot/Day 1");
    const Case cases[] = {
        {"./Shoot/Day 1/", {(home / "Work/Shoot/Day 1").string()}, "settings: "},
        {"Missing", {}, "WARN  reelwarden::app] not opened (folder not found): " + (home / "Work/Missing").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        const fs::path config = home / "config";
        fs::remove_all(config);
        // The last run's session, which the folder of "--open" replaces.
        write_file(config / "settings.json",
                   nlohmann::json{{"session", {{"folders", {(home / "Work").string()}}}}}.dump());
        auto env = fake_home_env(home);
        env["REELWARDEN_CONFIG_DIR"] = config.string();
        const fs::path log = home / ".local/share/Reelwarden/data/logs/reelwarden.log";
        fs::remove(log);
        ProgramRun program({"--open", c.argument}, env, home / "Work");
        ASSERT_TRUE(program.started());
        // Start-up's last step stores what it opened.
        ASSERT_TRUE(program.wait_until([&] {
            const auto stored = nlohmann::json::parse(read_file(config / "settings.json"), nullptr, false);
            return stored.is_object() &&
                   stored["session"]["folders"] != nlohmann::json::array({(home / "Work").string()}) &&
                   read_file(log).find(c.logged) != std::string::npos;
        })) << read_file(config / "settings.json")
            << read_file(log);
        EXPECT_EQ(program.stop(), 0);
        const auto stored = nlohmann::json::parse(read_file(config / "settings.json"));
        EXPECT_EQ(stored["session"]["folders"], nlohmann::json(c.session)) << stored["session"].dump();
    }
}
