#pragma once
// What the file system says of an entry and of a folder's entries, without following links.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/file_time.h"

namespace reelwarden::platform {

// What the file system reports for one entry itself (a link is not followed).
struct FileInfo {
    std::uint64_t size = 0;
    base::FileTime modified = 0;
    bool directory = false;
    bool symlink = false;
    bool operator==(const FileInfo&) const = default;
};
std::optional<FileInfo> file_info(const std::filesystem::path& path);

// Whether the name leads to something that is not where the name stands: a link or junction, or, under
// Wine, which shows a host's link as what it leads to, a name the system reaches by another path.
bool leads_elsewhere(const std::filesystem::path& path);

// Whether the entry itself is a regular file: not a folder, a link, a named pipe, a device node or a socket.
bool is_plain_file(const std::filesystem::path& path);

// One entry of a folder; `info` is absent when the entry vanished or cannot be read.
struct ListedEntry {
    std::string name;
    std::optional<FileInfo> info;
};
// The folder's entries sorted by name, without "." and ".."; empty when it cannot be listed.
std::vector<ListedEntry> list_folder(const std::filesystem::path& folder);

// The last `count` bytes of a file (all of it when it is shorter), or why they could not be read, in the
// system's words.
std::expected<std::string, std::string> read_tail(const std::filesystem::path& path, std::size_t count);

// The device number of the file system that holds an existing path (links followed).
std::optional<std::uint64_t> device_of(const std::filesystem::path& path);

// The system's message when the path lies on a mount that no longer answers (a FUSE file system whose
// daemon died: "Transport endpoint is not connected"; a network share that went away); none otherwise.
std::optional<std::string> dead_mount_error(const std::filesystem::path& path);

}  // namespace reelwarden::platform
