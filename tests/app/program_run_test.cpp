// The whole program, started as a user would start it, with a fake home folder.
#include <gtest/gtest.h>
#include <regex>

#include "support/program_runner.h"
#include "support/test_support.h"

using namespace reelwarden::testing;
namespace fs = std::filesystem;

namespace {

std::map<std::string, std::optional<std::string>> fake_home_env(const TempDir& home) {
    return {{"HOME", home.path().string()},      {"XDG_CONFIG_HOME", std::nullopt},
            {"XDG_DATA_HOME", std::nullopt},     {"XDG_CACHE_HOME", std::nullopt},
            {"REELWARDEN_CONFIG_DIR", std::nullopt}, {"REELWARDEN_LOG", std::nullopt},
            {"QT_QPA_PLATFORM", "offscreen"}};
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
        first_line, std::regex(R"(\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ INFO  reelwarden\] settings: .*/\.config/Reelwarden/config/settings\.json\n)")))
        << first_line;
}

TEST(ProgramRun, MigratesTheEarlierFoldersAndLogsIt) {
    TempDir home;
    fs::create_directories(home / ".local/share/Tallyport/data/logs");
    const fs::path log = home / ".local/share/Reelwarden/data/logs/reelwarden.log";
    ProgramRun program({}, fake_home_env(home));
    ASSERT_TRUE(program.wait_until([&] { return read_file(log).find("settings: ") != std::string::npos; }));
    EXPECT_EQ(program.stop(), 0);
    EXPECT_NE(read_file(log).find("INFO  reelwarden] renamed app: moved " + (home / ".local/share/Tallyport/data").string()),
              std::string::npos)
        << read_file(log);
    EXPECT_FALSE(fs::exists(home / ".local/share/Tallyport"));
}
