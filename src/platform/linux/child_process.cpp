#include "platform/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace reelwarden::platform {
namespace {

std::string system_message(int code) { return std::strerror(code); }

int exit_code_of(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

void close_handle(int& handle) {
    if (handle >= 0) ::close(handle);
    handle = -1;
}

// A dead reader must turn a write into an error, not end this process.
void ignore_broken_pipes() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

struct Pipe {
    int read = -1;
    int write = -1;
    ~Pipe() {
        close_handle(read);
        close_handle(write);
    }
};

class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        // The child starts with the usual signal handling, not with this process's ignored SIGPIPE
        // or the mask of the thread that spawns it.
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        sigset_t empty;
        sigemptyset(&empty);
        posix_spawnattr_setsigmask(&attributes, &empty);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

}  // namespace

PipeReader& PipeReader::operator=(PipeReader&& other) noexcept {
    if (this != &other) {
        close_handle(handle_);
        handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
}

PipeReader::~PipeReader() { close_handle(handle_); }

std::expected<std::size_t, std::string> PipeReader::read(std::span<char> buffer) {
    if (handle_ < 0) return std::unexpected(system_message(EBADF));
    for (;;) {
        const ssize_t count = ::read(handle_, buffer.data(), buffer.size());
        if (count >= 0) return static_cast<std::size_t>(count);
        if (errno != EINTR) return std::unexpected(system_message(errno));
    }
}

std::expected<ChildProcess, std::string> ChildProcess::spawn(const std::filesystem::path& program,
                                                             const std::vector<std::string>& arguments,
                                                             ChildInput stdio) {
    ignore_broken_pipes();
    SpawnSetup setup;
    Pipe input, output, errors;
    if (stdio == ChildInput::piped) {
        for (Pipe* pipe : {&input, &output, &errors}) {
            int ends[2];
            if (pipe2(ends, O_CLOEXEC) != 0) return std::unexpected(system_message(errno));
            pipe->read = ends[0];
            pipe->write = ends[1];
        }
        posix_spawn_file_actions_adddup2(&setup.actions, input.read, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&setup.actions, output.write, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&setup.actions, errors.write, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }

    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawnp searches the path only for a name without "/", as a shell would.
    const int failed = posix_spawnp(&pid, words.front().c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    if (failed != 0) return std::unexpected(system_message(failed));

    ChildProcess child;
    child.pid_ = pid;
    child.input_ = std::exchange(input.write, -1);
    child.output_ = std::exchange(output.read, -1);
    child.errors_ = std::exchange(errors.read, -1);
    return child;
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      status_(std::exchange(other.status_, std::nullopt)),
      input_(std::exchange(other.input_, -1)),
      output_(std::exchange(other.output_, -1)),
      errors_(std::exchange(other.errors_, -1)) {}

ChildProcess::~ChildProcess() {
    close_handle(input_);
    close_handle(output_);
    close_handle(errors_);
    // Collect a program that has already ended, so it leaves no zombie behind.
    if (pid_ > 0 && !status_) try_wait();
}

bool ChildProcess::write_input(std::string_view bytes) {
    if (input_ < 0) return false;
    while (!bytes.empty()) {
        const ssize_t count = ::write(input_, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

PipeReader ChildProcess::take_output() { return PipeReader(std::exchange(output_, -1)); }
PipeReader ChildProcess::take_errors() { return PipeReader(std::exchange(errors_, -1)); }

std::optional<int> ChildProcess::try_wait() {
    if (status_ || pid_ <= 0) return status_;
    int status = 0;
    const pid_t done = waitpid(static_cast<pid_t>(pid_), &status, WNOHANG);
    if (done == pid_) status_ = exit_code_of(status);
    if (done < 0 && errno == ECHILD) status_ = -1;
    return status_;
}

int ChildProcess::wait() {
    while (!status_ && pid_ > 0) {
        int status = 0;
        const pid_t done = waitpid(static_cast<pid_t>(pid_), &status, 0);
        if (done == pid_) status_ = exit_code_of(status);
        else if (done < 0 && errno != EINTR) status_ = -1;
    }
    return status_.value_or(-1);
}

void ChildProcess::kill() {
    // After the program has been collected its id may belong to another process.
    if (pid_ > 0 && !status_) ::kill(static_cast<pid_t>(pid_), SIGKILL);
}

}  // namespace reelwarden::platform
