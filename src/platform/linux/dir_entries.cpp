/*
 * Reads file metadata with statx and turns it into DirEntry values. list_dir walks a folder,
 * passes each name to stat_entry and sorts the results; entry_metadata sends a single path the
 * same way, but follows a symlink where the listing describes the link itself. An entry whose
 * metadata cannot be read stays in the list as its own error, while failing to open or read the
 * folder fails the whole call.
 */
#include "platform/dir_entries.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include "platform/file_io.h"
#include "platform/file_ops.h"

namespace reelwarden::platform {
namespace {

base::FileTime file_time(const statx_timestamp& stamp) {
    return base::file_time_from_timespec(
        std::timespec{.tv_sec = static_cast<std::time_t>(stamp.tv_sec), .tv_nsec = static_cast<long>(stamp.tv_nsec)});
}

DirEntry entry_of(const std::filesystem::path& path, const struct statx& status) {
    DirEntry entry{
        .path = path,
        .name = path.filename().string(),
        .directory = S_ISDIR(status.stx_mode),
        .symlink = S_ISLNK(status.stx_mode),
        .regular = S_ISREG(status.stx_mode),
        .read_only = (status.stx_mode & S_IWUSR) == 0,
        .size = status.stx_size,
        .modified = file_time(status.stx_mtime),
    };
    // Not every file system records a creation time; the mask tells whether the kernel filled the
    // field in.
    if (status.stx_mask & STATX_BTIME) entry.created = file_time(status.stx_btime);
    return entry;
}

// `listed_file`: the listing tells the entry is no folder.
std::expected<DirEntry, DirError> stat_entry(int dir_fd, const char* name, const std::filesystem::path& path, int flags,
                                             bool listed_file = false) {
    struct statx status {};
    if (::statx(dir_fd, name, flags, STATX_BASIC_STATS | STATX_BTIME, &status) != 0)
        return std::unexpected(DirError{.path = path, .message = os_error_text(errno), .file = listed_file});
    return entry_of(path, status);
}

}  // namespace

std::string describe(const DirError& error) { return fmt::format("{}: {}", error.path.string(), error.message); }

std::expected<std::vector<std::expected<DirEntry, DirError>>, DirError> list_dir(const std::filesystem::path& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return std::unexpected(DirError{folder, os_error_text(errno)});
    const int dir_fd = ::dirfd(dir);
    std::vector<std::expected<DirEntry, DirError>> entries;
    for (;;) {
        // readdir returns null both at the end and on a failure, and only errno tells them apart.
        // It is cleared each round because a failed statx in the round before leaves it set.
        errno = 0;
        const dirent* found = ::readdir(dir);
        if (!found) break;
        const std::string name = found->d_name;
        if (name == "." || name == "..") continue;
        // DT_UNKNOWN means the file system gave no type, so the entry may still be a folder and is
        // not marked as a file.
        const bool listed_file = found->d_type != DT_DIR && found->d_type != DT_UNKNOWN;
        entries.push_back(stat_entry(dir_fd, found->d_name, folder / name, AT_SYMLINK_NOFOLLOW, listed_file));
    }
    // Saved first, since closedir may change errno.
    const int read_error = errno;
    ::closedir(dir);
    if (read_error != 0) return std::unexpected(DirError{folder, os_error_text(read_error)});
    const auto name_of = [](const std::expected<DirEntry, DirError>& entry) {
        return entry ? entry->path.filename().native() : entry.error().path.filename().native();
    };
    // Failed entries take their place by name among the others. The order is by bytes, so "B"
    // comes before "a".
    std::sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) { return name_of(a) < name_of(b); });
    return entries;
}

std::expected<DirEntry, DirError> entry_metadata(const std::filesystem::path& path) {
    return stat_entry(AT_FDCWD, path.c_str(), path, 0);
}

LinkTarget link_target(const DirEntry& file, const std::filesystem::path&) {
    if (!file.symlink) return {};
    auto reached = reached_path(file.path);
    return {.link = true, .leads_to = reached ? std::optional(*reached) : std::nullopt};
}

}  // namespace reelwarden::platform
