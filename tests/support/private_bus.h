#pragma once
// A D-Bus session bus of the test's own (a private dbus-daemon), stopped when the test ends.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/command_output.h"
#include "support/test_support.h"

namespace reelwarden::testing {

class PrivateBus {
public:
    static bool available() { return have_program("dbus-daemon"); }

    PrivateBus() {
        const std::string out = capture_output(
            "dbus-daemon --session --fork --print-address=1 --print-pid=1 --nopidfile");
        const auto line_end = out.find('\n');
        if (line_end == std::string::npos) return;
        address_ = out.substr(0, line_end);
        pid_ = std::stoi(out.substr(line_end + 1));
    }
    ~PrivateBus() {
        if (pid_ > 0) kill(pid_, SIGTERM);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool running() const { return pid_ > 0; }
    const std::string& address() const { return address_; }

private:
    std::string address_;
    pid_t pid_ = -1;
};

}  // namespace reelwarden::testing
