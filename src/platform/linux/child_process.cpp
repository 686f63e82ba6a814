#include "platform/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/thread_name.h"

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

// The kernel sends the parent-death signal when the thread that forked the child ends, not the process.
// So every child is forked on one thread that lives until the process ends; it is never joined.
class Launcher {
public:
    static std::expected<long, std::string> run(std::function<std::expected<long, std::string>()> job) {
        static Launcher* launcher = new Launcher();  // never destroyed: its thread must outlive every child
        if (!launcher->started_) return std::unexpected(std::string("cannot start the launcher thread"));
        std::packaged_task<std::expected<long, std::string>()> task(std::move(job));
        auto result = task.get_future();
        {
            std::lock_guard lock(launcher->lock_);
            launcher->jobs_.push_back(std::move(task));
        }
        launcher->wake_.notify_one();
        return result.get();
    }

private:
    Launcher() {
        try {
            std::thread([this] {
                set_current_thread_name("child-launcher");
                serve();
            }).detach();
            started_ = true;
        } catch (const std::system_error&) {}
    }
    [[noreturn]] void serve() {
        for (;;) {
            std::unique_lock lock(lock_);
            wake_.wait(lock, [&] { return !jobs_.empty(); });
            auto task = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            task();
        }
    }
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<std::expected<long, std::string>()>> jobs_;
    bool started_ = false;
};

[[noreturn]] void report_and_exit(int report) {
    const int failed = errno;
    (void)!::write(report, &failed, sizeof failed);
    _exit(127);
}

// Runs in the forked child of a threaded process: only async-signal-safe calls until exec.
[[noreturn]] void become_program(char* const* argv, const int (&stdio)[3], pid_t parent, int report) {
    if (::prctl(PR_SET_PDEATHSIG, SIGINT) != 0 || ::getppid() != parent) _exit(127);  // the parent is already gone
    for (int target = 0; target < 3; ++target) {
        if (stdio[target] < 0) {
            const int null = ::open("/dev/null", target == STDIN_FILENO ? O_RDONLY : O_WRONLY);
            if (null < 0 || (null != target && ::dup2(null, target) < 0)) report_and_exit(report);
            if (null != target) ::close(null);
        } else if (::dup2(stdio[target], target) < 0) {
            report_and_exit(report);
        }
    }
    // The program starts with the usual signal handling, not with this process's ignored SIGPIPE or the
    // mask of the thread that forked it.
    struct sigaction usual {};
    usual.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &usual, nullptr);
    ::sigaction(SIGINT, &usual, nullptr);
    sigset_t empty;
    sigemptyset(&empty);
    ::sigprocmask(SIG_SETMASK, &empty, nullptr);
    ::execvp(argv[0], argv);  // searches the path only for a name without "/", as a shell would
    report_and_exit(report);
}

// Forks and execs; the child's exec failure comes back through a pipe closed on exec.
std::expected<long, std::string> fork_program(std::vector<char*>& argv, const int (&stdio)[3]) {
    Pipe report;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return std::unexpected(system_message(errno));
    report.read = ends[0];
    report.write = ends[1];
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) return std::unexpected(system_message(errno));
    if (pid == 0) become_program(argv.data(), stdio, parent, report.write);
    close_handle(report.write);
    int failed = 0;
    ssize_t got;
    do got = ::read(report.read, &failed, sizeof failed);
    while (got < 0 && errno == EINTR);
    if (got <= 0) return pid;
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
    return std::unexpected(system_message(failed));
}

}  // namespace

void PipeReader::release(int& handle) { close_handle(handle); }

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
    Pipe input, output, errors;
    int child_stdio[3] = {-1, -1, -1};  // -1: the null device
    if (stdio == ChildInput::piped) {
        for (Pipe* pipe : {&input, &output, &errors}) {
            int ends[2];
            if (pipe2(ends, O_CLOEXEC) != 0) return std::unexpected(system_message(errno));
            pipe->read = ends[0];
            pipe->write = ends[1];
        }
        child_stdio[0] = input.read;
        child_stdio[1] = output.write;
        child_stdio[2] = errors.write;
    }

    // Everything the child needs is allocated before the fork.
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const auto pid = Launcher::run([&] { return fork_program(argv, child_stdio); });
    if (!pid) return std::unexpected(pid.error());

    ChildProcess child;
    child.pid_ = *pid;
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

void ChildProcess::close_input() { close_handle(input_); }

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
        if (done == pid_)
            status_ = exit_code_of(status);
        else if (done < 0 && errno != EINTR)
            status_ = -1;
    }
    return status_.value_or(-1);
}

void ChildProcess::kill() {
    // After the program has been collected its id may belong to another process.
    if (pid_ > 0 && !status_) ::kill(static_cast<pid_t>(pid_), SIGKILL);
}

}  // namespace reelwarden::platform
