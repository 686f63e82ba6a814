/*
 * Starts a program with its standard streams on pipes or on the null device, then feeds, reads,
 * awaits and ends it through Windows handles kept as int descriptors, where -1 means none.
 * Spawning resolves the program, opens the streams, creates the process suspended, assigns it to a
 * job shared by the children and only then lets it run. The exit status is stored by the first
 * try_wait or wait that finds the process ended, and later calls answer from that.
 */
#include "platform/child_process.h"

#include <mutex>

#include "platform/executable_path.h"
#include "platform/windows/command_line.h"
#include "platform/windows/win32.h"

namespace reelwarden::platform {
namespace {

using win32::descriptor_of;
using win32::handle_of;

// Leaves -1 behind, so closing the same field again, as the destructor does after close_input, has
// no effect.
void close_handle(int& handle) {
    if (handle != -1) CloseHandle(handle_of(handle));
    handle = -1;
}

// Owns whichever ends are not null, so an early return from spawn closes them; an end that is to
// outlive spawn must be exchanged for null first.
struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    ~Pipe() {
        if (read) CloseHandle(read);
        if (write) CloseHandle(write);
    }
};

// Every child is in this job, which ends them all when this process ends, however it ends.
HANDLE children_job() {
    // Made once, on first use, and never closed here: the system closes the handle when this
    // process ends, and that close is what ends the children.
    static const HANDLE job = [] {
        HANDLE made = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (made) SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        return made;
    }();
    return job;
}

// A bare name is looked up on PATH alone (".exe" added), never in the current folder; a path is taken as it is.
std::expected<std::wstring, std::string> resolve(const std::filesystem::path& program) {
    if (program.has_parent_path() || program.has_root_path()) return win32::system_path(program);
    const auto found = find_on_search_path(program);
    if (!found) return std::unexpected(win32::error_text(ERROR_FILE_NOT_FOUND));
    return found->native();
}

// Only the three handles given are inherited: they are made inheritable for the call alone, under a lock,
// so a program started meanwhile from another thread inherits none of them.
std::mutex spawning;

std::expected<PROCESS_INFORMATION, std::string> create_process(const std::wstring& application, std::wstring line,
                                                               HANDLE (&stdio)[3]) {
    SIZE_T size = 0;
    // This call is expected to fail; it only reports in `size` how many bytes a list of one
    // attribute takes.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::string storage(size, '\0');
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size))
        return std::unexpected(win32::error_text(GetLastError()));
    // The attribute list keeps a pointer to this array, not a copy, so the array must live until
    // the list is deleted.
    HANDLE inherited[3] = {stdio[0], stdio[1], stdio[2]};
    const bool listed = UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                                  sizeof inherited, nullptr, nullptr);

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = stdio[0];
    startup.StartupInfo.hStdOutput = stdio[1];
    startup.StartupInfo.hStdError = stdio[2];
    if (listed) startup.lpAttributeList = attributes;

    PROCESS_INFORMATION process{};
    std::lock_guard lock(spawning);
    for (HANDLE handle : stdio) SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    // Created suspended so that the child runs no code before it is assigned to the job; otherwise
    // it could start a process of its own outside it. `line` is the function's own copy because
    // CreateProcessW may write into that buffer.
    const bool created = CreateProcessW(
        application.c_str(), line.data(), nullptr, nullptr, TRUE,
        CREATE_SUSPENDED | CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | (listed ? EXTENDED_STARTUPINFO_PRESENT : 0),
        nullptr, nullptr, &startup.StartupInfo, &process);
    // Read at once, since the clean-up calls below may overwrite the thread's last error.
    const DWORD error = GetLastError();
    for (HANDLE handle : stdio) SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
    DeleteProcThreadAttributeList(attributes);
    if (!created) return std::unexpected(win32::error_text(error));
    AssignProcessToJobObject(children_job(), process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    // The caller now owns hProcess and must close it; hThread is already closed.
    return process;
}

}  // namespace

void PipeReader::release(int& handle) { close_handle(handle); }

std::expected<std::size_t, std::string> PipeReader::read(std::span<char> buffer) {
    if (handle_ == -1) return std::unexpected(win32::error_text(ERROR_INVALID_HANDLE));
    DWORD count = 0;
    // ReadFile takes a 32-bit count; uncapped, a buffer of exactly 4 GiB would convert to 0.
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
    if (ReadFile(handle_of(handle_), buffer.data(), wanted, &count, nullptr)) return count;
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE) return 0;  // the program closed its end
    return std::unexpected(win32::error_text(error));
}

std::expected<ChildProcess, std::string> ChildProcess::spawn(const std::filesystem::path& program,
                                                             const std::vector<std::string>& arguments,
                                                             ChildInput stdio) {
    const auto application = resolve(program);
    if (!application) return std::unexpected(application.error());

    Pipe input, output, errors, null_device;
    HANDLE child_stdio[3];
    if (stdio == ChildInput::piped) {
        for (Pipe* pipe : {&input, &output, &errors})
            if (!CreatePipe(&pipe->read, &pipe->write, nullptr, 0))
                return std::unexpected(win32::error_text(GetLastError()));
        child_stdio[0] = input.read;
        child_stdio[1] = output.write;
        child_stdio[2] = errors.write;
    } else {
        null_device.read = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
        if (null_device.read == INVALID_HANDLE_VALUE) {
            // Null is what the Pipe destructor takes as nothing to close, and INVALID_HANDLE_VALUE
            // is not null.
            null_device.read = nullptr;
            return std::unexpected(win32::error_text(GetLastError()));
        }
        child_stdio[0] = child_stdio[1] = child_stdio[2] = null_device.read;
    }

    // The child sees the program's name as the caller gave it, while the file that runs is the
    // resolved `application`.
    std::vector<std::wstring> words{program.native()};
    for (const std::string& argument : arguments) words.push_back(win32::utf16(argument));
    auto process = create_process(*application, win32::command_line(words), child_stdio);
    if (!process) return std::unexpected(process.error());

    ChildProcess child;
    child.pid_ = static_cast<long>(process->dwProcessId);
    child.process_ = descriptor_of(process->hProcess);
    // Only this side's ends are taken out. The child's ends close with the Pipe objects on return;
    // were output.write kept open here, reading the output would never meet a broken pipe after
    // the child exits.
    child.input_ = descriptor_of(std::exchange(input.write, nullptr));
    child.output_ = descriptor_of(std::exchange(output.read, nullptr));
    child.errors_ = descriptor_of(std::exchange(errors.read, nullptr));
    for (int* end : {&child.input_, &child.output_, &child.errors_})
        if (*end == 0) *end = -1;  // no pipe: the null device
    return child;
}

// The source is left with -1 throughout and no status, so its destructor closes nothing and its
// wait returns -1.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      process_(std::exchange(other.process_, -1)),
      status_(std::exchange(other.status_, std::nullopt)),
      input_(std::exchange(other.input_, -1)),
      output_(std::exchange(other.output_, -1)),
      errors_(std::exchange(other.errors_, -1)) {}

// Neither waits for the child nor ends it: a child still running goes on, with its pipes closed on
// this side.
ChildProcess::~ChildProcess() {
    close_handle(input_);
    close_handle(output_);
    close_handle(errors_);
    close_handle(process_);
}

// Blocks while the pipe is full, and returns false once the input is closed or a write fails, when
// part of the bytes may already have gone out.
bool ChildProcess::write_input(std::string_view bytes) {
    if (input_ == -1) return false;
    while (!bytes.empty()) {
        DWORD count = 0;
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!WriteFile(handle_of(input_), bytes.data(), wanted, &count, nullptr)) return false;
        bytes.remove_prefix(count);
    }
    return true;
}

// The child meets the end of its input only after this, as this is the last handle for writing to
// that pipe.
void ChildProcess::close_input() { close_handle(input_); }

// Ownership moves to the reader, so the destructor no longer closes this end; a second call yields
// a reader whose read fails with an invalid handle.
PipeReader ChildProcess::take_output() { return PipeReader(std::exchange(output_, -1)); }
PipeReader ChildProcess::take_errors() { return PipeReader(std::exchange(errors_, -1)); }

std::optional<int> ChildProcess::try_wait() {
    if (status_ || process_ == -1) return status_;
    // A timeout of 0 only polls: nullopt means the child still runs.
    if (WaitForSingleObject(handle_of(process_), 0) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    status_ = GetExitCodeProcess(handle_of(process_), &code) ? static_cast<int>(code) : -1;
    return status_;
}

int ChildProcess::wait() {
    if (!status_ && process_ != -1) {
        WaitForSingleObject(handle_of(process_), INFINITE);
        // Stores the exit code in status_, so that later calls need not ask the system.
        try_wait();
    }
    return status_.value_or(-1);
}

// Does not wait for the end or set status_; a later wait does, and reads the exit code 0xFFFFFFFF
// back as -1.
void ChildProcess::kill() {
    // The handle keeps the process object, so this never reaches another program with a reused id.
    if (process_ != -1 && !status_)
        TerminateProcess(handle_of(process_), static_cast<UINT>(-1));  // as a program ended by a signal: -1
}

}  // namespace reelwarden::platform
