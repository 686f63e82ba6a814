#pragma once
// A program started as a child with pipes to talk to it, ended when its owner goes.
#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reelwarden::platform {

// The read end of a child's output pipe; closed when released.
class PipeReader {
public:
    PipeReader() = default;
    explicit PipeReader(int handle) : handle_(handle) {}
    PipeReader(PipeReader&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}
    PipeReader& operator=(PipeReader&& other) noexcept {
        if (this != &other) {
            release(handle_);
            handle_ = std::exchange(other.handle_, -1);
        }
        return *this;
    }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;
    ~PipeReader() { release(handle_); }

    // Bytes read into `buffer`, 0 at the end of input; error: the system's message. Interrupted reads are repeated.
    std::expected<std::size_t, std::string> read(std::span<char> buffer);

private:
    // Closes the system's handle, if any, and leaves -1.
    static void release(int& handle);

    int handle_ = -1;
};

enum class ChildInput { piped, discarded };

// A program started with an argument list (never through a shell). Every pipe end this process keeps
// is closed on exec, so other children never inherit it. Releasing the object closes the pipes but
// does not stop the program. The program never outlives this process: however this process ends, the
// system then interrupts the program (SIGINT, so it can clean up as after Ctrl-C).
class ChildProcess {
public:
    // `program` is a path, or a bare file name looked up on the search path. With `piped`, standard
    // input, output and error are pipes owned by this object; with `discarded`, all three go to the null
    // device. Error: the system's message.
    static std::expected<ChildProcess, std::string> spawn(const std::filesystem::path& program,
                                                          const std::vector<std::string>& arguments, ChildInput stdio);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Writes all bytes to standard input; false when the pipe is closed or broken (never a signal).
    bool write_input(std::string_view bytes);
    // Closes standard input: the program reads its end.
    void close_input();
    // The output and error pipes, each taken once.
    PipeReader take_output();
    PipeReader take_errors();

    // The exit status once the program has ended (without waiting); a program ended by a signal gives -1.
    std::optional<int> try_wait();
    // Waits for the end of the program, without a time limit.
    int wait();
    // Asks the system to end the program at once; a program that already ended is left alone.
    void kill();
    // The program's process id, for tests and log lines.
    long id() const { return pid_; }

private:
    ChildProcess() = default;
    long pid_ = -1;
    int process_ = -1;  // Windows: the process's handle, which waits and ends it (Linux goes by the id)
    std::optional<int> status_;
    int input_ = -1;
    int output_ = -1;
    int errors_ = -1;
};

}  // namespace reelwarden::platform
