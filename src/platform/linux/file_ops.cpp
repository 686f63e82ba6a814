#include "platform/file_ops.h"

#include "platform/file_io.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reelwarden::platform {
namespace {

std::unexpected<std::string> last_error() { return std::unexpected(os_error_text(errno)); }

std::expected<void, std::string> write_all_and_sync(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return last_error();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::fsync(fd) != 0) return last_error();
    return {};
}

// `open_error` receives the errno of a failed open (0 once open), so a caller can try another name.
std::expected<void, std::string> write_with_flags(const std::filesystem::path& path, std::string_view bytes, int flags,
                                                  int* open_error = nullptr) {
    const int fd = ::open(path.c_str(), flags | O_WRONLY | O_CLOEXEC, 0666);
    if (open_error) *open_error = fd >= 0 ? 0 : errno;
    if (fd < 0) return last_error();
    auto written = write_all_and_sync(fd, bytes);
    if (::close(fd) != 0 && written) return last_error();
    return written;
}

// Creates `temporary` new (never through a link), writes and flushes it, renames it onto `path` and flushes
// the folder. A temporary the write failed in is removed; a whole one stays when the rename fails.
std::expected<void, std::string> replace_through(const std::filesystem::path& path,
                                                 const std::filesystem::path& temporary, std::string_view bytes) {
    int open_error = 0;
    if (auto written = write_with_flags(temporary, bytes, O_CREAT | O_EXCL | O_NOFOLLOW, &open_error); !written) {
        if (open_error == 0) (void)::unlink(temporary.c_str());
        return written;
    }
    return rename_replacing(temporary, path);  // on a failure the whole temporary stays
}

}  // namespace

std::expected<void, std::string> rename_replacing(const std::filesystem::path& from,
                                                  const std::filesystem::path& path) {
    if (std::rename(from.c_str(), path.c_str()) != 0) return last_error();
    sync_folder(path.parent_path());  // the rename itself reaches the device
    return {};
}

std::expected<std::filesystem::path, std::string> write_temporary_durably(const std::filesystem::path& path,
                                                                          std::string_view bytes) {
    const std::filesystem::path temporary = own_temporary(path);
    int open_error = 0;
    if (auto written = write_with_flags(temporary, bytes, O_CREAT | O_EXCL | O_NOFOLLOW, &open_error); !written) {
        if (open_error == 0) (void)::unlink(temporary.c_str());
        return std::unexpected(written.error());
    }
    return temporary;
}

std::expected<void, std::string> replace_file_durably(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    // An interrupted write leaves its temporary; anything else under that name (a link above all) stays, and
    // the exclusive creation then fails rather than write through it.
    struct stat status {};
    if (::lstat(temporary.c_str(), &status) == 0 && S_ISREG(status.st_mode)) (void)::unlink(temporary.c_str());
    return replace_through(path, temporary, bytes);
}

std::expected<void, std::string> replace_shared_file_durably(const std::filesystem::path& path,
                                                             std::string_view bytes) {
    return replace_through(path, own_temporary(path), bytes);
}

std::expected<std::string, int> read_whole_file(const std::filesystem::path& path, std::size_t max_bytes) {
    // A FIFO would wait for a writer for ever and a device node may answer its open: only a regular file is
    // opened, without waiting, and checked again once open, in case another file took the name meanwhile.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::unexpected(errno);
    if (S_ISDIR(status.st_mode)) return std::unexpected(EISDIR);
    if (!S_ISREG(status.st_mode)) return std::unexpected(not_a_regular_file);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::unexpected(errno);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return std::unexpected(S_ISDIR(status.st_mode) ? EISDIR : not_a_regular_file);
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return std::unexpected(error);
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > max_bytes) {
            ::close(fd);
            return std::unexpected(EFBIG);
        }
    }
    ::close(fd);
    return bytes;
}

bool can_create_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    (void)::unlink(path.c_str());
    return true;
}

bool has_read_only_attribute(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & S_IWUSR) == 0;
}

}  // namespace reelwarden::platform
