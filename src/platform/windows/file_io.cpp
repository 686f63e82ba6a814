#include "platform/file_io.h"

#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_ops.h"
#include "platform/windows/file_errors.h"
#include "platform/windows/win32.h"

namespace reelwarden::platform {
namespace {

using win32::handle_of;

std::unexpected<FileError> last_error() { return std::unexpected(file_error_from_win32(GetLastError())); }

// Others may read, write, rename and delete a file meanwhile, as on Linux.
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int open_file(const std::filesystem::path& path, DWORD access, DWORD disposition, DWORD flags) {
    return win32::descriptor_of(
        CreateFileW(win32::system_path(path).c_str(), access, share_all, nullptr, disposition, flags, nullptr));
}

FileResult<std::size_t> read_handle(int descriptor, std::span<std::byte> buffer, OVERLAPPED* at = nullptr) {
    DWORD got = 0;
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
    if (ReadFile(handle_of(descriptor), buffer.data(), wanted, &got, at)) return got;
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return 0;
    return std::unexpected(file_error_from_win32(error));
}

FileResult<BY_HANDLE_FILE_INFORMATION> information(int descriptor) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle_of(descriptor), &info)) return last_error();
    return info;
}

FileIdentity identity_from(const BY_HANDLE_FILE_INFORMATION& info) {
    return {info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

void close_handle(int& descriptor) {
    if (descriptor != -1) CloseHandle(handle_of(descriptor));
    descriptor = -1;
}

bool is_link(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

// The path the system reached an open file or folder by, in its drive-letter or share form without "\\?\".
FileResult<std::filesystem::path> final_path(int descriptor) {
    constexpr DWORD form = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    std::wstring text(MAX_PATH, L'\0');
    for (int tries = 0; tries < 2; ++tries) {
        const DWORD length = GetFinalPathNameByHandleW(handle_of(descriptor), text.data(),
                                                       static_cast<DWORD>(text.size()), form);
        if (length == 0) return last_error();
        if (length < text.size()) {
            text.resize(length);
            return win32::unprefixed(std::filesystem::path(text));
        }
        text.resize(length);  // the length it needs, with the closing null
    }
    return std::unexpected(file_error_from_win32(ERROR_MORE_DATA));
}

}  // namespace

FileError file_error_from_errno(int error_number) {
    FileErrorKind kind = FileErrorKind::other;
    switch (error_number) {
        case ENOSPC: kind = FileErrorKind::storage_full; break;
        case EEXIST: kind = FileErrorKind::already_exists; break;
        case ENOENT: kind = FileErrorKind::not_found; break;
        case EIO:
        case EROFS: kind = FileErrorKind::device_failed; break;
        case ENOTDIR: kind = FileErrorKind::not_a_folder; break;
        default: break;
    }
    return {kind, os_error_text(error_number)};
}

FileError not_a_regular_file_error() { return {FileErrorKind::other, "not a regular file"}; }

FileResult<File> File::open_for_reading(const std::filesystem::path& path) {
    const int descriptor = open_file(path, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (descriptor == -1) return last_error();
    File file(descriptor);
    // A reserved name (NUL, CON, COM1) opens a device, not a file on the disk.
    if (GetFileType(handle_of(descriptor)) != FILE_TYPE_DISK) return std::unexpected(not_a_regular_file_error());
    return file;
}

FileResult<File> File::open_no_follow(const std::filesystem::path& path) {
    const int descriptor = open_file(path, GENERIC_READ, OPEN_EXISTING,
                                     FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS);
    if (descriptor == -1) return last_error();
    File file(descriptor);
    auto info = information(descriptor);
    if (!info) return std::unexpected(info.error());
    if (is_link(info->dwFileAttributes))
        return std::unexpected(FileError{FileErrorKind::other, win32::error_text(ERROR_CANT_ACCESS_FILE)});
    return file;
}

FileResult<File> File::create_new(const std::filesystem::path& path) {
    // CREATE_NEW fails on anything under the name, a dangling link included.
    const int descriptor = open_file(path, GENERIC_WRITE | GENERIC_READ, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
    if (descriptor == -1) return last_error();
    return File(descriptor);
}

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close_handle(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}
File::~File() { close_handle(fd_); }

FileResult<std::size_t> File::read(std::span<std::byte> buffer) { return read_handle(fd_, buffer); }

FileResult<std::size_t> File::read_at(std::uint64_t offset, std::span<std::byte> buffer) {
    // Keeps the file position where the plain reads left it.
    LARGE_INTEGER position{};
    if (!SetFilePointerEx(handle_of(fd_), LARGE_INTEGER{}, &position, FILE_CURRENT)) return last_error();
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    auto got = read_handle(fd_, buffer, &at);
    SetFilePointerEx(handle_of(fd_), position, nullptr, FILE_BEGIN);
    return got;
}

FileResult<void> File::write_all(std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!WriteFile(handle_of(fd_), bytes.data(), wanted, &written, nullptr)) return last_error();
        if (written == 0) return std::unexpected(FileError{FileErrorKind::other, "failed to write whole buffer"});
        bytes = bytes.subspan(written);
    }
    return {};
}

FileResult<void> File::sync() {
    if (!FlushFileBuffers(handle_of(fd_))) return last_error();
    return {};
}

// Windows has no call that starts the write-back without waiting for it; the flush at the end does it all.
void File::start_write_back() {}

// Flushing a whole volume needs an administrator's handle to it: the files' own flushes run side by side.
std::vector<FileResult<void>> sync_together(std::span<File* const> files) { return sync_side_by_side(files); }

FileResult<std::uint64_t> File::size() const {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_of(fd_), &size)) return last_error();
    return static_cast<std::uint64_t>(size.QuadPart);
}

FileResult<FileIdentity> File::identity() const {
    auto info = information(fd_);
    if (!info) return std::unexpected(info.error());
    return identity_from(*info);
}

FileResult<FileStamp> File::stamp() const {
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(handle_of(fd_), FileBasicInfo, &basic, sizeof basic)) return last_error();
    auto size = this->size();
    if (!size) return std::unexpected(size.error());
    return FileStamp{*size, win32::file_time_of(basic.LastWriteTime), win32::file_time_of(basic.ChangeTime)};
}

FileResult<void> File::set_modified(base::FileTime time) {
    // The access time is left as it is.
    const FILETIME written = win32::filetime_of(time);
    if (!SetFileTime(handle_of(fd_), nullptr, nullptr, &written)) return last_error();
    return {};
}

FileResult<bool> File::keeps_modified(base::FileTime time) const {
    FILETIME written{};
    if (!GetFileTime(handle_of(fd_), nullptr, nullptr, &written)) return last_error();
    const base::FileTime kept = win32::file_time_of(written);
    return (kept > time ? kept - time : time - kept) <= modified_time_grain;
}

FileResult<LockAttempt> File::try_lock() {
    // Windows locks are mandatory for the bytes they cover: one byte far past any data stands in for the
    // advisory lock, so readers of the file are never blocked.
    OVERLAPPED at{};
    at.Offset = 0xFFFFFFFEu;
    at.OffsetHigh = 0x7FFFFFFFu;
    if (LockFileEx(handle_of(fd_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return LockAttempt::taken;
    const DWORD error = GetLastError();
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return LockAttempt::held_elsewhere;
    // Some network redirectors (WebDAV, some NAS) cannot lock byte ranges.
    if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION) return LockAttempt::unsupported;
    return std::unexpected(file_error_from_win32(error));
}

bool File::remove_on_close() {
    // Opened again through this handle, not by the name, for the right to delete: held from the start, it would
    // keep every reader that does not share deletion out of the file while it is written.
    const HANDLE deleter = ReOpenFile(handle_of(fd_), DELETE, share_all, 0);
    if (deleter == INVALID_HANDLE_VALUE) return false;
    FILE_DISPOSITION_INFO removed{TRUE};
    const bool marked = SetFileInformationByHandle(deleter, FileDispositionInfo, &removed, sizeof removed) != 0;
    CloseHandle(deleter);
    return marked;
}

FileResult<void> File::close() {
    const int descriptor = std::exchange(fd_, -1);
    if (descriptor != -1 && !CloseHandle(handle_of(descriptor))) return last_error();
    return {};
}

FileResult<UncachedReader> UncachedReader::open(const std::filesystem::path& path) {
    const int direct = open_file(path, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_NO_BUFFERING | FILE_FLAG_SEQUENTIAL_SCAN);
    if (direct != -1) {
        UncachedReader reader(direct, true);
        if (GetFileType(handle_of(direct)) != FILE_TYPE_DISK) return std::unexpected(not_a_regular_file_error());
        return reader;
    }
    if (GetLastError() != ERROR_INVALID_PARAMETER) return last_error();
    // The file system refuses unbuffered reads (some network redirectors): read through a flushed cache.
    UncachedReader reader(open_file(path, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN), false);
    if (reader.fd_ == -1) return last_error();
    if (auto flushed = reader.fall_back_to_cache_drop(); !flushed) return std::unexpected(flushed.error());
    return reader;
}

UncachedReader::UncachedReader(UncachedReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), direct_(other.direct_) {}
UncachedReader& UncachedReader::operator=(UncachedReader&& other) noexcept {
    if (this != &other) {
        close_handle(fd_);
        fd_ = std::exchange(other.fd_, -1);
        direct_ = other.direct_;
    }
    return *this;
}
UncachedReader::~UncachedReader() { close_handle(fd_); }

// Windows cannot drop a file's cached pages from outside; what is left is reading with the cache.
FileResult<void> UncachedReader::fall_back_to_cache_drop() {
    direct_ = false;
    return {};
}

FileResult<FileIdentity> UncachedReader::identity() const {
    auto info = information(fd_);
    if (!info) return std::unexpected(info.error());
    return identity_from(*info);
}

FileResult<std::size_t> UncachedReader::read(std::span<std::byte> buffer) { return read_handle(fd_, buffer); }

std::filesystem::path absolute_path(const std::filesystem::path& path) { return win32::full_path(path); }

std::filesystem::path parent_folder(const std::filesystem::path& path) {
    const std::filesystem::path plain = std::filesystem::path(win32::unprefixed(path)).make_preferred();
    const std::wstring& text = plain.native();
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == L'\\') --end;
    if (end <= win32::root_of(plain).native().size()) return path;
    return plain.parent_path();
}

FileResult<void> create_folders(const std::filesystem::path& folder) {
    const std::filesystem::path absolute = win32::full_path(folder);
    // From the root on: a share's server and name are no folders to make.
    std::filesystem::path partial = win32::root_of(absolute);
    const std::filesystem::path below = std::filesystem::path(absolute.native().substr(partial.native().size()));
    if (!below.has_relative_path()) {
        const DWORD attributes = GetFileAttributesW(win32::system_path(absolute).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return last_error();
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {};
        return std::unexpected(file_error_from_win32(ERROR_DIRECTORY));
    }
    for (const auto& part : below.relative_path()) {
        partial /= part;
        if (part.empty()) continue;  // a trailing separator
        if (CreateDirectoryW(win32::system_path(partial).c_str(), nullptr)) continue;
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesW(win32::system_path(partial).c_str());
        if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        return std::unexpected(file_error_from_win32(error));
    }
    return {};
}

FileResult<void> rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING the system refuses a taken name in the same step as the rename.
    if (MoveFileExW(win32::system_path(from).c_str(), win32::system_path(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return {};
    return last_error();
}

void sync_folder(const std::filesystem::path& folder) {
    // A folder's handle opened for writing can be flushed on NTFS; elsewhere this fails and is let go.
    int descriptor = open_file(folder.empty() ? std::filesystem::path(".") : folder, GENERIC_WRITE, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS);
    if (descriptor == -1) return;
    FlushFileBuffers(handle_of(descriptor));
    close_handle(descriptor);
}

std::optional<FileIdentity> identity_of(const std::filesystem::path& path) {
    int descriptor = open_file(path, 0, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS);
    if (descriptor == -1) return std::nullopt;
    auto info = information(descriptor);
    close_handle(descriptor);
    if (!info) return std::nullopt;
    return identity_from(*info);
}

std::optional<FileIdentity> identity_followed(const std::filesystem::path& path) {
    int descriptor = open_file(path, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (descriptor == -1) return std::nullopt;
    auto info = information(descriptor);
    close_handle(descriptor);
    if (!info) return std::nullopt;
    return identity_from(*info);
}

std::filesystem::path resolved_path(const std::filesystem::path& path) {
    const std::filesystem::path full = win32::full_path(path);
    // The deepest part that exists and that the system can name is opened, following every link and junction
    // on it, and named by the system as it reached it; the parts below it follow as written. A part too deep
    // for Wine to name is named so by its nearest folder, in the spelling of every other path it names.
    std::vector<std::filesystem::path> missing;  // deepest first
    for (std::filesystem::path existing = full;; existing = parent_folder(existing)) {
        int descriptor = open_file(existing, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
        if (descriptor != -1) {
            auto reached = final_path(descriptor);
            close_handle(descriptor);
            if (reached) {
                for (auto part = missing.rbegin(); part != missing.rend(); ++part) *reached /= *part;
                return *reached;
            }
        }
        // At the root with no name on the way: a volume without a drive letter or share name, a share that
        // does not answer.
        if (parent_folder(existing) == existing) return full;
        missing.push_back(existing.filename());
    }
}

FileResult<std::filesystem::path> reached_path(const std::filesystem::path& path) {
    int descriptor = open_file(path, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (descriptor == -1) return last_error();
    auto reached = final_path(descriptor);
    close_handle(descriptor);
    return reached;
}

bool path_exists(const std::filesystem::path& path) {
    int descriptor = open_file(path, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (descriptor == -1) return false;
    close_handle(descriptor);
    return true;
}

void remove_quietly(const std::filesystem::path& path) { DeleteFileW(win32::system_path(path).c_str()); }

void remove_empty_folder(const std::filesystem::path& folder) {
    const std::wstring name = win32::system_path(folder);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) || is_link(attributes))
        return;
    RemoveDirectoryW(name.c_str());
}

}  // namespace reelwarden::platform
