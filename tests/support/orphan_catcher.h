#pragma once
// Makes this test process the reaper of its orphaned descendants while the guard lives, so a test can
// see what a child process left behind when it ended. Whatever is still running at the end is killed
// and collected.
#include <sys/prctl.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/fake_exiftool.h"

namespace reelwarden::testing {

class OrphanCatcher {
public:
    OrphanCatcher() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    OrphanCatcher(const OrphanCatcher&) = delete;
    OrphanCatcher& operator=(const OrphanCatcher&) = delete;
    ~OrphanCatcher() {
        for (const long pid : matching("")) {
            ::kill(static_cast<pid_t>(pid), SIGKILL);
            ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
        }
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    }

    // The children of this process whose command line holds `text` and that are still running after up
    // to `limit`; ended ones are collected meanwhile.
    std::vector<long> survivors(std::string_view text, std::chrono::milliseconds limit) const {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            std::vector<long> running;
            for (const long pid : matching(text))
                if (::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG) == 0) running.push_back(pid);
            if (running.empty() || std::chrono::steady_clock::now() >= end) return running;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // The children of process `parent` whose command line holds `text`.
    static std::vector<long> children_of(long parent, std::string_view text) {
        std::vector<long> found;
        for (const long pid : child_processes(parent))
            if (command_line(pid).find(text) != std::string::npos) found.push_back(pid);
        return found;
    }

private:
    static std::string command_line(long pid) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::vector<long> matching(std::string_view text) { return children_of(::getpid(), text); }
};

}  // namespace reelwarden::testing
