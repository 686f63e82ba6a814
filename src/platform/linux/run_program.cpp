/*
 * Runs a program to its end and returns its exit code with what it wrote to standard output and
 * standard error. run_program spawns the child with the write ends of two pipes as its outputs,
 * drain reads both until they end, and only then is the child waited for. Fd owns the pipe ends,
 * so early returns close them too.
 */
#include "platform/run_program.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_ops.h"

extern char** environ;

namespace reelwarden::platform {
namespace {

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) close(fd_);
        // Marks the descriptor as gone, so the destructor does not close it again after an
        // explicit reset.
        fd_ = -1;
    }

private:
    int fd_;
};

// Reads both pipes to their ends together, so a child that fills one while we wait on the other never stalls.
void drain(int out_fd, int err_fd, std::string& out, std::string& err) {
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open_count = 2;
    char buffer[4096];
    while (open_count > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            // Any event leads to a read, POLLHUP without POLLIN included; that read returns 0 and
            // marks the end of the pipe.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // poll passes over negative descriptors, so the finished pipe no longer wakes the
                // loop.
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
}

}  // namespace

std::expected<ProgramOutput, std::string> run_program(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return std::unexpected(os_error_text(EINVAL));
    int out_pipe[2], err_pipe[2];
    // O_CLOEXEC keeps the original pipe ends out of the started program; the copies made by dup2
    // do not carry the flag.
    if (pipe2(out_pipe, O_CLOEXEC) != 0) return std::unexpected(os_error_text(errno));
    Fd out_read(out_pipe[0]), out_write(out_pipe[1]);
    if (pipe2(err_pipe, O_CLOEXEC) != 0) return std::unexpected(os_error_text(errno));
    Fd err_read(err_pipe[0]), err_write(err_pipe[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err_write.get(), STDERR_FILENO);

    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    // A name without a slash is searched for in PATH. The error number is the return value, not
    // errno.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return std::unexpected(os_error_text(spawned));
    // The parent's write ends must be closed before drain, or the pipes would never end and it
    // would wait forever.
    out_write.reset();
    err_write.reset();

    ProgramOutput output;
    drain(out_read.get(), err_read.get(), output.standard_output, output.standard_error);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return std::unexpected(os_error_text(errno));
    }
    // A child ended by signal 9 is reported as 128 + 9 = 137, as shells do.
    output.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return output;
}

}  // namespace reelwarden::platform
