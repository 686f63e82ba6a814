/*
 * Answers questions about files and folders by path: their size, time and kind, whether they lead
 * elsewhere, what a folder lists, a file's last bytes, and which volume holds them. Most answers
 * come from attributes alone, which describe a link itself and not its target. Where a link must
 * be followed, the path is opened and the system names or identifies what it reached. Failure
 * mostly comes back as an empty result without a reason; only the tail read and the dead mount
 * check return the system's message.
 */
#include "platform/file_info.h"

#include <algorithm>

#include "base/text.h"
#include "base/utf8_path.h"
#include "base/xxh64.h"
#include "platform/file_io.h"
#include "platform/path_within.h"
#include "platform/windows/find_files.h"
#include "platform/windows/volume_root.h"
#include "platform/windows/win32.h"

namespace reelwarden::platform {

std::optional<FileInfo> file_info(const std::filesystem::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // The attributes are read without following a link, so a link to a large file reports the
    // link's own size and time.
    if (!GetFileAttributesExW(win32::system_path(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return FileInfo{
        .size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
        .modified = win32::file_time_of(data.ftLastWriteTime),
        .directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
        .symlink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0,
    };
}

// Tells whether the path's last part leads away, even where its attributes show no link. Links
// higher up do not count: if C:\a leads to D:\x, then C:\a\b.jpg is reached as D:\x\b.jpg, which
// is also the reached folder plus the name, so the answer is false.
bool leads_elsewhere(const std::filesystem::path& path) {
    const auto info = file_info(path);
    if (!info) return false;
    if (info->symlink) return true;
    const auto reached = reached_path(path);
    // A root has no parent to compare with, so it stands as its own folder.
    const auto folder = reached_path(path.has_relative_path() ? path.parent_path() : path);
    if (!reached || !folder) return false;  // a place the system cannot name is judged by its attributes
    const std::filesystem::path own = *folder / path.filename();
    // Each path lying within the other means that they are the same place.
    return !(path_within(*reached, own) && path_within(own, *reached));
}

bool is_plain_file(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(win32::system_path(path).c_str());
    // A path that cannot be read is not a plain file, nor is a link to one, since the link's own
    // attributes are tested.
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) == 0;
}

std::vector<ListedEntry> list_folder(const std::filesystem::path& folder) {
    std::vector<ListedEntry> entries;
    auto found = win32::find_files(folder);
    // A folder that cannot be listed looks the same to the caller as an empty one.
    if (!found) return entries;
    for (const WIN32_FIND_DATAW& data : *found) {
        entries.push_back({base::utf8_path(std::filesystem::path(data.cFileName)),
                           FileInfo{
                               .size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                               .modified = win32::file_time_of(data.ftLastWriteTime),
                               .directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                               .symlink = win32::is_link(data),
                           }});
    }
    // The order is by the names' bytes, so "B.jpg" comes before "a.jpg".
    std::sort(entries.begin(), entries.end(),
              [](const ListedEntry& a, const ListedEntry& b) { return a.name < b.name; });
    return entries;
}

std::expected<std::string, std::string> read_tail(const std::filesystem::path& path, std::size_t count) {
    auto file = File::open_for_reading(path);
    if (!file) return std::unexpected(file.error().text);
    auto size = file->size();
    if (!size) return std::unexpected(size.error().text);
    // A file shorter than the count is returned whole, and an empty one as an empty string without
    // a read.
    const std::size_t wanted = std::min<std::uint64_t>(count, *size);
    std::string bytes(wanted, '\0');
    std::size_t done = 0;
    while (done < wanted) {
        // For the last 4 bytes of 10, reading starts at offset 6; if 3 arrive, the next read asks
        // for 1 byte at offset 9.
        auto got = file->read_at(*size - wanted + done,
                                 std::as_writable_bytes(std::span(bytes.data() + done, wanted - done)));
        if (!got) return std::unexpected(got.error().text);
        // The file shrank after its size was taken; going on would loop forever, and stopping
        // quietly would return zero bytes as data.
        if (*got == 0) return std::unexpected(std::string("the file ended before its size"));
        done += *got;
    }
    return bytes;
}

std::optional<std::uint64_t> device_of(const std::filesystem::path& path) {
    // Folders open only with backup semantics; links are followed. The device is the volume's serial number,
    // with its root above it: a serial number alone does not tell volumes apart (Wine gives a share and its
    // drives one), and a share is never the volume of a drive.
    const auto root = win32::volume_root_of(path);
    if (!root) return std::nullopt;
    // Access 0 asks for the file's information only, not for the right to read its data.
    HANDLE file = CreateFileW(win32::system_path(path).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool read = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!read) return std::nullopt;
    // A drive letter and a share's name are one in either case: "e:\" is "E:\", "\\NAS\footage" is "\\nas\footage".
    const std::string root_name = base::text::ascii_upper(win32::utf8(*root));
    // The low 32 bits of the root's hash become the high half, and the serial number fills the low
    // half.
    return (base::xxh64(root_name) << 32) | info.dwVolumeSerialNumber;
}

std::optional<std::string> dead_mount_error(const std::filesystem::path& path) {
    if (GetFileAttributesW(win32::system_path(path).c_str()) != INVALID_FILE_ATTRIBUTES) return std::nullopt;
    // A share that cannot be reached holds no folder that could be made there.
    if (const auto share = win32::share_of(win32::full_path(path));
        share && GetFileAttributesW(win32::system_path(*share + L'\\').c_str()) == INVALID_FILE_ATTRIBUTES)
        return win32::error_text(GetLastError());
    const DWORD error = GetLastError();
    // Other codes give no message, which the caller cannot tell from a path that is there.
    if (error != ERROR_NETNAME_DELETED && error != ERROR_UNEXP_NET_ERR && error != ERROR_DEV_NOT_EXIST)
        return std::nullopt;
    return win32::error_text(error);
}

}  // namespace reelwarden::platform
