#pragma once
// The file operations of a copy: exclusive creation, whole writes, flushing to the device, times, a rename
// that never replaces, and reads that bypass the page cache.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/file_time.h"

namespace reelwarden::platform {

// Only the transfer job decides what a kind means for a destination (full, vanished, dead). `device_failed`:
// the drive itself failed (an I/O error, a read-only file system); `drive_gone`: the drive no longer answers
// (its file system's driver ended, the device is gone), whatever the kernel still shows of it; `not_a_folder`:
// a folder on the way is a file; `locked_elsewhere`: another process holds the file's lock and is writing it;
// `taken_meanwhile`: a name found free took a file of another process before this one could take it.
enum class FileErrorKind : std::uint8_t {
    storage_full,
    already_exists,
    invalid_data,
    not_found,
    unexpected_eof,
    device_failed,
    drive_gone,
    not_a_folder,
    other,
    locked_elsewhere,
    taken_meanwhile
};

struct FileError {
    FileErrorKind kind = FileErrorKind::other;
    std::string text;  // for an OS error: the system's message, then " (os error N)"
    bool operator==(const FileError&) const = default;
};

FileError file_error_from_errno(int error_number);

// "not a regular file": a named pipe, a device node or a socket where a file to read was expected.
FileError not_a_regular_file_error();

template <typename T>
using FileResult = std::expected<T, FileError>;

// FAT keeps write times to 2 seconds; a time within this of the one set has taken.
inline constexpr base::FileTime modified_time_grain = 2 * base::file_time_units_per_second;

// Which file a descriptor or a name stands for: equal identities are one and the same file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// What changes when a file is written or its times are set; compared before and after a copy reads it.
struct FileStamp {
    std::uint64_t size = 0;
    base::FileTime modified = 0;
    base::FileTime changed = 0;  // the status-change time, which nobody can set back
    bool operator==(const FileStamp&) const = default;
};

// The file a name stands for, without following a link; none when nothing is there.
std::optional<FileIdentity> identity_of(const std::filesystem::path& path);

// The file or folder a name leads to, every link and junction on the way followed; none when nothing is there.
std::optional<FileIdentity> identity_followed(const std::filesystem::path& path);

// The folder above a path by its text, as parent_path gives it, but never above the root it starts from,
// which is its own: "/"; on Windows a drive's root and a share ("\\server\share", above which parent_path
// would go on to "\\server" and to "\", the working drive's root).
std::filesystem::path parent_folder(const std::filesystem::path& path);

// The path made absolute, with every link and junction on it followed as far as it exists (".." then
// leads up from where a link led); the rest is joined as it is written.
std::filesystem::path resolved_path(const std::filesystem::path& path);

// The path by which the system reaches an existing file or folder, every link and junction on it followed;
// an error where it cannot name it (Wine cannot name a path past a depth of about 300 characters), where
// resolved_path names it by the nearest folder it can name.
FileResult<std::filesystem::path> reached_path(const std::filesystem::path& path);

// What an attempt at a lock found: taken, held by another descriptor, or a file system that cannot lock
// (NFS without a lock manager, some FUSE and SMB mounts).
enum class LockAttempt : std::uint8_t { taken, held_elsewhere, unsupported };

// An open file descriptor, closed when the object goes.
class File {
public:
    // Reads through the page cache; others may read, write and delete the file meanwhile. Only a regular
    // file is opened, without waiting: a named pipe or a device node under the name is refused.
    static FileResult<File> open_for_reading(const std::filesystem::path& path);
    // Write only; fails when anything (also a dangling link) is already under that name.
    static FileResult<File> create_new(const std::filesystem::path& path);
    // Opens what is under the name for reading without following a link (a link fails as `other`).
    static FileResult<File> open_no_follow(const std::filesystem::path& path);

    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    // 0 at the end of the file; an interrupted read is repeated, a broken pipe counts as the end.
    FileResult<std::size_t> read(std::span<std::byte> buffer);
    // Reads at `offset` without moving the file position; 0 at or past the end of the file.
    FileResult<std::size_t> read_at(std::uint64_t offset, std::span<std::byte> buffer);
    // Writes every byte; a write that accepts nothing is an error.
    FileResult<void> write_all(std::span<const std::byte> bytes);
    // Flushes the data to the device.
    FileResult<void> sync();
    // Starts writing the file's dirty pages to the device without waiting; a hint, never an error.
    void start_write_back();
    FileResult<std::uint64_t> size() const;
    FileResult<FileIdentity> identity() const;
    FileResult<FileStamp> stamp() const;
    // Sets the last-write time together with the last-access time it already has (some FUSE file systems
    // ignore a call that sets the write time alone).
    FileResult<void> set_modified(base::FileTime time);
    // Whether the file's write time is `time`, to the 2-second grain of FAT: some file systems accept a
    // time and keep another.
    FileResult<bool> keeps_modified(base::FileTime time) const;
    // An exclusive advisory lock, held until the descriptor is closed; does not wait.
    FileResult<LockAttempt> try_lock();
    // Has the file removed once it is closed, reached by the open file rather than by its name, which may no
    // longer reach it (its share went away); a file made by create_new only. False where the system removes
    // files by name alone (Linux).
    bool remove_on_close();
    FileResult<void> close();

private:
    friend std::vector<FileResult<void>> sync_together(std::span<File* const> files);
    explicit File(int descriptor) : fd_(descriptor) {}
    int fd_ = -1;
};

// Flushes the data of several files of one destination to its device, with a result per file, each what that
// file's own flush would tell. Where the file system writes out and commits all its files in one call (ext4,
// XFS, Btrfs), that one call is made, which costs about what one file's flush costs; elsewhere the files'
// flushes run side by side.
std::vector<FileResult<void>> sync_together(std::span<File* const> files);

// The files' own flushes, several at a time.
std::vector<FileResult<void>> sync_side_by_side(std::span<File* const> files);

// Reads a whole file past the page cache (O_DIRECT), so a verify checks the medium and not memory. Where
// the file system refuses O_DIRECT, it flushes the file and drops its cached pages instead.
class UncachedReader {
public:
    static constexpr std::size_t alignment = 4096;

    // Only a regular file, as File::open_for_reading.
    static FileResult<UncachedReader> open(const std::filesystem::path& path);

    UncachedReader(UncachedReader&& other) noexcept;
    UncachedReader& operator=(UncachedReader&& other) noexcept;
    UncachedReader(const UncachedReader&) = delete;
    UncachedReader& operator=(const UncachedReader&) = delete;
    ~UncachedReader();

    // `buffer` must start on an `alignment` boundary and be a multiple of it long. 0 at the end.
    FileResult<std::size_t> read(std::span<std::byte> buffer);
    FileResult<FileIdentity> identity() const;
    bool bypasses_cache() const { return direct_; }

private:
    UncachedReader(int descriptor, bool direct) : fd_(descriptor), direct_(direct) {}
    FileResult<void> fall_back_to_cache_drop();
    int fd_ = -1;
    bool direct_ = false;
};

// The path made absolute against the working folder, "." and ".." taken away by their text. Every name
// stays as it is (Windows' own resolution would drop a trailing dot or space).
std::filesystem::path absolute_path(const std::filesystem::path& path);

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

// Removes a file; any failure, also that nothing is there, is ignored.
void remove_quietly(const std::filesystem::path& path);

// Removes a folder only when it is empty; a file or a link under that name stays. Failures are ignored.
void remove_empty_folder(const std::filesystem::path& folder);

}  // namespace reelwarden::platform
