/*
 * Checks the about window's version line and the build step that produces its data. The formatting
 * is tested with given parts, the values of the running build only by their shape, and the build
 * step by running the real CMake script twice in a temporary folder.
 */
#include "about_window/build_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/test_support.h"
#include "version.h"

namespace reelwarden::about_window {
namespace {

TEST(BuildLine, JoinsThePartsThatArePresent) {
    struct Case {
        std::string_view commit, date, expected;
    };
    // The four cases are all combinations of a present and an absent commit and date; a separator
    // may stand only between two present parts.
    for (const Case& c : {
             Case{"3f9c2ab", "26-12-2026", "v1.4.0 \u00B7 3f9c2ab \u00B7 26-12-2026"},
             Case{"", "26-12-2026", "v1.4.0 \u00B7 26-12-2026"},
             Case{"3f9c2ab", "", "v1.4.0 \u00B7 3f9c2ab"},
             Case{"", "", "v1.4.0"},
         }) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(build_line("1.4.0", c.commit, c.date), c.expected);
    }
}

TEST(BuildLine, ThisBuildStartsWithItsVersion) {
    EXPECT_TRUE(build_line().starts_with(std::string("v") + reelwarden::version)) << build_line();
    EXPECT_EQ(build_year().size(), 4u);
}

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The build step itself: outside a checkout no commit, the date of SOURCE_DATE_EPOCH as dd-mm-yyyy, and
// an unchanged header is left alone so that nothing compiles again.
TEST(BuildInfoStep, WritesTheDateOfSourceDateEpochAndRewritesOnlyOnChange) {
    const testing::TempDir dir;
    const auto header = dir.path() / "build_info.h";
    // 1765324800 seconds are exactly 20432 days after 1970-01-01, hence midnight UTC. The variable
    // in front of the command and the single quotes need a POSIX shell. The temporary folder
    // serves as the source directory, so no commit can be found.
    const std::string command = std::string("SOURCE_DATE_EPOCH=1765324800 '") + REELWARDEN_CMAKE + "' -DSOURCE_DIR='" +
                                dir.path().string() + "' -DOUTPUT='" + header.string() + "' -P '" +
                                REELWARDEN_SOURCE_DIR + "/cmake/build_info.cmake'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string text = read(header);
    EXPECT_NE(text.find("commit = \"\""), std::string::npos) << text;
    EXPECT_NE(text.find("date = \"10-12-2025\""), std::string::npos) << text;  // 2025-12-10 00:00 UTC
    EXPECT_NE(text.find("year = \"2025\""), std::string::npos) << text;

    const auto before = std::filesystem::last_write_time(header);
    // Sets the two runs apart in time; without the pause a rewritten header could carry the same
    // timestamp and pass as untouched.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(std::filesystem::last_write_time(header), before);
}

}  // namespace
}  // namespace reelwarden::about_window
