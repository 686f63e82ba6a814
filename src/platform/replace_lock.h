#pragma once
// An exclusive lock for reading, changing and replacing one file, between writers that may do so at the same
// moment, also in other programs (several ingests ending at once on one destination).
#include <filesystem>

#include "platform/file_io.h"

namespace reelwarden::platform {

class ReplaceLock {
public:
    // Waits while another writer holds the lock for `path`, then holds it until the object goes; `path` need
    // not exist. Where the file system cannot lock (as File::try_lock answers `unsupported`), nothing is
    // held and the caller goes on unlocked.
    static FileResult<ReplaceLock> take(const std::filesystem::path& path);

    ReplaceLock(ReplaceLock&& other) noexcept;
    ReplaceLock& operator=(ReplaceLock&& other) noexcept;
    ReplaceLock(const ReplaceLock&) = delete;
    ReplaceLock& operator=(const ReplaceLock&) = delete;
    ~ReplaceLock();

    bool held() const { return fd_ != -1; }

    // When `take` had to make the file and it is still the empty one made, removes it: a writer that failed
    // leaves no empty file behind.
    void remove_if_made();

private:
    ReplaceLock(int descriptor, std::filesystem::path path, bool made)
        : fd_(descriptor), path_(std::move(path)), made_(made) {}
    int fd_ = -1;
    std::filesystem::path path_;
    bool made_ = false;
};

}  // namespace reelwarden::platform
