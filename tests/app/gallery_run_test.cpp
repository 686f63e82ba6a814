// The widget gallery, started as a developer starts it, on a virtual display of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "support/command_output.h"
#include "support/program_runner.h"
#include "support/test_support.h"
#include "support/virtual_display.h"

using namespace reelwarden::testing;
namespace fs = std::filesystem;

namespace {

const char* const python = "/usr/bin/python3";  // Debian's, where python3-xlib is installed

std::string missing_facility() {
    if (!have_program("Xvfb")) return "needs Xvfb";
    if (!have_program("xdotool")) return "needs xdotool";
    if (std::system((std::string(python) + " -c 'import Xlib' 2>/dev/null").c_str()) != 0)
        return "needs python3-xlib for Debian's python3";
    return {};
}

struct FakeHome {
    TempDir home;
    fs::path config_dir = home / "config";  // no settings.json in it
    std::map<std::string, std::optional<std::string>> env(const VirtualDisplay& display) const {
        return {{"HOME", home.path().string()},
                {"XDG_CONFIG_HOME", std::nullopt},
                {"XDG_DATA_HOME", std::nullopt},
                {"XDG_CACHE_HOME", std::nullopt},
                {"REELWARDEN_CONFIG_DIR", config_dir.string()},
                {"REELWARDEN_LOG", std::nullopt},
                {"QT_QPA_PLATFORM", "xcb"},
                {"DISPLAY", display.name()},
                {"WAYLAND_DISPLAY", std::nullopt},
                // No session bus is needed: without this, the bus library would start one on the display, left
                // running after the test.
                {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}};
    }
};

std::string on_display(const VirtualDisplay& display, const std::string& command) {
    return capture_output("DISPLAY=" + display.name() + " " + command + " 2>/dev/null");
}

// The ids of the windows the program itself (by its own pid) shows.
std::vector<std::string> visible_windows(const VirtualDisplay& display, const ProgramRun& program) {
    std::istringstream ids(
        on_display(display, "xdotool search --onlyvisible --pid " + std::to_string(program.id()) + " ."));
    std::vector<std::string> found;
    for (std::string id; ids >> id;) found.push_back(id);
    return found;
}

std::string window_title(const VirtualDisplay& display, const std::string& id) {
    std::string title = on_display(display, "xdotool getwindowname " + id);
    if (!title.empty() && title.back() == '\n') title.pop_back();
    return title;
}

}  // namespace

// Whatever else the command line holds, --gallery opens the gallery alone; closing it ends the run
// with success and saves nothing.
TEST(GalleryRun, OpensOnlyTheGalleryAndEndsWhenItIsClosed) {
    if (const std::string missing = missing_facility(); !missing.empty()) GTEST_SKIP() << missing;
    VirtualDisplay display(240, 10);
    if (!display.running()) GTEST_SKIP() << "no free display among :240 to :249";
    FakeHome setup;
    fs::create_directories(setup.config_dir);
    const std::vector<std::vector<std::string>> command_lines = {
        {"--ingest", "--gallery"},
        {"--gallery", "--open", setup.home.path().string()},
    };
    for (const auto& args : command_lines) {
        SCOPED_TRACE(args.front() + " " + args[1]);
        ProgramRun program(args, setup.env(display));
        ASSERT_TRUE(program.started());
        std::vector<std::string> windows;
        ASSERT_TRUE(program.wait_until([&] { return !(windows = visible_windows(display, program)).empty(); }));
        // Any second window would have been made in the same start-up step.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        windows = visible_windows(display, program);
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(window_title(display, windows.front()), "Reelwarden — widget gallery");

        const std::string closed = on_display(display, std::string(python) +
                                                           " " REELWARDEN_SOURCE_DIR "/tests/support/close_window.py " +
                                                           windows.front() + " && echo sent");
        EXPECT_EQ(closed, "sent\n");
        EXPECT_EQ(program.wait_for(std::chrono::seconds(10)), std::optional(0));
        EXPECT_FALSE(fs::exists(setup.config_dir / "settings.json"));
    }
}

// The option is exact: another spelling starts the program as usual, which shows its main window and
// saves its settings when asked to stop.
TEST(GalleryRun, OtherSpellingsStartTheNormalProgram) {
    if (const std::string missing = missing_facility(); !missing.empty()) GTEST_SKIP() << missing;
    VirtualDisplay display(240, 10);
    if (!display.running()) GTEST_SKIP() << "no free display among :240 to :249";
    for (const std::string spelling : {"--Gallery", "--gallery=1"}) {
        SCOPED_TRACE(spelling);
        FakeHome setup;
        fs::create_directories(setup.config_dir);
        ProgramRun program({spelling}, setup.env(display));
        ASSERT_TRUE(program.started());
        std::vector<std::string> titles;
        ASSERT_TRUE(program.wait_until([&] {
            titles.clear();
            for (const std::string& id : visible_windows(display, program)) titles.push_back(window_title(display, id));
            return !titles.empty();
        }));
        EXPECT_EQ(titles, std::vector<std::string>{"Reelwarden"});
        EXPECT_EQ(program.stop(), 0);
        EXPECT_TRUE(fs::exists(setup.config_dir / "settings.json"));
    }
}
