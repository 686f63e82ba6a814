#pragma once
// Every copy is written as "<name>.part" beside its final name and takes that name only when complete:
// flushed, its size checked, its time set, and only while the name is still free.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "base/channel.h"
#include "plan/plan.h"
#include "platform/file_io.h"
#include "platform/mount_presence.h"

namespace reelwarden::transfer {

// One read of the source, shared read-only by every writer.
struct Chunk {
    std::shared_ptr<const std::byte[]> bytes;
    std::size_t size = 0;
};


std::filesystem::path part_path_for(const std::filesystem::path& path);

// Refuses to write when the destination's volume is gone, so nothing lands in an empty mount point.
platform::FileResult<void> check_volume(const platform::MountPresence* volume);

// Creates the missing folders, removes a stale part file and creates `part_path` exclusively.
platform::FileResult<platform::File> create_part_file(const std::filesystem::path& final_path,
                                                      const std::filesystem::path& part_path,
                                                      const platform::MountPresence* volume = nullptr);

// "size mismatch: expected {} bytes, got {} bytes".
platform::FileResult<void> check_copied_size(std::uint64_t expected, std::uint64_t actual);

// Renames the finished part file onto the entry's destination path unless something appeared there, then
// sets the copy's modification time.
platform::FileResult<void> finalize_part_file(const plan::PlannedFile& entry, const std::filesystem::path& part_path,
                                              const platform::MountPresence* volume = nullptr);

struct WriterContext {
    Receiver<Chunk> chunks{nullptr};  // bounded; the reader drops its sending end after the last chunk
    const plan::PlannedFile* entry = nullptr;
    std::uint64_t planned_size = 0;
    const std::atomic<bool>* source_failed = nullptr;    // set by the reader before it closes the channel
    const std::optional<std::uint64_t>* digest = nullptr;  // likewise
    std::atomic<std::uint64_t>* progress = nullptr;       // this writer alone adds to it
    bool verify_destination = false;
    const platform::MountPresence* volume = nullptr;      // the destination's volume, when known
};

// The body of one destination's writer thread: nothing when the copy is in place, else its error (and
// no part file left). Closes the receiving end as soon as it takes no more chunks.
std::optional<platform::FileError> copy_writer_thread_main(WriterContext& context);

}  // namespace reelwarden::transfer
