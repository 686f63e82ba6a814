#pragma once
// A D-Bus session bus of the test's own (a private dbus-daemon), stopped when the test ends, also when
// it ends without its destructors.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "support/test_support.h"
#include "support/tied_child.h"

namespace reelwarden::testing {

class PrivateBus {
public:
    static bool available() { return have_program("dbus-daemon"); }

    PrivateBus() {
        int address[2];
        if (pipe2(address, O_CLOEXEC) != 0) return;
        pid_ = start_tied({.argv = {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"},
                           .stdout_fd = address[1]});
        close(address[1]);
        // The daemon prints its address once it listens.
        char c = 0;
        while (read(address[0], &c, 1) == 1 && c != '\n') address_ += c;
        close(address[0]);
        if (address_.empty()) stop_tied(pid_);
    }
    ~PrivateBus() { stop_tied(pid_); }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool running() const { return pid_ > 0; }
    const std::string& address() const { return address_; }

private:
    std::string address_;
    pid_t pid_ = -1;
};

}  // namespace reelwarden::testing
