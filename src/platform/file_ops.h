#pragma once
// Files written so that a failure or a crash never leaves a partial one, free names, and whole-file reads.
#include <cerrno>
#include <expected>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace reelwarden::platform {

// The text of an operating-system error: the system's message, then " (os error N)".
std::string os_error_text(int error_number);

// Writes `bytes` to a temporary of this writer's own beside `path` (own_temporary), flushes it to the device,
// and only then gives it the name `path`, never replacing a file, and flushes the folder: a write or a flush
// that fails leaves no file behind, whole or partial.
std::expected<void, std::string> write_new_file_durably(const std::filesystem::path& path, std::string_view bytes);

// As write_new_file_durably, but a taken name gives way to "<stem> (2)<extension>", then " (3)" and so on:
// the first free name is written. Returns the path written. Past " (1000)" it fails, naming the names tried.
std::expected<std::filesystem::path, std::string> write_new_file_under_free_name(const std::filesystem::path& path,
                                                                                 std::string_view bytes);

// As write_new_file_durably, but the flushed temporary is read back from the medium (read_back_matches) before
// it takes its name, as a copy is: one that reads back otherwise is removed, and the call fails.
std::expected<void, std::string> write_new_file_read_back(const std::filesystem::path& path, std::string_view bytes);

// As replace_shared_file_durably, with the temporary read back likewise before it replaces the file: one that
// reads back otherwise is removed, and the file stays as it was.
std::expected<void, std::string> replace_shared_file_read_back(const std::filesystem::path& path,
                                                               std::string_view bytes);

// Whether `file`, read past the page cache, holds exactly `bytes`; else why not, as a sentence's end ("the drive
// gave back other bytes than were written").
std::expected<void, std::string> read_back_matches(const std::filesystem::path& file, std::string_view bytes);

// Moves the whole file `from` onto `path`, replacing what is there in one step, and flushes the folder.
std::expected<void, std::string> rename_replacing(const std::filesystem::path& from, const std::filesystem::path& path);

// The name free names count through: `path` itself for 1, else "<stem> (<n>)<extension>" beside it.
std::filesystem::path numbered_name(const std::filesystem::path& path, int n);

// Writes `bytes` to a new own_temporary beside `path` and flushes it to the device; returns its name. A
// temporary the write or the flush failed in is removed.
std::expected<std::filesystem::path, std::string> write_temporary_durably(const std::filesystem::path& path,
                                                                          std::string_view bytes);

// Writes `bytes` to "<name>.tmp" beside `path`, flushes it, renames it onto `path` and flushes the folder,
// so a power loss leaves either the old or the new file, never a partial one. The temporary is created new
// and never followed: a stale regular one is removed first, anything else under its name fails the replace.
std::expected<void, std::string> replace_file_durably(const std::filesystem::path& path, std::string_view bytes);

// As replace_file_durably, through a temporary of this writer's own (own_temporary), for a file that
// writers in several programs may replace at the same moment.
std::expected<void, std::string> replace_shared_file_durably(const std::filesystem::path& path, std::string_view bytes);

// "<name>.<process id>-<n>.tmp" beside `path`: a name no other writer, in this program or another, uses.
std::filesystem::path own_temporary(const std::filesystem::path& path);

// For a temporary of own_temporary's form whose process no longer runs on this system (a writer killed before
// it named the file), the path it was written for; none for any other name.
std::optional<std::filesystem::path> left_by_gone_writer(const std::filesystem::path& temporary);

// Gives a whole file left under another name (as left_by_gone_writer finds) `path`, or the first free of
// "<stem> (2)<extension>", " (3)" … as write_new_file_under_free_name names its files, and flushes the folder.
// Returns the name given; on a failure the file stays where it was.
std::expected<std::filesystem::path, std::string> rename_to_free_name(const std::filesystem::path& from,
                                                                      const std::filesystem::path& path);

// The names a file set aside takes beside it: "<file><suffix>", then "<file><suffix>.<first_number>" and the
// numbers after it. The settings' and the upload queue's backups are ".bak", ".bak.2", ".bak.3" …
struct BackupNames {
    std::string_view suffix = ".bak";
    int first_number = 2;
};

// Moves a file that cannot be used aside to the first of `names` that no entry holds, never over another
// file: an earlier backup is what an earlier notice said was kept, and a name taken meanwhile gives way to
// the next. Flushes the folder. Returns the name it went to; on a failure the file stays where it was.
std::expected<std::filesystem::path, std::string> move_to_backup_name(const std::filesystem::path& file,
                                                                      BackupNames names = {});

// For a file that cannot be moved aside: writes `bytes` (its copy) as move_to_backup_name would name it, as
// write_new_file_durably writes a file, never over another one. Returns the name written.
std::expected<std::filesystem::path, std::string> write_to_backup_name(const std::filesystem::path& file,
                                                                       std::string_view bytes, BackupNames names = {});

// Whether a new file can be made at `path`: it is created (failing when the name is taken), closed and
// removed again; a failed removal is ignored.
bool can_create_file(const std::filesystem::path& path);

// The file exists and lacks its owner's write permission: the read-only attribute of this system.
bool has_read_only_attribute(const std::filesystem::path& path);

// What read_whole_file answers for a name that is neither a regular file nor a folder (a FIFO, a device,
// a socket): it is not read, since a read could wait for ever.
inline constexpr int not_a_regular_file = ENODEV;

// The whole file's bytes, or the errno of the failure (ENOENT for a missing file, EISDIR for a folder,
// not_a_regular_file, EFBIG for a file of more than `max_bytes`, of which no more than a buffer beyond
// them is read). Never waits for a writer.
std::expected<std::string, int> read_whole_file(const std::filesystem::path& path,
                                                std::size_t max_bytes = std::numeric_limits<std::size_t>::max());

// The text of a read_whole_file failure.
inline std::string read_failure_text(int error_number) {
    return error_number == not_a_regular_file ? std::string("it is not a regular file") : os_error_text(error_number);
}

}  // namespace reelwarden::platform
