#include "platform/replace_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "base/escaped_name.h"

namespace reelwarden::platform {
namespace {

constexpr int open_flags = O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

// flock reaches other machines where the file system carries locks (NFS with a lock manager). A link under
// the lock's name is refused, and so is anything that is no regular file (a named pipe would wait).
FileResult<ReplaceLock> ReplaceLock::take(const std::filesystem::path& path) {
    const std::filesystem::path lock_path = replace_lock_path(path);
    for (;;) {
        const int fd = ::open(lock_path.c_str(), open_flags, 0666);
        if (fd < 0) {
            if (errno == EINTR) continue;
            if (errno == ELOOP)
                return std::unexpected(FileError{FileErrorKind::other, base::escaped_path(lock_path.filename()) +
                                                                           " is a symbolic link; not followed"});
            return std::unexpected(file_error_from_errno(errno));
        }
        ReplaceLock lock(fd);
        struct stat held {};
        if (::fstat(fd, &held) != 0) return std::unexpected(file_error_from_errno(errno));
        if (!S_ISREG(held.st_mode)) return std::unexpected(not_a_regular_file_error());
        int locked = 0;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {}
        if (locked != 0) {
            if (errno != ENOLCK && errno != ENOSYS && errno != EOPNOTSUPP)
                return std::unexpected(file_error_from_errno(errno));
            ::close(std::exchange(lock.fd_, -1));
            return lock;
        }
        // The lock file was removed or replaced meanwhile (by hand, or by an older writer): this lock is on a
        // file the name no longer stands for, so the one it stands for now is locked instead.
        struct stat named {};
        if (::lstat(lock_path.c_str(), &named) == 0 && same_file(named, held)) return lock;
    }
}

ReplaceLock::ReplaceLock(ReplaceLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ReplaceLock& ReplaceLock::operator=(ReplaceLock&& other) noexcept {
    if (this != &other) {
        if (fd_ != -1) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

ReplaceLock::~ReplaceLock() {
    if (fd_ != -1) ::close(fd_);
}

}  // namespace reelwarden::platform
