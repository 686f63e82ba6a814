#include "platform/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <linux/magic.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

#include "platform/file_ops.h"

namespace reelwarden::platform {
namespace {

// Writes go to the page cache in pieces of at most this size, as cp writes. One write of a whole 4 MiB chunk
// makes the kernel take 2 MiB page-cache folios, and on a virtual machine that hands its free memory back to
// the host those come from the handed-back blocks: each page is then faulted in again and cleared, which made
// a copy to ext4 two to four times slower than cp.
constexpr std::size_t write_piece = 128 * 1024;

std::unexpected<FileError> last_error() { return std::unexpected(file_error_from_errno(errno)); }

int open_retrying(const char* path, int flags, mode_t mode = 0) {
    int fd = -1;
    do fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

FileResult<std::size_t> read_retrying(int fd, std::span<std::byte> buffer) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR) continue;
        if (errno == EPIPE) return 0;
        return last_error();
    }
}

// Opens without waiting (a named pipe would wait for a writer, a terminal would become the controlling
// one), and keeps the descriptor only for a regular file, which then reads as any other.
FileResult<int> open_regular(const char* path, int flags) {
    const int fd = open_retrying(path, flags | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return last_error();
    struct stat info {};
    FileError error = not_a_regular_file_error();
    if (::fstat(fd, &info) != 0) {
        error = file_error_from_errno(errno);
    } else if (S_ISREG(info.st_mode)) {
        const int status_flags = ::fcntl(fd, F_GETFL);
        if (status_flags >= 0 && ::fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK) == 0) return fd;
        error = file_error_from_errno(errno);
    }
    ::close(fd);
    return std::unexpected(error);
}

FileIdentity identity_from(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

FileResult<FileIdentity> identity_of_descriptor(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return last_error();
    return identity_from(info);
}

void close_descriptor(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Where hard links are refused too (FAT, exFAT), the best left is a check just before a plain rename.
FileResult<void> rename_if_free(const std::filesystem::path& from, const std::filesystem::path& to) {
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) return std::unexpected(file_error_from_errno(EEXIST));
    if (std::rename(from.c_str(), to.c_str()) != 0) return last_error();
    return {};
}

FileResult<void> link_then_unlink(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::link(from.c_str(), to.c_str()) != 0) {
        if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EMLINK)
            return rename_if_free(from, to);
        return last_error();
    }
    ::unlink(from.c_str());  // the copy already stands under its final name
    return {};
}

}  // namespace

FileError file_error_from_errno(int error_number) {
    FileErrorKind kind = FileErrorKind::other;
    switch (error_number) {
        case ENOSPC:
        case EDQUOT: kind = FileErrorKind::storage_full; break;
        case EEXIST: kind = FileErrorKind::already_exists; break;
        case ENOENT: kind = FileErrorKind::not_found; break;
        case EIO:
        case EROFS: kind = FileErrorKind::device_failed; break;
        case ENOTCONN:
        case ECONNABORTED:
        case ENODEV: kind = FileErrorKind::drive_gone; break;
        case ENOTDIR: kind = FileErrorKind::not_a_folder; break;
        default: break;
    }
    return {kind, os_error_text(error_number)};
}

FileError not_a_regular_file_error() { return {FileErrorKind::other, "not a regular file"}; }

FileResult<File> File::open_for_reading(const std::filesystem::path& path) {
    auto fd = open_regular(path.c_str(), O_RDONLY);
    if (!fd) return std::unexpected(fd.error());
    return File(*fd);
}

FileResult<File> File::open_no_follow(const std::filesystem::path& path) {
    const int fd = open_retrying(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return last_error();
    return File(fd);
}

FileResult<File> File::create_new(const std::filesystem::path& path) {
    const int fd = open_retrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd < 0) return last_error();
    return File(fd);
}

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close_descriptor(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}
File::~File() { close_descriptor(fd_); }

FileResult<std::size_t> File::read(std::span<std::byte> buffer) { return read_retrying(fd_, buffer); }

FileResult<std::size_t> File::read_at(std::uint64_t offset, std::span<std::byte> buffer) {
    for (;;) {
        const ssize_t got = ::pread(fd_, buffer.data(), buffer.size(), static_cast<off_t>(offset));
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) return last_error();
    }
}

FileResult<void> File::write_all(std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), std::min(bytes.size(), write_piece));
        if (written < 0) {
            if (errno == EINTR) continue;
            return last_error();
        }
        if (written == 0) return std::unexpected(FileError{FileErrorKind::other, "failed to write whole buffer"});
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return {};
}

FileResult<void> File::sync() {
    if (::fdatasync(fd_) != 0) return last_error();
    return {};
}

void File::start_write_back() { ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE); }

namespace {

enum class GroupFlush : std::uint8_t { one_call, side_by_side, one_by_one };

// syncfs writes out every file of the file system, yet only where the file system's own sync then commits
// its journal and flushes the device's cache does it make data durable as fdatasync does: ext4, XFS and
// Btrfs. FAT and exFAT write their tables without a cache flush, FUSE and network file systems pass no
// sync to their server. A tmpfs has no device: one flush after the other costs nothing.
GroupFlush group_flush_of(std::span<const int> descriptors) {
    struct stat first {};
    struct statfs system {};
    if (::fstat(descriptors.front(), &first) != 0 || ::fstatfs(descriptors.front(), &system) != 0)
        return GroupFlush::side_by_side;
    switch (static_cast<unsigned long>(system.f_type)) {
        case TMPFS_MAGIC:
        case RAMFS_MAGIC: return GroupFlush::one_by_one;
        case EXT4_SUPER_MAGIC:
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC: break;
        default: return GroupFlush::side_by_side;
    }
    // A folder of the destination may be another file system's mount point.
    for (const int fd : descriptors.subspan(1)) {
        struct stat info {};
        if (::fstat(fd, &info) != 0 || info.st_dev != first.st_dev) return GroupFlush::side_by_side;
    }
    return GroupFlush::one_call;
}

}  // namespace

std::vector<FileResult<void>> sync_together(std::span<File* const> files) {
    if (files.size() < 2) return sync_side_by_side(files);
    std::vector<int> descriptors;
    for (const File* file : files) descriptors.push_back(file->fd_);
    switch (group_flush_of(descriptors)) {
        case GroupFlush::one_call:
            // A failure anywhere on the file system fails syncfs; the files' own flushes then tell whose it was.
            if (::syncfs(files.front()->fd_) == 0) return std::vector<FileResult<void>>(files.size());
            return sync_side_by_side(files);
        case GroupFlush::one_by_one: {
            std::vector<FileResult<void>> results;
            for (File* file : files) results.push_back(file->sync());
            return results;
        }
        case GroupFlush::side_by_side: break;
    }
    return sync_side_by_side(files);
}

FileResult<std::uint64_t> File::size() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return last_error();
    return static_cast<std::uint64_t>(info.st_size);
}

FileResult<FileIdentity> File::identity() const { return identity_of_descriptor(fd_); }

FileResult<FileStamp> File::stamp() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return last_error();
    return FileStamp{static_cast<std::uint64_t>(info.st_size), base::file_time_from_timespec(info.st_mtim),
                     base::file_time_from_timespec(info.st_ctim)};
}

FileResult<void> File::set_modified(base::FileTime time) {
    struct stat before {};
    if (::fstat(fd_, &before) != 0) return last_error();
    const timespec times[2] = {before.st_atim, base::timespec_from_file_time(time)};
    if (::futimens(fd_, times) != 0) return last_error();
    return {};
}

FileResult<bool> File::keeps_modified(base::FileTime time) const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return last_error();
    const base::FileTime kept = base::file_time_from_timespec(info.st_mtim);
    return (kept > time ? kept - time : time - kept) <= modified_time_grain;
}

FileResult<LockAttempt> File::try_lock() {
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return LockAttempt::taken;
        if (errno == EWOULDBLOCK) return LockAttempt::held_elsewhere;
        if (errno == ENOLCK || errno == ENOSYS || errno == EOPNOTSUPP) return LockAttempt::unsupported;
        if (errno != EINTR) return last_error();
    }
}

bool File::remove_on_close() { return false; }

FileResult<void> File::close() {
    const int fd = std::exchange(fd_, -1);
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) return last_error();
    return {};
}

FileResult<UncachedReader> UncachedReader::open(const std::filesystem::path& path) {
    auto direct = open_regular(path.c_str(), O_RDONLY | O_DIRECT);
    if (direct) return UncachedReader(*direct, true);
    if (direct.error() != file_error_from_errno(EINVAL) && direct.error() != file_error_from_errno(EOPNOTSUPP))
        return std::unexpected(direct.error());
    // The file system refuses O_DIRECT (some FUSE file systems): read through a cache emptied first.
    auto cached = open_regular(path.c_str(), O_RDONLY);
    if (!cached) return std::unexpected(cached.error());
    UncachedReader reader(*cached, false);
    if (auto dropped = reader.fall_back_to_cache_drop(); !dropped) return std::unexpected(dropped.error());
    return reader;
}

UncachedReader::UncachedReader(UncachedReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), direct_(other.direct_) {}
UncachedReader& UncachedReader::operator=(UncachedReader&& other) noexcept {
    if (this != &other) {
        close_descriptor(fd_);
        fd_ = std::exchange(other.fd_, -1);
        direct_ = other.direct_;
    }
    return *this;
}
UncachedReader::~UncachedReader() { close_descriptor(fd_); }

FileResult<void> UncachedReader::fall_back_to_cache_drop() {
    direct_ = false;
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0 && (flags & O_DIRECT) && ::fcntl(fd_, F_SETFL, flags & ~O_DIRECT) != 0) return last_error();
    // Dirty pages cannot be dropped: write them out first, then let the next reads go to the device.
    if (::fdatasync(fd_) != 0 && errno != EINVAL && errno != EROFS) return last_error();
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
    return {};
}

FileResult<FileIdentity> UncachedReader::identity() const { return identity_of_descriptor(fd_); }

FileResult<std::size_t> UncachedReader::read(std::span<std::byte> buffer) {
    auto got = read_retrying(fd_, buffer);
    // Some file systems accept O_DIRECT at open and refuse it at a read.
    if (!got && direct_ &&
        (got.error() == file_error_from_errno(EINVAL) || got.error() == file_error_from_errno(EOPNOTSUPP))) {
        if (auto dropped = fall_back_to_cache_drop(); !dropped) return std::unexpected(dropped.error());
        got = read_retrying(fd_, buffer);
    }
    return got;
}

std::filesystem::path absolute_path(const std::filesystem::path& path) {
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    return (ignored ? path : absolute).lexically_normal();
}

FileResult<void> create_folders(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return std::unexpected(file_error_from_errno(error.value()));
    return {};
}

FileResult<void> rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) return link_then_unlink(from, to);
    return last_error();
}

void sync_folder(const std::filesystem::path& folder) {
    const int fd = open_retrying(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::optional<FileIdentity> identity_of(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return identity_from(info);
}

std::optional<FileIdentity> identity_followed(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return identity_from(info);
}

std::filesystem::path parent_folder(const std::filesystem::path& path) { return path.parent_path(); }

std::filesystem::path resolved_path(const std::filesystem::path& path) {
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ignored);
    return ignored ? absolute.lexically_normal() : resolved;
}

FileResult<std::filesystem::path> reached_path(const std::filesystem::path& path) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real) return last_error();
    return std::filesystem::path(real.get());
}

bool path_exists(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

void remove_quietly(const std::filesystem::path& path) { ::unlink(path.c_str()); }

void remove_empty_folder(const std::filesystem::path& folder) { ::rmdir(folder.c_str()); }

}  // namespace reelwarden::platform
