#pragma once
// A virtual X server of the test's own on the first free display number of a range, stopped when the
// test ends (also when it fails).
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/tied_child.h"

namespace reelwarden::testing {

class VirtualDisplay {
public:
    // `screen` is Xvfb's "WIDTHxHEIGHTxDEPTH".
    VirtualDisplay(int first, int count, const std::string& screen = "1920x1200x24") {
        for (int n = first; n < first + count && name_.empty(); ++n) {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            const std::string display = ":" + std::to_string(n);
            pid_ = start_tied({.argv = {"Xvfb", display, "-nolisten", "tcp", "-noreset", "-screen", "0", screen},
                               .stdout_file = "/dev/null",
                               .stderr_file = "/dev/null"});
            const auto socket = "/tmp/.X11-unix/X" + std::to_string(n);
            const auto lock = "/tmp/.X" + std::to_string(n) + "-lock";
            for (int i = 0; i < 100 && !std::filesystem::exists(socket) && alive(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Another test may have taken the same number at the same moment: the lock names the winner.
            if (std::filesystem::exists(socket) && alive() && lock_owner(lock) == pid_)
                name_ = display;
            else
                stop();
        }
    }
    ~VirtualDisplay() { stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool running() const { return !name_.empty(); }
    const std::string& name() const { return name_; }

private:
    static pid_t lock_owner(const std::string& lock) {
        pid_t owner = -1;
        std::ifstream(lock) >> owner;
        return owner;
    }
    bool alive() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    void stop() { stop_tied(pid_); }
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace reelwarden::testing
