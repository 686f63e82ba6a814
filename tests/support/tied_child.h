#pragma once
// Starts a process a test needs (a bus, a keyring, a server, an X server, the program) so that it ends
// with the test whatever ends the test: a sanitizer's halt, a crash or a kill skips the fixture's
// destructor, and a helper left running would outlive every later run. The kernel sends the child
// SIGTERM when the thread that started it ends, so start it from the thread that owns the fixture.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace reelwarden::testing {

struct TiedChild {
    std::vector<std::string> argv;                // argv[0] is looked up on PATH
    std::optional<std::vector<std::string>> env;  // "NAME=value" entries; this process's when none
    std::string working_dir;                      // this process's when empty
    std::string stdout_file, stderr_file;         // files for standard output and error; inherited when empty
    int stdin_fd = -1, stdout_fd = -1;            // pipe ends (opened with O_CLOEXEC) to use instead
    bool own_group = false;                       // a process group of its own, so its children can be ended too
};

// The child's pid, or -1 when it could not be forked.
inline pid_t start_tied(const TiedChild& child) {
    std::vector<char*> argv, envp;
    for (const auto& arg : child.argv) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    if (child.env) {
        for (const auto& entry : *child.env) envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
    }
    char* const* environment = child.env ? envp.data() : environ;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // Only async-signal-safe calls from here on: the test may run other threads.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);  // the test ended before the line above
    if (child.own_group) setpgid(0, 0);
    if (!child.working_dir.empty() && chdir(child.working_dir.c_str()) != 0) _exit(127);
    const auto redirect = [](const std::string& file, int fd) {
        if (file.empty()) return;
        const int opened = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (opened < 0) _exit(127);
        dup2(opened, fd);
        close(opened);
    };
    redirect(child.stdout_file, STDOUT_FILENO);
    redirect(child.stderr_file, STDERR_FILENO);
    if (child.stdout_fd >= 0) dup2(child.stdout_fd, STDOUT_FILENO);
    if (child.stdin_fd >= 0) dup2(child.stdin_fd, STDIN_FILENO);
    execvpe(argv[0], argv.data(), environment);
    _exit(127);
}

// Ends a child started above with `signal` and collects it.
inline void stop_tied(pid_t& pid, int signal = SIGTERM) {
    if (pid <= 0) return;
    kill(pid, signal);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

}  // namespace reelwarden::testing
