#pragma once
// The file operations of a copy: exclusive creation, whole writes, flushing to the device, times, a rename
// that never replaces, and reads that bypass the page cache.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

#include "base/file_time.h"

namespace reelwarden::platform {

// Only the transfer job decides what a kind means for a destination (full, vanished).
enum class FileErrorKind : std::uint8_t { storage_full, already_exists, invalid_data, not_found, unexpected_eof, other };

struct FileError {
    FileErrorKind kind = FileErrorKind::other;
    std::string text;  // for an OS error: the system's message, then " (os error N)"
    bool operator==(const FileError&) const = default;
};

FileError file_error_from_errno(int error_number);

template <typename T>
using FileResult = std::expected<T, FileError>;

// An open file descriptor, closed when the object goes.
class File {
public:
    // Reads through the page cache; others may read, write and delete the file meanwhile.
    static FileResult<File> open_for_reading(const std::filesystem::path& path);
    // Write only; fails when anything (also a dangling link) is already under that name.
    static FileResult<File> create_new(const std::filesystem::path& path);

    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    // 0 at the end of the file; an interrupted read is repeated, a broken pipe counts as the end.
    FileResult<std::size_t> read(std::span<std::byte> buffer);
    // Writes every byte; a write that accepts nothing is an error.
    FileResult<void> write_all(std::span<const std::byte> bytes);
    // Flushes the data to the device.
    FileResult<void> sync();
    FileResult<std::uint64_t> size() const;
    FileResult<void> set_modified(FileTime time);
    FileResult<void> close();

private:
    explicit File(int descriptor) : fd_(descriptor) {}
    int fd_ = -1;
};

// Reads a whole file past the page cache (O_DIRECT), so a verify checks the medium and not memory. Where
// the file system refuses O_DIRECT, it flushes the file and drops its cached pages instead.
class UncachedReader {
public:
    static constexpr std::size_t alignment = 4096;

    static FileResult<UncachedReader> open(const std::filesystem::path& path);

    UncachedReader(UncachedReader&& other) noexcept;
    UncachedReader& operator=(UncachedReader&& other) noexcept;
    UncachedReader(const UncachedReader&) = delete;
    UncachedReader& operator=(const UncachedReader&) = delete;
    ~UncachedReader();

    // `buffer` must start on an `alignment` boundary and be a multiple of it long. 0 at the end.
    FileResult<std::size_t> read(std::span<std::byte> buffer);
    bool bypasses_cache() const { return direct_; }

private:
    UncachedReader(int descriptor, bool direct) : fd_(descriptor), direct_(direct) {}
    FileResult<void> fall_back_to_cache_drop();
    int fd_ = -1;
    bool direct_ = false;
};

// Creates the folder and every missing folder above it; an existing folder is no error.
FileResult<void> create_folders(const std::filesystem::path& folder);

// Renames `from` to `to` only while nothing is under `to`: renameat2(RENAME_NOREPLACE), or link and unlink
// where the file system lacks it. Fails with already_exists when the name is taken.
FileResult<void> rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to);

// Flushes a folder's entries to the device, so a rename into it survives a power loss. Best effort: file
// systems that cannot flush a folder are not an error.
void sync_folder(const std::filesystem::path& folder);

// True when the path's attributes can be read (following links).
bool path_exists(const std::filesystem::path& path);

// Sets the last-write time only; the last-access time stays.
FileResult<void> set_modified(const std::filesystem::path& path, FileTime time);

// Removes a file; any failure, also that nothing is there, is ignored.
void remove_quietly(const std::filesystem::path& path);

}  // namespace reelwarden::platform
