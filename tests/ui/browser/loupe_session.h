#pragma once
// The browser controller as the program builds it, on a virtual X server of the test's own, with its
// real workers, ExifTool and the loupe's playback thread; ALSA's default device writes what it plays
// to a file in a temporary HOME. The folder holds FFmpeg-made media: a 1080p25 clip with timecode
// 01:00:00:00 and stereo PCM sound, then a stereo WAV. One session per test program run: Qt's
// application and ALSA's configuration are made once per process.
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/event_loop.h"
#include "support/media_fixtures.h"
#include "support/test_support.h"
#include "support/virtual_display.h"
#include "thumbs/caches.h"
#include "ui/browser/browser_controller.h"
#include "ui/browser/browser_state.h"
#include "ui/window_globals.h"

namespace reelwarden::ui::browser {

class LoupeSession : public ::testing::Test {
protected:
    static constexpr const char* clip_name = "A001_C001.MOV";
    static constexpr const char* recording_name = "B002.WAV";
    static constexpr double clip_seconds = 6;

    void SetUp() override {
        for (const char* tool : {"Xvfb", "ffmpeg", "exiftool"})
            if (!testing::have_program(tool)) GTEST_SKIP() << tool << " is not installed";
        if (!std::filesystem::exists("/usr/share/alsa/alsa.conf"))
            GTEST_SKIP() << "ALSA's configuration is not installed";
        display = std::make_unique<testing::VirtualDisplay>(140, 10);
        if (!display->running()) GTEST_SKIP() << "no free display among :140 to :149";
        std::ofstream(home / ".asoundrc")
            << "pcm.!default { type file slave.pcm \"null\" file \"" << sound.string() << "\" format \"raw\" }\n";
        home_variable.emplace("HOME", home.path().string());
        platform_variable.emplace("QT_QPA_PLATFORM", "xcb");
        display_variable.emplace("DISPLAY", display->name());
        application = std::make_unique<QGuiApplication>(argc, argv);
        engine = std::make_unique<QQmlEngine>();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));

        ASSERT_TRUE(
            testing::ffmpeg("-f lavfi -i testsrc2=size=1920x1080:rate=25:duration=6 -f lavfi -i "
                            "sine=frequency=440:sample_rate=48000:duration=6 "
                            "-map 0:v -map 1:a -ac 2 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a pcm_s16le "
                            "-timecode 01:00:00:00",
                            folder / clip_name));
        ASSERT_TRUE(testing::ffmpeg("-f lavfi -i sine=frequency=660:sample_rate=48000:duration=4 -ac 2 -c:a pcm_s24le",
                                    folder / recording_name));

        auto pool = exiftool::ExifToolPool::start({"exiftool"});
        ASSERT_TRUE(pool) << "ExifTool does not start";
        auto exiftool = std::make_shared<exiftool::ExifToolCell>();
        exiftool->set(*pool);
        settings->cache.location = settings::StoredPath(dir / "cache");
        auto built = build_browser(BrowserInputs{*engine, nullptr, settings, std::nullopt, std::move(exiftool),
                                                 thumbs::start_caches(settings->cache)});
        ASSERT_TRUE(built) << built.error();
        app = *built;
        browser().report_columns(4);
        app->browser_window().open_folder(folder, false);
        ASSERT_TRUE(
            testing::process_until([&] { return !app->sheets().empty() && !app->sheets().front().loading; }, 30000))
            << "the folder was not listed";
    }

    // PortAudio tries JACK first and may leave its shared-memory registry behind.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path("/dev/shm") / ("jack_db-" + std::to_string(getuid())),
                                    ignored);
    }

    loupe::LoupeWindowState& loupe() { return app->loupe().loupe_window(); }
    BrowserState& browser() { return window_global<BrowserState>(*engine); }

    // What ALSA was given so far, as the float samples the sink writes.
    std::vector<float> played_samples() const {
        const std::string bytes = testing::read_file(sound);
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        return samples;
    }

    testing::TempDir dir;
    testing::TempDir home;
    const std::filesystem::path folder = [this] {
        std::filesystem::create_directories(dir / "shoot");
        return dir / "shoot";
    }();
    const std::filesystem::path sound = home / "sound.raw";
    // Gone in the reverse order: the controller, the application, the variables, the X server.
    std::unique_ptr<testing::VirtualDisplay> display;
    std::optional<testing::EnvGuard> home_variable, platform_variable, display_variable;
    int argc = 1;
    char name[16] = "reelwarden-test";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> application;
    std::shared_ptr<settings::Settings> settings = std::make_shared<settings::Settings>();
    std::unique_ptr<QQmlEngine> engine;  // the main window's, which holds its records as in the program
    std::shared_ptr<BrowserController> app;
};

}  // namespace reelwarden::ui::browser
