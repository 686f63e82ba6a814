// The browser of the real program on a virtual display of the test's own: a folder given with --open
// gets its thumbnails and waveform, a click and two keys rate and label the first item, its sidecar
// holds both, and the next start shows them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/command_output.h"
#include "support/media_fixtures.h"
#include "support/program_runner.h"
#include "support/test_support.h"
#include "support/virtual_display.h"

using namespace reelwarden::testing;
namespace fs = std::filesystem;

namespace {

std::string missing_facility() {
    for (const char* program : {"Xvfb", "xdotool", "import", "ffmpeg", "exiftool"})
        if (!have_program(program)) return std::string("needs ") + program;
    return {};
}

std::map<std::string, std::optional<std::string>> fake_home_env(const TempDir& home, const VirtualDisplay& display) {
    return {{"HOME", home.path().string()},
            {"XDG_CONFIG_HOME", std::nullopt},
            {"XDG_DATA_HOME", std::nullopt},
            {"XDG_CACHE_HOME", std::nullopt},
            {"REELWARDEN_CONFIG_DIR", std::nullopt},
            {"REELWARDEN_LOG", std::nullopt},
            {"QT_QPA_PLATFORM", "xcb"},
            {"DISPLAY", display.name()},
            {"WAYLAND_DISPLAY", std::nullopt},
            // No session bus is needed: without this, the bus library would start one on the display, left
            // running after the test.
            {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}};
}

std::string on_display(const VirtualDisplay& display, const std::string& command) {
    return capture_output("DISPLAY=" + display.name() + " " + command + " 2>/dev/null");
}

bool browser_window_shown(const VirtualDisplay& display, const ProgramRun& program) {
    return !on_display(display, "xdotool search --onlyvisible --pid " + std::to_string(program.id()) + " .").empty();
}

std::size_t cache_files(const fs::path& folder, const std::string& extension) {
    std::error_code error;
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == extension) ++count;
    return count;
}

// A part of the screen as RGB rows, through a binary PPM; also kept as a PNG to look at.
struct Screen {
    int width = 0, height = 0;
    std::string pixels;
    // At least a small patch of the colour, not a lone edge pixel.
    bool any(const std::function<bool(int, int, int)>& colour) const {
        int found = 0;
        for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
            found += colour(static_cast<unsigned char>(pixels[i]), static_cast<unsigned char>(pixels[i + 1]),
                            static_cast<unsigned char>(pixels[i + 2]));
        return found >= 20;
    }
};

Screen grab(const VirtualDisplay& display, const std::string& area, const fs::path& ppm, const std::string& png) {
    on_display(display, "import -window root " + quoted(fs::path(png)));
    on_display(display, "convert " + quoted(fs::path(png)) + " -crop " + area + " +repage -depth 8 ppm:" + quoted(ppm));
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    Screen screen;
    int maximum = 0;
    in >> magic >> screen.width >> screen.height >> maximum;
    in.get();
    screen.pixels.assign(std::istreambuf_iterator<char>(in), {});
    return screen;
}

bool yellow(int r, int g, int b) { return r > 200 && g > 170 && b < 80; }

// How long a state may take to come at most, beside busy loops on every core (ExifTool starts in seconds
// there): only a program that never gets there waits this long.
constexpr std::chrono::seconds loaded_machine{120};

}  // namespace

TEST(BrowserRun, OpensAFolderShowsItsPicturesAndWritesRatingAndLabel) {
    if (const std::string missing = missing_facility(); !missing.empty()) GTEST_SKIP() << missing;
    VirtualDisplay display(130, 10);
    if (!display.running()) GTEST_SKIP() << "no free display among :130 to :139";
    TempDir home;
    const fs::path shoot = home / "shoot";
    fs::create_directories(shoot);
    ASSERT_TRUE(ffmpeg("-f lavfi -i color=c=red:s=640x480 -frames:v 1", shoot / "a_red.jpg"));
    ASSERT_TRUE(ffmpeg("-f lavfi -i color=c=green:s=640x480 -frames:v 1", shoot / "b_green.jpg"));
    ASSERT_TRUE(ffmpeg("-f lavfi -i testsrc=d=2:s=320x240:r=25 -pix_fmt yuv420p", shoot / "c_clip.mp4"));
    ASSERT_TRUE(ffmpeg("-f lavfi -i sine=f=440:d=2", shoot / "d_tone.wav"));
    const fs::path thumbs = home / ".cache/Reelwarden/cache/thumbs";
    // The first cell of the grid, at the window's size and place on a display without a window manager.
    const std::string first_cell = "180x260+250+150";
    {
        ProgramRun program({"--open", shoot.string()}, fake_home_env(home, display));
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(program.wait_until([&] { return browser_window_shown(display, program); }, loaded_machine));
        // Three pictures (two photos and the clip's frame) and one waveform.
        ASSERT_TRUE(program.wait_until(
            [&] { return cache_files(thumbs, ".jpg") == 3 && cache_files(thumbs, ".peaks") == 1; }, loaded_machine));
        Screen before;
        EXPECT_TRUE(program.wait_until(
            [&] {
                before = grab(display, first_cell, home / "cell.ppm", "browser_run_opened.png");
                return before.any([](int r, int g, int b) { return r > 200 && g < 60 && b < 60; });
            },
            loaded_machine))
            << "the first cell shows its red picture";
        EXPECT_FALSE(before.any(yellow));

        // The display hands the click and the keys to the program in order: the keys go to the cell clicked.
        on_display(display, "xdotool mousemove 336 221 click 1");
        on_display(display, "xdotool key 3");
        on_display(display, "xdotool key ctrl+2");
        const fs::path sidecar = shoot / "a_red.xmp";
        std::string tags;
        EXPECT_TRUE(program.wait_until(
            [&] {
                tags = capture_output("exiftool -s3 -Rating -Label " + quoted(sidecar) + " 2>/dev/null");
                return tags == "3\nYellow\n";
            },
            loaded_machine))
            << tags;
        EXPECT_EQ(program.stop(), 0);
    }
    ProgramRun program({"--open", shoot.string()}, fake_home_env(home, display));
    ASSERT_TRUE(program.wait_until([&] { return browser_window_shown(display, program); }, loaded_machine));
    Screen again;
    EXPECT_TRUE(program.wait_until(
        [&] {
            again = grab(display, first_cell, home / "cell.ppm", "browser_run_reopened.png");
            return again.any(yellow);
        },
        loaded_machine))
        << "the first cell shows its yellow label";
    EXPECT_EQ(program.stop(), 0);
}
