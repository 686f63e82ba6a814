#pragma once
// An exclusive lock for reading, changing and replacing one file, between writers that may do so at the same
// moment, also in other programs (several ingests ending at once on one destination).
#include <filesystem>

#include "platform/file_io.h"

namespace reelwarden::platform {

class ReplaceLock {
public:
    // Waits while another writer holds the lock for `path`, then holds it until the object goes; `path` need
    // not exist. The lock is on a file of its own beside it, "<name>.lock", made when missing and left there:
    // `path` itself is never made, and removing the lock file would race with a writer that has it open.
    // Where the file system cannot lock (as File::try_lock answers `unsupported`), nothing is held and the
    // caller goes on unlocked.
    static FileResult<ReplaceLock> take(const std::filesystem::path& path);

    ReplaceLock(ReplaceLock&& other) noexcept;
    ReplaceLock& operator=(ReplaceLock&& other) noexcept;
    ReplaceLock(const ReplaceLock&) = delete;
    ReplaceLock& operator=(const ReplaceLock&) = delete;
    ~ReplaceLock();

    bool held() const { return fd_ != -1; }

private:
    explicit ReplaceLock(int descriptor) : fd_(descriptor) {}
    int fd_ = -1;
};

// "<name>.lock" beside `path`: the file ReplaceLock::take locks for it, the same on every system.
inline std::filesystem::path replace_lock_path(const std::filesystem::path& path) {
    std::filesystem::path lock = path;
    lock += ".lock";
    return lock;
}

}  // namespace reelwarden::platform
