#include "platform/replace_lock.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/windows/file_errors.h"
#include "platform/windows/win32.h"

namespace reelwarden::platform {

// Windows locks are mandatory for the bytes they cover: one byte far past any data stands in for the lock,
// as File::try_lock does.
FileResult<ReplaceLock> ReplaceLock::take(const std::filesystem::path& path) {
    HANDLE file = CreateFileW(win32::system_path(replace_lock_path(path)).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::unexpected(file_error_from_win32(GetLastError()));
    ReplaceLock lock(win32::descriptor_of(file));
    if (GetFileType(file) != FILE_TYPE_DISK) return std::unexpected(not_a_regular_file_error());
    OVERLAPPED at{};
    at.Offset = 0xFFFFFFFEu;
    at.OffsetHigh = 0x7FFFFFFFu;
    // Asked again until it is free rather than waited for: Wine, with several threads of one program waiting
    // on the same lock, can miss the release and leave them waiting for ever.
    DWORD error = ERROR_LOCK_VIOLATION;
    while (error == ERROR_LOCK_VIOLATION) {
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return lock;
        error = GetLastError();
        if (error == ERROR_LOCK_VIOLATION) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Some network redirectors (WebDAV, some NAS) cannot lock byte ranges.
    if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION) {
        CloseHandle(file);
        lock.fd_ = -1;
        return lock;
    }
    return std::unexpected(file_error_from_win32(error));
}

ReplaceLock::ReplaceLock(ReplaceLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ReplaceLock& ReplaceLock::operator=(ReplaceLock&& other) noexcept {
    if (this != &other) {
        if (fd_ != -1) CloseHandle(win32::handle_of(fd_));
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

ReplaceLock::~ReplaceLock() {
    if (fd_ != -1) CloseHandle(win32::handle_of(fd_));
}

}  // namespace reelwarden::platform
