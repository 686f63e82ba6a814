#pragma once
// Every copy is written as "<name>.part" beside its final name and takes that name only when complete:
// flushed, its size checked, its time set, and only while the name is still free.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "plan/plan.h"
#include "platform/file_io.h"
#include "platform/mount_presence.h"
#include "transfer/naming_permit.h"

namespace reelwarden::transfer {

// One read of the source, shared read-only by every writer.
struct Chunk {
    std::shared_ptr<const std::byte[]> bytes;
    std::size_t size = 0;
};

// The part files one run holds on a destination, by identity: a locked part file among them is no other
// ingest's but this run's own, for another of its files under a name the drive takes for the same one.
class HeldParts {
public:
    void add(const platform::FileIdentity& identity);
    void remove(const platform::FileIdentity& identity);
    bool holds(const platform::FileIdentity& identity) const;

private:
    mutable std::mutex mutex_;
    std::vector<platform::FileIdentity> held_;
};

// What the copies to one destination share: the volume it was on at the start (none when unknown), so that
// nothing is written into a mount point whose volume is gone; whether its file system refused to lock a
// part file, noted by the first copy that met it; and the part files the run holds there.
struct DestinationVolume {
    const platform::MountPresence* presence = nullptr;
    std::atomic<bool> unlocked{false};
    HeldParts held_parts{};
};

// "<name>.part" beside the copy. A name too long to take the suffix within 255 bytes is cut on a UTF-8
// boundary and given a short hash of the whole name, so the part name stays unique and still ends in ".part".
std::filesystem::path part_path_for(const std::filesystem::path& path);

// Another ingest was writing the copy's name, gave it a file, or replaced the part file, while this run wrote
// its copy: what stands under the name is to be judged once that copy ends.
bool is_taken_by_another_ingest(const platform::FileError& error);

// Refuses to write when the destination's volume is gone, so nothing lands in an empty mount point.
platform::FileResult<void> check_volume(const DestinationVolume* volume);

// "size mismatch: expected {} bytes, got {} bytes".
platform::FileResult<void> check_copied_size(std::uint64_t expected, std::uint64_t actual);

// Removes the part file of `final_path` when it is stale: left by an ingest that ended, so nobody holds
// its lock. A locked one belongs to an ingest still writing that name, and is an error: `locked_elsewhere`,
// or `already_exists` when it is one the run holds on `volume`. Where the file system cannot lock, every
// part file counts as stale.
platform::FileResult<void> clear_stale_part(const std::filesystem::path& final_path,
                                            const DestinationVolume* volume = nullptr);

// One copy in progress. Its part file stays locked while this object holds it, so a second ingest
// writing the same name sees it is live and neither removes nor renames it. Destroying an unfinished
// part file removes it. Where the file system cannot lock, the copy goes on unlocked (and the volume
// notes it): the exclusive creation and the rename that never replaces still guard the name.
class PartFile {
public:
    // Creates the missing folders, clears a stale part file and creates the part file exclusively; a
    // failure leaves no part file.
    static platform::FileResult<PartFile> create(const plan::PlannedFile& entry, DestinationVolume* volume = nullptr);

    PartFile(PartFile&& other) noexcept;
    PartFile& operator=(PartFile&&) = delete;
    ~PartFile() { abandon(); }

    platform::FileResult<void> write_all(std::span<const std::byte> bytes) { return file_.write_all(bytes); }

    // Starts writing what was written so far back to the device, so that a later finish waits less.
    void start_write_back() { file_.start_write_back(); }

    // Flushes the data, checks the size, sets the time, reads the copy back from the medium when
    // `checksum` is given (adding what it reads to `counter`), and only then gives it its final name,
    // while that name is free and the part file is still this one, once `permit` (if any) allows it.
    platform::FileResult<void> finish(std::uint64_t expected_size, std::optional<std::uint64_t> checksum,
                                      std::atomic<std::uint64_t>& counter, NamingPermit* permit = nullptr);
    // The same for a part file whose data was flushed already (by flush_together).
    platform::FileResult<void> finish_flushed(std::uint64_t expected_size, std::optional<std::uint64_t> checksum,
                                              std::atomic<std::uint64_t>& counter, NamingPermit* permit = nullptr);

    // Flushes the data of part files of one destination to the device together, with what each one's own
    // flush would tell: a destination's device then commits a group of copies in one go.
    static std::vector<platform::FileResult<void>> flush_together(std::span<PartFile* const> parts);

    // Removes the part file, as long as the name still stands for it, and the folders made for it that
    // stayed empty; nothing after a finish.
    void abandon();

private:
    PartFile(platform::File file, const plan::PlannedFile& entry, std::filesystem::path part_path,
             DestinationVolume* volume, platform::FileIdentity identity,
             std::vector<std::filesystem::path> made_folders);
    platform::FileResult<void> put_in_place();
    platform::FileResult<void> unless_replaced(platform::FileResult<void> result) const;
    platform::FileResult<void> kept_time();
    void release();

    platform::File file_;  // writes the copy and holds its lock until the copy has its name
    const plan::PlannedFile* entry_ = nullptr;
    std::filesystem::path part_path_;
    DestinationVolume* volume_ = nullptr;
    platform::FileIdentity identity_;
    std::vector<std::filesystem::path> made_folders_;  // deepest first
    bool open_ = true;                                 // false once renamed or removed
};

struct WriterContext {
    std::function<std::optional<Chunk>()> next_chunk;  // waits for the file's next chunk; none after its last
    std::function<void()> stop;                        // the writer takes no more chunks of this file
    const plan::PlannedFile* entry = nullptr;
    std::uint64_t planned_size = 0;
    const std::atomic<bool>* source_failed = nullptr;      // set by the reader before the file's last chunk
    const std::optional<std::uint64_t>* digest = nullptr;  // likewise
    std::atomic<std::uint64_t>* progress = nullptr;        // this writer alone adds to it
    bool verify_destination = false;
    DestinationVolume* volume = nullptr;  // the destination's volume, when known
    NamingPermit* permit = nullptr;       // none: the copy takes its name when finished
};

// Writes one file from its chunks as a part file, not yet flushed: its error (and no part file left) when a
// write or the source failed. Calls `stop` as soon as it takes no more chunks.
platform::FileResult<PartFile> write_part_from_chunks(WriterContext& context);

// Finishes a part file written from its chunks (reading it back when the context asks) and puts it in place:
// nothing when the copy stands under its final name, else its error (and no part file left).
std::optional<platform::FileError> finish_part_from_chunks(PartFile& part, const WriterContext& context);

}  // namespace reelwarden::transfer
