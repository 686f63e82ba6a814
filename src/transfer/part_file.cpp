#include "transfer/part_file.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>

#include "base/escaped_name.h"
#include "base/utf8_path.h"
#include "base/xxh64.h"
#include "platform/file_io.h"
#include "transfer/checksum.h"

namespace reelwarden::transfer {
namespace {

using platform::FileError;
using platform::FileErrorKind;

constexpr std::size_t max_name_bytes = 255;
constexpr std::string_view part_suffix = ".part";

std::unexpected<FileError> other_error(std::string text) {
    return std::unexpected(FileError{FileErrorKind::other, std::move(text)});
}

// The name's part file is locked: another ingest is copying the same file to the same name right now.
std::unexpected<FileError> written_elsewhere(const std::filesystem::path& path) {
    return std::unexpected(FileError{FileErrorKind::locked_elsewhere,
                                     fmt::format("{} is being written by another ingest", base::escaped_path(path))});
}

// The name's part file is one this run holds: the drive takes the name for that of another file of the run.
std::unexpected<FileError> held_by_this_run(const std::filesystem::path& path) {
    return std::unexpected(FileError{
        FileErrorKind::already_exists,
        fmt::format("{} is, on this drive, the name of another file of this ingest", base::escaped_path(path))});
}

std::unexpected<FileError> appeared(const std::filesystem::path& path) {
    return std::unexpected(
        FileError{FileErrorKind::taken_meanwhile, fmt::format("{} appeared during ingest", base::escaped_path(path))});
}

// Where the file system cannot lock, another ingest takes a part file being written for a stale one, removes it
// and writes its own: the name is that ingest's, as one it holds locked.
std::unexpected<FileError> replaced_by_another_ingest(const std::filesystem::path& part_path) {
    return std::unexpected(FileError{FileErrorKind::taken_meanwhile,
                                     fmt::format("{} was replaced by another ingest", base::escaped_path(part_path))});
}

// Where the drive cannot lock, a part file that changed within these seconds is taken for another ingest's copy
// under way, which writes it and sets its time: one that an ended ingest left stops changing.
constexpr std::uint64_t seconds_a_live_part_changes_within = 5;

bool changed_lately(const platform::File& part) {
    const auto stamp = part.stamp();
    if (!stamp) return false;
    const auto since_epoch = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch());
    const base::FileTime now = base::file_time_unix_epoch +
                               static_cast<base::FileTime>(since_epoch.count()) * base::file_time_units_per_second;
    return stamp->changed + seconds_a_live_part_changes_within * base::file_time_units_per_second > now;
}

bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::filesystem::path part_path_for(const std::filesystem::path& path) {
    const std::string name = base::utf8_path(path.filename());
    if (name.size() + part_suffix.size() <= max_name_bytes) {
        std::filesystem::path part = path;
        part += base::path_from_utf8(part_suffix);
        return part;
    }
    const std::string tag = fmt::format("~{:08x}{}", base::xxh64(name) & 0xFFFFFFFFu, part_suffix);
    std::size_t keep = max_name_bytes - tag.size();
    while (keep > 0 && is_continuation_byte(name[keep])) --keep;
    return path.parent_path() / base::path_from_utf8(name.substr(0, keep) + tag);
}

bool is_taken_by_another_ingest(const FileError& error) {
    return error.kind == FileErrorKind::locked_elsewhere || error.kind == FileErrorKind::taken_meanwhile;
}

platform::FileResult<void> check_volume(const DestinationVolume* volume) {
    if (volume && volume->presence && !platform::still_present(*volume->presence))
        return std::unexpected(FileError{FileErrorKind::not_found, "the destination's volume is no longer mounted"});
    return {};
}

// A volume pulled between the check and the creation leaves its empty mount folder on the system disk,
// where the missing folders would be made: the volume is checked again and what was made taken back.
platform::FileResult<platform::File> create_in_new_folders(const std::filesystem::path& folder,
                                                           const std::filesystem::path& part_path,
                                                           const DestinationVolume* volume,
                                                           std::vector<std::filesystem::path>& missing) {
    // `missing`: deepest first
    for (auto at = folder; !at.empty() && at != platform::parent_folder(at) && !platform::path_exists(at);
         at = platform::parent_folder(at))
        missing.push_back(at);
    if (auto made = platform::create_folders(folder); !made) return std::unexpected(made.error());
    auto file = platform::File::create_new(part_path);
    if (auto present = check_volume(volume); !present) {
        if (file) {
            file = std::unexpected(present.error());
            platform::remove_quietly(part_path);
        }
        for (const auto& made : missing) platform::remove_empty_folder(made);
        missing.clear();
        return std::unexpected(present.error());
    }
    return file;
}

platform::FileResult<void> check_copied_size(std::uint64_t expected, std::uint64_t actual) {
    if (expected == actual) return {};
    return other_error(fmt::format("size mismatch: expected {} bytes, got {} bytes", expected, actual));
}

void HeldParts::add(const platform::FileIdentity& identity) {
    const std::lock_guard lock(mutex_);
    held_.push_back(identity);
}

void HeldParts::remove(const platform::FileIdentity& identity) {
    const std::lock_guard lock(mutex_);
    if (const auto at = std::find(held_.begin(), held_.end(), identity); at != held_.end()) held_.erase(at);
}

bool HeldParts::holds(const platform::FileIdentity& identity) const {
    const std::lock_guard lock(mutex_);
    return std::find(held_.begin(), held_.end(), identity) != held_.end();
}

platform::FileResult<void> clear_stale_part(const std::filesystem::path& final_path, const DestinationVolume* volume) {
    const std::filesystem::path part_path = part_path_for(final_path);
    auto existing = platform::File::open_no_follow(part_path);
    if (!existing) {
        // A link or something unreadable under the part name is nobody's copy in progress.
        if (existing.error().kind != FileErrorKind::not_found) platform::remove_quietly(part_path);
        return {};
    }
    // Asked before the lock, which a file system that cannot lock never shows held.
    if (auto identity = existing->identity(); volume && identity && volume->held_parts.holds(*identity))
        return held_by_this_run(final_path);
    auto locked = existing->try_lock();
    if (!locked) return std::unexpected(locked.error());
    if (*locked == platform::LockAttempt::held_elsewhere) return written_elsewhere(final_path);
    if (*locked == platform::LockAttempt::unsupported && changed_lately(*existing)) return written_elsewhere(final_path);
    // The name may have been taken over meanwhile by an ingest that removed this one first.
    if (auto identity = existing->identity(); identity && platform::identity_of(part_path) == *identity)
        platform::remove_quietly(part_path);
    return {};
}

PartFile::PartFile(platform::File file, const plan::PlannedFile& entry, std::filesystem::path part_path,
                   DestinationVolume* volume, platform::FileIdentity identity,
                   std::vector<std::filesystem::path> made_folders)
    : file_(std::move(file)),
      entry_(&entry),
      part_path_(std::move(part_path)),
      volume_(volume),
      identity_(identity),
      made_folders_(std::move(made_folders)) {}

PartFile::PartFile(PartFile&& other) noexcept
    : file_(std::move(other.file_)),
      entry_(other.entry_),
      part_path_(std::move(other.part_path_)),
      volume_(other.volume_),
      identity_(other.identity_),
      made_folders_(std::move(other.made_folders_)),
      open_(std::exchange(other.open_, false)) {}

platform::FileResult<PartFile> PartFile::create(const plan::PlannedFile& entry, DestinationVolume* volume) {
    if (auto present = check_volume(volume); !present) return std::unexpected(present.error());
    // A name another ingest gave a file since the plan was made would refuse the rename: nothing is written for it.
    if (platform::path_exists(entry.dest_path)) return appeared(entry.dest_path);
    std::filesystem::path part_path = part_path_for(entry.dest_path);
    // Folders and stale part files are seen to only when the creation meets them, which is seldom.
    auto file = platform::File::create_new(part_path);
    std::vector<std::filesystem::path> made_folders;
    if (!file && file.error().kind == FileErrorKind::not_found && entry.dest_path.has_parent_path())
        file = create_in_new_folders(entry.dest_path.parent_path(), part_path, volume, made_folders);
    if (!file && file.error().kind == FileErrorKind::already_exists) {
        if (auto cleared = clear_stale_part(entry.dest_path, volume); !cleared) return std::unexpected(cleared.error());
        file = platform::File::create_new(part_path);
        // Another ingest made its part file between the look at the stale one and this creation.
        if (!file && file.error().kind == FileErrorKind::already_exists) return written_elsewhere(entry.dest_path);
    }
    auto identity = file ? file->identity() : std::unexpected(file.error());
    if (!identity) {
        if (file) platform::remove_quietly(part_path);  // made by this call a moment ago
        for (const auto& folder : made_folders) platform::remove_empty_folder(folder);
        return std::unexpected(identity.error());
    }
    // From here on a failure removes the part file with `part`.
    PartFile part(std::move(*file), entry, std::move(part_path), volume, *identity, std::move(made_folders));
    auto locked = part.file_.try_lock();
    if (!locked) return std::unexpected(locked.error());
    // Another ingest took the lock between the creation and now: it removes this file as stale. Only the
    // holder of the lock removes it, or the two removals could take away the file the other makes next.
    if (*locked == platform::LockAttempt::held_elsewhere) {
        part.open_ = false;
        return written_elsewhere(entry.dest_path);
    }
    // Or it took the lock, removed this file as stale and let go before this lock: the name is that ingest's.
    // A name that reaches no file at all may also be a share gone since the creation: the file goes with
    // `part`, through its handle.
    if (const auto now = platform::identity_of(part.part_path_); now != part.identity_) {
        if (now) part.open_ = false;
        return written_elsewhere(entry.dest_path);
    }
    if (*locked == platform::LockAttempt::unsupported && volume) volume->unlocked.store(true);
    if (volume) volume->held_parts.add(part.identity_);
    return part;
}

platform::FileResult<void> PartFile::finish(std::uint64_t expected_size, std::optional<std::uint64_t> checksum,
                                            std::atomic<std::uint64_t>& counter, NamingPermit* permit) {
    if (auto synced = file_.sync(); !synced) return synced;
    return finish_flushed(expected_size, checksum, counter, permit);
}

std::vector<platform::FileResult<void>> PartFile::flush_together(std::span<PartFile* const> parts) {
    std::vector<platform::File*> files;
    files.reserve(parts.size());
    for (PartFile* part : parts) files.push_back(&part->file_);
    return platform::sync_together(files);
}

platform::FileResult<void> PartFile::finish_flushed(std::uint64_t expected_size, std::optional<std::uint64_t> checksum,
                                                    std::atomic<std::uint64_t>& counter, NamingPermit* permit) {
    auto size = file_.size();
    if (!size) return unless_replaced(std::unexpected(size.error()));
    if (auto checked = check_copied_size(expected_size, *size); !checked) return checked;
    if (auto timed = file_.set_modified(entry_->source->modified); !timed) return unless_replaced(timed);
    // A final name always means a verified copy: the read-back happens while the copy is still a part file.
    if (checksum)
        if (auto verified = verify_destination_file(part_path_, identity_, *checksum, counter); !verified)
            return unless_replaced(verified);
    if (permit && !permit->wait()) return other_error("the file was not started");
    return put_in_place();
}

// Where the drive cannot lock, another ingest takes this part file for a stale one whenever it meets it, removes
// it and may write its own: a failure once that happened is theirs, the name to be judged.
platform::FileResult<void> PartFile::unless_replaced(platform::FileResult<void> result) const {
    if (result || platform::identity_of(part_path_) == identity_) return result;
    if (auto present = check_volume(volume_); !present) return present;
    return replaced_by_another_ingest(part_path_);
}

platform::FileResult<void> PartFile::put_in_place() {
    // The volume was checked before the part file was made; a part file that is not there any more tells
    // of a volume gone since, or of another ingest.
    if (platform::identity_of(part_path_) != identity_) {
        if (auto present = check_volume(volume_); !present) return present;
        return replaced_by_another_ingest(part_path_);
    }
    // The rename itself refuses a name that appeared meanwhile. The folder is flushed once for all its
    // copies, by the run.
    if (auto renamed = platform::rename_no_replace(part_path_, entry_->dest_path); !renamed) {
        if (renamed.error().kind == FileErrorKind::already_exists) return appeared(entry_->dest_path);
        return unless_replaced(renamed);
    }
    release();
    auto timed = kept_time();
    auto closed = file_.close();
    return timed ? closed : timed;
}

// Some file systems (FUSE FAT) give a renamed file the current time: it is set again under the final name
// when it did not stay.
platform::FileResult<void> PartFile::kept_time() {
    const base::FileTime time = entry_->source->modified;
    auto kept = file_.keeps_modified(time);
    if (kept && !*kept) {
        if (auto timed = file_.set_modified(time); !timed) return timed;
        kept = file_.keeps_modified(time);
    }
    if (!kept) return std::unexpected(kept.error());
    if (!*kept) return other_error("the drive did not keep the modification time");
    return {};
}

void PartFile::abandon() {
    if (!open_) return;
    // The file goes through this handle where the system allows: it reaches the file still when the share goes
    // away, also between the look at the name and the removal, so that the share holds no part file when it
    // answers again. A name that reaches another file is another ingest's and stays.
    if (const auto now = platform::identity_of(part_path_); now == identity_ || !now)
        if (!file_.remove_on_close() && now) platform::remove_quietly(part_path_);
    release();
    file_.close();
    for (const auto& folder : made_folders_) platform::remove_empty_folder(folder);
}

void PartFile::release() {
    open_ = false;
    if (volume_) volume_->held_parts.remove(identity_);
}

platform::FileResult<PartFile> write_part_from_chunks(WriterContext& context) {
    auto part = PartFile::create(*context.entry, context.volume);
    if (!part) {
        context.stop();
        return part;
    }
    while (auto chunk = context.next_chunk()) {
        if (auto written = part->write_all({chunk->bytes.get(), chunk->size}); !written) {
            context.stop();
            return std::unexpected(written.error());  // the part file goes with `part`
        }
        context.progress->fetch_add(chunk->size);
        part->start_write_back();  // the device writes while the next chunk comes, so the flush waits less
    }
    if (context.source_failed->load()) return other_error("source read failed");
    return part;
}

std::optional<FileError> finish_part_from_chunks(PartFile& part, const WriterContext& context) {
    const bool read_back = context.verify_destination && context.digest->has_value();
    if (auto finished = part.finish(context.planned_size, read_back ? *context.digest : std::nullopt, *context.progress,
                                    context.permit);
        !finished)
        return finished.error();
    return std::nullopt;
}

}  // namespace reelwarden::transfer
