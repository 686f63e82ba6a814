#include "platform/dir_entries.h"

#include <algorithm>
#include <fmt/format.h>

#include "base/utf8_path.h"
#include "platform/windows/find_files.h"
#include "platform/windows/win32.h"

namespace reelwarden::platform {
namespace {

DirEntry entry_of(const std::filesystem::path& path, DWORD attributes, bool link, std::uint64_t size,
                  const FILETIME& written, const FILETIME& created) {
    DirEntry entry{
        .path = path,
        .name = base::utf8_path(path.filename()),
        .directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
        .symlink = link,
        .regular = !link && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0,
        .read_only = (attributes & FILE_ATTRIBUTE_READONLY) != 0,
        .size = size,
        .modified = win32::file_time_of(written),
    };
    if (const base::FileTime birth = win32::file_time_of(created); birth != 0) entry.created = birth;
    return entry;
}

}  // namespace

std::string describe(const DirError& error) {
    return fmt::format("{}: {}", base::utf8_path(error.path), error.message);
}

std::expected<std::vector<std::expected<DirEntry, DirError>>, DirError> list_dir(const std::filesystem::path& folder) {
    auto found = win32::find_files(folder);
    if (!found) return std::unexpected(DirError{folder, win32::error_text(found.error())});
    std::vector<std::expected<DirEntry, DirError>> entries;
    for (const WIN32_FIND_DATAW& data : *found) {
        const std::uint64_t size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        entries.push_back(entry_of(folder / data.cFileName, data.dwFileAttributes, win32::is_link(data), size,
                                   data.ftLastWriteTime, data.ftCreationTime));
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a->name < b->name; });
    return entries;
}

std::expected<DirEntry, DirError> entry_metadata(const std::filesystem::path& path) {
    HANDLE file = CreateFileW(win32::system_path(path).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::unexpected(DirError{path, win32::error_text(GetLastError())});
    BY_HANDLE_FILE_INFORMATION info{};
    const bool read = GetFileInformationByHandle(file, &info);
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!read) return std::unexpected(DirError{path, win32::error_text(error)});
    const std::uint64_t size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return entry_of(path, info.dwFileAttributes, false, size, info.ftLastWriteTime, info.ftCreationTime);
}

}  // namespace reelwarden::platform
