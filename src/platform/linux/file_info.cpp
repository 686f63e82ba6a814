/*
 * Answers questions about files and folders from their stat data, and reads the end of a file.
 * Most lookups use lstat or its equivalent and describe a link itself; the device and dead-mount
 * checks follow links. Failures come back as an empty result or false, except in the tail reader,
 * which returns an error text.
 */
#include "platform/file_info.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_ops.h"

namespace reelwarden::platform {
namespace {

FileInfo info_of(const struct stat& status) {
    return FileInfo{
        .size = static_cast<std::uint64_t>(status.st_size),
        .modified = base::file_time_from_timespec(status.st_mtim),
        .directory = S_ISDIR(status.st_mode),
        .symlink = S_ISLNK(status.st_mode),
    };
}

// Reads the last count bytes, or the whole file if it is shorter. The descriptor stays the
// caller's to close. For a size of 1000 and a count of 300 the first read starts at 700; if it
// yields 200 bytes, the next asks for 100 at 900.
std::expected<std::string, std::string> tail_of(int fd, std::size_t count) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return std::unexpected(os_error_text(errno));
    if (!S_ISREG(status.st_mode)) return std::unexpected(std::string("not a regular file"));
    const auto size = static_cast<std::size_t>(status.st_size);
    const std::size_t wanted = std::min(count, size);
    std::string bytes(wanted, '\0');
    for (std::size_t done = 0; done < wanted;) {
        const ssize_t got = ::pread(fd, bytes.data() + done, wanted - done, static_cast<off_t>(size - wanted + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::unexpected(os_error_text(errno));
        // The size was taken once at the start, so a file cut short meanwhile ends here instead of
        // looping for ever.
        if (got == 0) return std::unexpected(std::string("the file ended before its size"));
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

}  // namespace

std::optional<FileInfo> file_info(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
    return info_of(status);
}

// A link whose target is missing counts too, since the link is not followed.
bool leads_elsewhere(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

bool is_plain_file(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::vector<ListedEntry> list_folder(const std::filesystem::path& folder) {
    std::vector<ListedEntry> entries;
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened gives the same empty list as one without entries.
    if (!dir) return entries;
    const int dir_fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat status {};
        std::optional<FileInfo> info;
        // Looked up relative to the open folder. An entry that vanished since it was read stays in
        // the list without info.
        if (::fstatat(dir_fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) info = info_of(status);
        entries.push_back({name, info});
    }
    ::closedir(dir);
    // readdir promises no order; sorting by the bytes of the name makes the list repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const ListedEntry& a, const ListedEntry& b) { return a.name < b.name; });
    return entries;
}

std::expected<std::string, std::string> read_tail(const std::filesystem::path& path, std::size_t count) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(os_error_text(errno));
    auto tail = tail_of(fd, count);
    ::close(fd);
    return tail;
}

std::optional<std::uint64_t> device_of(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(status.st_dev);
}

// ENOTCONN is what a FUSE mount answers once its server has gone. Every other outcome, a missing
// path included, gives nullopt.
std::optional<std::string> dead_mount_error(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 || errno != ENOTCONN) return std::nullopt;
    return os_error_text(ENOTCONN);
}

}  // namespace reelwarden::platform
