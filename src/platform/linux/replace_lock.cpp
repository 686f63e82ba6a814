#include "platform/replace_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace reelwarden::platform {
namespace {

constexpr int open_flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

// The lock is on the file itself, so it reaches other machines where the file system carries locks (NFS with
// a lock manager). A missing file is made empty; a link under the name is refused, and so is anything that
// is no regular file (a named pipe would wait).
FileResult<ReplaceLock> ReplaceLock::take(const std::filesystem::path& path) {
    for (;;) {
        bool made = false;
        int fd = ::open(path.c_str(), open_flags);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(path.c_str(), open_flags | O_CREAT | O_EXCL, 0666);
            if (fd < 0 && errno == EEXIST) continue;  // another writer made it first
            made = fd >= 0;
        }
        if (fd < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(file_error_from_errno(errno));
        }
        ReplaceLock lock(fd, path, made);
        struct stat held {};
        if (::fstat(fd, &held) != 0) return std::unexpected(file_error_from_errno(errno));
        if (!S_ISREG(held.st_mode)) {
            lock.made_ = false;
            return std::unexpected(not_a_regular_file_error());
        }
        int locked = 0;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {}
        if (locked != 0) {
            if (errno != ENOLCK && errno != ENOSYS && errno != EOPNOTSUPP)
                return std::unexpected(file_error_from_errno(errno));
            ::close(std::exchange(lock.fd_, -1));
            return lock;
        }
        // The writer that held it meanwhile has replaced the file: this lock is on one the name no longer
        // stands for, so the new one is locked instead.
        struct stat named {};
        if (::lstat(path.c_str(), &named) == 0 && same_file(named, held)) return lock;
    }
}

void ReplaceLock::remove_if_made() {
    if (!made_) return;
    made_ = false;
    struct stat named {
    }, held{};
    if (::lstat(path_.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_size != 0) return;
    if (fd_ != -1 && (::fstat(fd_, &held) != 0 || !same_file(named, held))) return;
    (void)::unlink(path_.c_str());
}

ReplaceLock::ReplaceLock(ReplaceLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), made_(std::exchange(other.made_, false)) {}

ReplaceLock& ReplaceLock::operator=(ReplaceLock&& other) noexcept {
    if (this != &other) {
        if (fd_ != -1) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        made_ = std::exchange(other.made_, false);
    }
    return *this;
}

ReplaceLock::~ReplaceLock() {
    if (fd_ != -1) ::close(fd_);
}

}  // namespace reelwarden::platform
