#pragma once
// A window manager (openbox) on a test's own X server, ended with the test: windows get the title bar
// and borders a person's desktop gives them.
#include <filesystem>
#include <string>
#include <vector>

#include "support/tied_child.h"

namespace reelwarden::testing {

class WindowManager {
public:
    // Runs on `display` with its configuration under `home`, a folder of the test's own.
    WindowManager(const std::string& display, const std::filesystem::path& home) {
        std::vector<std::string> env = {"DISPLAY=" + display, "HOME=" + home.string(),
                                        "XDG_CONFIG_HOME=" + (home / "config").string(),
                                        "XDG_CACHE_HOME=" + (home / "cache").string(), "PATH=/usr/bin:/bin"};
        pid_ = start_tied({.argv = {"openbox"}, .env = env, .stdout_file = "/dev/null", .stderr_file = "/dev/null"});
    }
    ~WindowManager() { stop_tied(pid_); }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

private:
    pid_t pid_ = -1;
};

}  // namespace reelwarden::testing
