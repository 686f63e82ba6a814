// A desktop without a session bus: notifications only log why, and the file manager falls back to
// the desktop's default program for folders (xdg-open), which needs a real window system to be asked.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <memory>

#include "desktop/file_manager.h"
#include "desktop/notifications.h"
#include "support/event_loop.h"
#include "support/log_capture.h"
#include "support/test_support.h"
#include "support/virtual_display.h"

namespace reelwarden::desktop {
namespace {

class WithoutDesktopServices : public ::testing::Test {
protected:
    void SetUp() override {
        // A bus address that leads nowhere; an unset one with a display would make libdbus start a bus.
        bus_ = std::make_unique<testing::EnvGuard>("DBUS_SESSION_BUS_ADDRESS",
                                                   "unix:path=" + (dir / "no-bus").string());
    }
    void TearDown() override { application_.reset(); }

    // The program's Qt on a virtual X server, where opening a URL asks the desktop's programs.
    bool start_on_x() {
        if (!testing::have_program("Xvfb")) return false;
        display_ = std::make_unique<testing::VirtualDisplay>(140, 10);
        if (!display_->running()) return false;
        platform_ = std::make_unique<testing::EnvGuard>("QT_QPA_PLATFORM", "xcb");
        where_ = std::make_unique<testing::EnvGuard>("DISPLAY", display_->name());
        application_ = std::make_unique<QGuiApplication>(argc_, argv_);
        return QGuiApplication::platformName() == QStringLiteral("xcb");
    }

    testing::TempDir dir;

private:
    int argc_ = 1;
    char name_[16] = "reelwarden-test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<testing::EnvGuard> bus_;
    std::unique_ptr<testing::VirtualDisplay> display_;
    std::unique_ptr<testing::EnvGuard> platform_, where_;
    std::unique_ptr<QGuiApplication> application_;  // last, so it goes before the display
};

TEST_F(WithoutDesktopServices, NotificationLogsWhyItCannotBeShown) {
    testing::EnvGuard offscreen("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "reelwarden-test";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    testing::LogCapture log("reelwarden::notify");
    desktop::show_notification("Transfer complete", "412 files copied and verified.", true);
    testing::process_until([&] { return !log.lines().empty(); }, 2000);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("warning: cannot show a notification: ")) << lines[0];
    EXPECT_GT(lines[0].size(), std::string("warning: cannot show a notification: ").size()) << "the bus's reason";
}

TEST_F(WithoutDesktopServices, FileManagerFallsBackToTheDefaultProgram) {
    // Written whole, then renamed, so the test never reads it half-written.
    const std::string opened = (dir / "opened").string();
    testing::write_file(dir / "bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened + ".tmp' && mv '" + opened +
                                                  ".tmp' '" + opened + "'\n");
    std::filesystem::permissions(dir / "bin/xdg-open", std::filesystem::perms::owner_all);
    if (!start_on_x()) GTEST_SKIP() << "needs Xvfb and a free display among :140 to :149";
    testing::EnvGuard path("PATH", (dir / "bin").string() + ":/usr/bin:/bin");
    const auto revealed = desktop::reveal_in_file_manager("/media/A001/CLIP 1.MOV");
    ASSERT_TRUE(revealed) << revealed.error();
    EXPECT_TRUE(testing::process_until([&] { return std::filesystem::exists(dir / "opened"); }));
    EXPECT_EQ(testing::read_file(dir / "opened"), "file:///media/A001");
}

TEST_F(WithoutDesktopServices, WithoutADefaultProgramTheFailureSaysWhy) {
    if (!start_on_x()) GTEST_SKIP() << "needs Xvfb and a free display among :140 to :149";
    std::filesystem::create_directories(dir / "empty");
    testing::EnvGuard path("PATH", (dir / "empty").string());
    const auto opened = desktop::open_in_file_manager("/media/A001");
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.error().starts_with("cannot open /media/A001: ")) << opened.error();
}

}  // namespace
}  // namespace reelwarden::desktop
