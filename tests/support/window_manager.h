#pragma once
// A window manager (openbox) on a test's own X server, ended with the test: windows get the title bar
// and borders a person's desktop gives them.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/tied_child.h"

namespace reelwarden::testing {

class WindowManager {
public:
    // Runs on `display` with its configuration under `home`, a folder of the test's own, and returns once it
    // frames the windows shown there (see ready()).
    WindowManager(const std::string& display, const std::filesystem::path& home) {
        std::vector<std::string> env = {"DISPLAY=" + display, "HOME=" + home.string(),
                                        "XDG_CONFIG_HOME=" + (home / "config").string(),
                                        "XDG_CACHE_HOME=" + (home / "cache").string(), "PATH=/usr/bin:/bin"};
        pid_ = start_tied({.argv = {"openbox"}, .env = env, .stdout_file = "/dev/null", .stderr_file = "/dev/null"});
        ready_ = pid_ > 0 && frames_a_window(display);
    }
    ~WindowManager() { stop_tied(pid_); }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Whether it framed a window of its own within 30 seconds. A window asked to show while the manager was
    // still starting may never show: the manager drops what it was asked before it was ready.
    bool ready() const { return ready_; }

private:
    // Maps a small window until the manager takes it into a frame, asking again every half second.
    static bool frames_a_window(const std::string& display) {
        xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
        bool framed = false;
        if (!xcb_connection_has_error(connection)) {
            const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
            const xcb_window_t probe = xcb_generate_id(connection);
            const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 16, 16, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!framed && std::chrono::steady_clock::now() < until) {
                xcb_unmap_window(connection, probe);
                xcb_map_window(connection, probe);
                xcb_flush(connection);
                const auto ask_again = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
                while (!framed && std::chrono::steady_clock::now() < ask_again) {
                    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                        if ((event->response_type & 0x7f) == XCB_REPARENT_NOTIFY) framed = true;
                        std::free(event);
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            xcb_destroy_window(connection, probe);
            xcb_flush(connection);
        }
        xcb_disconnect(connection);
        return framed;
    }

    pid_t pid_ = -1;
    bool ready_ = false;
};

}  // namespace reelwarden::testing
