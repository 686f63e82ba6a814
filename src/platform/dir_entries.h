#pragma once
// Folder listings that report every failure: what the card scan needs to refuse a half-read card.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/file_time.h"

namespace reelwarden::platform {

// One file-system entry. `symlink` marks a link, which callers never follow; `regular` a plain file, not
// a folder, a link, a named pipe, a device node or a socket; `read_only` is the missing owner write
// permission, which is how FAT's read-only attribute (a camera's protected file) reaches Linux.
struct DirEntry {
    std::filesystem::path path;
    std::string name;  // the name's own bytes
    bool directory = false;
    bool symlink = false;
    bool regular = false;
    bool read_only = false;
    std::uint64_t size = 0;
    base::FileTime modified = 0;
    std::optional<base::FileTime> created{};  // absent where the file system keeps no birth time
    bool operator==(const DirEntry&) const = default;
};

// An entry that could not be read: its path and the system's message. An entry no path can reach (on Windows a
// listed name that a path would read as more than one name, or that the folder lists twice) has the folder
// for its path and its own name.
struct DirError {
    std::filesystem::path path;
    std::string message;
    std::string name{};  // the name's own bytes, where no path holds it
    bool file = false;   // an entry the listing tells is a file, not a folder
    bool operator==(const DirError&) const = default;
};

// "<path>: <message>".
std::string describe(const DirError& error);

using DirListing = std::vector<std::expected<DirEntry, DirError>>;

// The folder's entries in name order, without "." and ".."; each entry on its own, without
// following links. Fails when the folder cannot be opened or read.
std::expected<DirListing, DirError> list_dir(const std::filesystem::path& folder);

// The metadata of a path with links followed.
std::expected<DirEntry, DirError> entry_metadata(const std::filesystem::path& path);

// Whether a listed file is a link, and where it leads (every link on the way followed; none where it leads
// nowhere the system can say). Under Wine, which shows a host's link as the file it leads to, and on a share
// whose server follows links, a file the system reaches by another path than its own is a link too:
// `reached_folder` is its folder as reached_path names it (empty where the system cannot say).
struct LinkTarget {
    bool link = false;
    std::optional<std::filesystem::path> leads_to{};
};
LinkTarget link_target(const DirEntry& file, const std::filesystem::path& reached_folder);

}  // namespace reelwarden::platform
