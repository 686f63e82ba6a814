#include "platform/file_ops.h"

#include <cerrno>

#include "platform/file_io.h"
#include "platform/windows/file_errors.h"
#include "platform/windows/win32.h"

namespace reelwarden::platform {
namespace {

std::unexpected<std::string> last_error() { return std::unexpected(win32::error_text(GetLastError())); }

// `open_error` receives the Win32 error of a failed open (0 once open), so a caller can try another name.
std::expected<void, std::string> write_with(const std::filesystem::path& path, std::string_view bytes,
                                            DWORD disposition, DWORD* open_error = nullptr) {
    HANDLE file = CreateFileW(win32::system_path(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (open_error) *open_error = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    if (file == INVALID_HANDLE_VALUE) return last_error();
    std::expected<void, std::string> result;
    while (result && !bytes.empty()) {
        DWORD written = 0;
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!WriteFile(file, bytes.data(), wanted, &written, nullptr)) result = last_error();
        bytes.remove_prefix(written);
    }
    if (result && !FlushFileBuffers(file)) result = last_error();
    if (!CloseHandle(file) && result) result = last_error();
    return result;
}

// Creates `temporary` new (never through a link), writes and flushes it and moves it onto `path`. A temporary
// the write failed in is removed; a whole one stays when the move fails.
std::expected<void, std::string> replace_through(const std::filesystem::path& path,
                                                 const std::filesystem::path& temporary, std::string_view bytes) {
    const std::wstring temporary_name = win32::system_path(temporary);
    DWORD open_error = 0;
    if (auto written = write_with(temporary, bytes, CREATE_NEW, &open_error); !written) {
        if (open_error == 0) DeleteFileW(temporary_name.c_str());
        return written;
    }
    return rename_replacing(temporary, path);  // on a failure the whole temporary stays
}

}  // namespace

std::expected<void, std::string> rename_replacing(const std::filesystem::path& from,
                                                  const std::filesystem::path& path) {
    if (!MoveFileExW(win32::system_path(from).c_str(), win32::system_path(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return last_error();
    return {};
}

std::expected<std::filesystem::path, std::string> write_temporary_durably(const std::filesystem::path& path,
                                                                          std::string_view bytes) {
    const std::filesystem::path temporary = own_temporary(path);
    DWORD open_error = 0;
    if (auto written = write_with(temporary, bytes, CREATE_NEW, &open_error); !written) {
        if (open_error == 0) DeleteFileW(win32::system_path(temporary).c_str());
        return std::unexpected(written.error());
    }
    return temporary;
}

std::expected<void, std::string> replace_file_durably(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    // An interrupted write leaves its temporary; anything else under that name (a link above all) stays, and
    // the exclusive creation then fails rather than write through it.
    const std::wstring temporary_name = win32::system_path(temporary);
    const DWORD attributes = GetFileAttributesW(temporary_name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        DeleteFileW(temporary_name.c_str());
    return replace_through(path, temporary, bytes);
}

std::expected<void, std::string> replace_shared_file_durably(const std::filesystem::path& path,
                                                             std::string_view bytes) {
    return replace_through(path, own_temporary(path), bytes);
}

std::expected<std::string, int> read_whole_file(const std::filesystem::path& path, std::size_t max_bytes) {
    const std::wstring name = win32::system_path(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::unexpected(EISDIR);
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::unexpected(errno_from_win32(GetLastError()));
    // A pipe or a device (a name such as CON) could wait for ever: only a file on a disk is read.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return std::unexpected(not_a_regular_file);
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            const DWORD error = GetLastError();
            CloseHandle(file);
            return std::unexpected(errno_from_win32(error));
        }
        if (got == 0) break;
        bytes.append(buffer, got);
        if (bytes.size() > max_bytes) {
            CloseHandle(file);
            return std::unexpected(EFBIG);
        }
    }
    CloseHandle(file);
    return bytes;
}

bool has_read_only_attribute(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(win32::system_path(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace reelwarden::platform
