#pragma once
// Starts the built program as a child process with its own environment, for end-to-end tests; it ends
// with the test (see tied_child.h).
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "support/tied_child.h"

namespace reelwarden::testing {

class ProgramRun {
public:
    // `env` entries replace or (with an empty optional) remove variables of this process's environment;
    // the program starts in `working_dir`, or in this process's working folder.
    ProgramRun(const std::vector<std::string>& args, const std::map<std::string, std::optional<std::string>>& env,
               const std::optional<std::filesystem::path>& working_dir = std::nullopt) {
        std::map<std::string, std::string> merged;
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            const auto equals = entry.find('=');
            if (equals != std::string::npos) merged[entry.substr(0, equals)] = entry.substr(equals + 1);
        }
        for (const auto& [name, value] : env) {
            if (value)
                merged[name] = *value;
            else
                merged.erase(name);
        }
        std::vector<std::string> env_strings;
        for (const auto& [name, value] : merged) env_strings.push_back(name + "=" + value);
        // The program shares the test program's own mount namespace: no other test's card reaches it.
        std::vector<std::string> all_args{REELWARDEN_PROGRAM};
        all_args.insert(all_args.end(), args.begin(), args.end());
        pid_ = start_tied({.argv = all_args,
                           .env = std::move(env_strings),
                           .working_dir = working_dir ? working_dir->string() : std::string()});
    }
    ~ProgramRun() {
        if (pid_ > 0 && !exit_code_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }

    // Polls `ready` every 20 ms up to `limit`; false when it never held or the program ended first.
    bool wait_until(const std::function<bool()>& ready, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (ready()) return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return ready();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Asks the program to stop as a session end would, and returns its exit code.
    int stop() {
        if (exit_code_) return *exit_code_;
        kill(pid_, SIGTERM);
        return wait();
    }

    // Ends the program at once, with no chance to clean up, and returns its exit code.
    int kill_now() {
        if (exit_code_) return *exit_code_;
        kill(pid_, SIGKILL);
        return wait();
    }

    // Waits up to `limit` for the program to end by itself: its exit code, or nothing while it still runs.
    std::optional<int> wait_for(std::chrono::milliseconds limit) {
        wait_until([] { return false; }, limit);
        return exit_code_;
    }

    long id() const { return pid_; }

    int wait() {
        if (exit_code_) return *exit_code_;
        int status = 0;
        waitpid(pid_, &status, 0);
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return *exit_code_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> exit_code_;
};

}  // namespace reelwarden::testing
