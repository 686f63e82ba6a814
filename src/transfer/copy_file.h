#pragma once
// Copies one source file to every live destination, reading the source once.
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "plan/plan.h"
#include "platform/file_io.h"
#include "platform/mount_presence.h"
#include "transfer/transfer_events.h"

namespace reelwarden::transfer {

class DestinationWriter;

struct CopyFailed {
    platform::FileError error;
    std::optional<std::uint64_t> read_position;  // bytes read before a read error while streaming
};

struct CopyWritten {
    std::vector<std::optional<platform::FileError>> results;  // per entry; empty: the copy is in place
    std::optional<std::uint64_t> hash;                        // XXH64 of the bytes written
    std::optional<std::uint64_t> written_size;  // the copies' size where it is not the source's (a profile added)
};

// Failed: no copy of the file was left anywhere. Written: per-destination outcomes.
using CopyResult = std::variant<CopyFailed, CopyWritten>;

// `files`: the file's entries on its live destinations, never empty; `writers`: the writer of each entry's
// destination; `volumes`: one per entry (or null) to refuse writing into a mount point whose volume is gone.
// Blocks until every writer has finished the file.
CopyResult copy_file_to_destinations(std::span<const plan::PlannedFile> files, std::span<DestinationWriter* const> writers,
                                     std::span<const platform::MountPresence* const> volumes,
                                     Verification verification, bool hashing, ProgressSink& progress);

}  // namespace reelwarden::transfer
