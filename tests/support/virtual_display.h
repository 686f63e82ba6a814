#pragma once
// A virtual X server of the test's own on the first free display number of a range, stopped when the
// test ends (also when it fails).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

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
            if (!claim(n)) continue;
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
                release();
                continue;
            }
            const std::string display = ":" + std::to_string(n);
            pid_ = start_tied({.argv = {"Xvfb", display, "-nolisten", "tcp", "-noreset", "-screen", "0", screen},
                               .stdout_file = "/dev/null",
                               .stderr_file = "/dev/null"});
            const auto socket = "/tmp/.X11-unix/X" + std::to_string(n);
            const auto lock = "/tmp/.X" + std::to_string(n) + "-lock";
            for (int i = 0; i < 100 && !std::filesystem::exists(socket) && alive(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // A server that is not a test's may have taken the same number meanwhile: the lock names the winner.
            if (std::filesystem::exists(socket) && alive() && lock_owner(lock) == pid_) {
                name_ = display;
            } else {
                stop();
                release();
            }
        }
    }
    ~VirtualDisplay() {
        stop();
        release();
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool running() const { return !name_.empty(); }
    const std::string& name() const { return name_; }

private:
    // Tests that start at the same time take a display number each: each holds a lock of its own on the number
    // it tries (the one the Python tests' displays take too), since two X servers starting on one number take
    // each other's socket away, and the display that wins is left without one.
    bool claim(int n) {
        const auto file = std::filesystem::temp_directory_path() /
                          ("reelwarden-atspi-display-" + std::to_string(n) + ".lock");
        claim_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (claim_ >= 0 && flock(claim_, LOCK_EX | LOCK_NB) == 0) return true;
        release();
        return false;
    }
    void release() {
        if (claim_ >= 0) ::close(claim_);
        claim_ = -1;
    }
    static pid_t lock_owner(const std::string& lock) {
        pid_t owner = -1;
        std::ifstream(lock) >> owner;
        return owner;
    }
    bool alive() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    void stop() { stop_tied(pid_); }
    pid_t pid_ = -1;
    int claim_ = -1;
    std::string name_;
};

}  // namespace reelwarden::testing
