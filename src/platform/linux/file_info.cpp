#include "platform/file_info.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace reelwarden::platform {
namespace {

FileInfo info_of(const struct stat& status) {
    return FileInfo{
        .size = static_cast<std::uint64_t>(status.st_size),
        .modified = file_time_from_timespec(status.st_mtim),
        .directory = S_ISDIR(status.st_mode),
        .symlink = S_ISLNK(status.st_mode),
    };
}

}  // namespace

std::optional<FileInfo> file_info(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
    return info_of(status);
}

std::vector<ListedEntry> list_folder(const std::filesystem::path& folder) {
    std::vector<ListedEntry> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return entries;
    const int dir_fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat status {};
        std::optional<FileInfo> info;
        if (::fstatat(dir_fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) info = info_of(status);
        entries.push_back({name, info});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const ListedEntry& a, const ListedEntry& b) { return a.name < b.name; });
    return entries;
}

std::optional<std::uint64_t> device_of(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(status.st_dev);
}

}  // namespace reelwarden::platform
