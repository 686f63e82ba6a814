// The program's own start and exit: settings loaded at start, saved when the event loop ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "settings/settings.h"
#include "support/program_runner.h"
#include "support/test_support.h"

using namespace reelwarden::testing;
using reelwarden::settings::Settings;
namespace fs = std::filesystem;

namespace {

struct ConfiguredRun {
    TempDir home;
    fs::path config = home / "override";
    fs::path settings_file = config / "settings.json";
    fs::path log = home / ".local/share/Reelwarden/data/logs/reelwarden.log";

    std::map<std::string, std::optional<std::string>> env() const {
        return {{"HOME", home.path().string()},
                {"XDG_CONFIG_HOME", std::nullopt},
                {"XDG_DATA_HOME", std::nullopt},
                {"XDG_CACHE_HOME", std::nullopt},
                {"REELWARDEN_CONFIG_DIR", config.string()},
                {"REELWARDEN_LOG", std::nullopt},
                {"QT_QPA_PLATFORM", "offscreen"}};
    }

    // Starts the program, waits until it has loaded its settings, lets `after` pass and asks it to stop as
    // a session end would.
    int run_once(std::chrono::milliseconds after = {}) {
        ProgramRun program({}, env());
        EXPECT_TRUE(program.started());
        EXPECT_TRUE(program.wait_until([&] { return read_file(log).find("settings: ") != std::string::npos; }))
            << read_file(log);
        std::this_thread::sleep_for(after);
        return program.stop();
    }
};

}  // namespace

TEST(ProgramSettings, CorruptFileIsBackedUpAndDefaultsAreSavedAtExit) {
    ConfiguredRun run;
    const std::string corrupt = "{\"ingest\": {\"project\": \"Day 3\"}, \"cache\": }";
    write_file(run.settings_file, corrupt);
    EXPECT_EQ(run.run_once(), 0);
    EXPECT_EQ(read_file(run.config / "settings.json.bak"), corrupt);
    EXPECT_EQ(read_file(run.settings_file), Settings{}.to_json().value());
    EXPECT_NE(read_file(run.log).find("WARN  reelwarden::settings] corrupt settings " + run.settings_file.string()),
              std::string::npos)
        << read_file(run.log);
}

TEST(ProgramSettings, StoredSettingsAreKeptAndRewrittenInTheCurrentForm) {
    ConfiguredRun run;
    write_file(run.settings_file, "{\"unknown\": 1, \"ingest\": {\"project\": \"Day 3\", \"verify\": false}}");
    EXPECT_EQ(run.run_once(), 0);
    Settings expected;
    expected.ingest.project = "Day 3";
    expected.ingest.verification = reelwarden::settings::Verification::Transfer;
    EXPECT_EQ(read_file(run.settings_file), expected.to_json().value());
}

TEST(ProgramSettings, UnreadableFileIsLeftAloneAtExit) {
    ConfiguredRun run;
    write_file(run.settings_file / "inside", "the user's");
    EXPECT_EQ(run.run_once(), 0);
    EXPECT_EQ(read_file(run.settings_file / "inside"), "the user's");
    const std::string log = read_file(run.log);
    EXPECT_NE(log.find("ERROR reelwarden] cannot save settings to " + run.settings_file.string() + ": "),
              std::string::npos)
        << log;
}

// A stop request at any moment of start-up ends the run normally: the workers start-up sets off may still
// be handing on their results while the program ends, and none of them may reach what has gone.
TEST(ProgramSettings, AStopRequestDuringStartUpEndsTheRunNormally) {
    for (const int after : {0, 10, 30, 60, 120, 250}) {
        SCOPED_TRACE(after);
        ConfiguredRun run;
        EXPECT_EQ(run.run_once(std::chrono::milliseconds(after)), 0) << read_file(run.log);
    }
}

// A FIFO where settings.json or uploads.json should be would hold start-up for ever, beyond the reach of a
// stop request: neither is read, the program starts on defaults and ends when asked, and the FIFO stays.
TEST(ProgramSettings, AFifoInPlaceOfTheSettingsOrTheQueueIsNotWaitedFor) {
    for (const std::string name : {"settings.json", "uploads.json"}) {
        SCOPED_TRACE(name);
        ConfiguredRun run;
        fs::create_directories(run.config);
        ASSERT_EQ(mkfifo((run.config / name).c_str(), 0600), 0);
        ProgramRun program({}, run.env());
        ASSERT_TRUE(program.started());
        // Start-up has gone past the file.
        const std::string started = name == "settings.json"
                                        ? "cannot read " + (run.config / name).string() + ": it is not a regular file"
                                        : "cannot read the upload queue " + (run.config / name).string() +
                                              ": it is not a regular file";
        ASSERT_TRUE(program.wait_until([&] { return read_file(run.log).find(started) != std::string::npos; }))
            << read_file(run.log);
        EXPECT_EQ(program.stop(), 0);
        if (name == "settings.json") {
            EXPECT_TRUE(fs::is_fifo(run.config / name));
        }
    }
}
