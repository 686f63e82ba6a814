#pragma once
// Copies one source file to every live destination, reading the source once.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "plan/plan.h"
#include "platform/file_io.h"
#include "platform/mount_presence.h"
#include "transfer/source_file.h"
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

// A source opened and its first chunk read (and hashed), before its copy starts: made while the writers
// finish the file before it, it spares them waiting for that read. Nothing is written until the copy starts.
class SourceStart {
public:
    SourceStart(std::filesystem::path path, bool hashing);
    SourceStart(SourceStart&&) noexcept;
    SourceStart& operator=(SourceStart&&) noexcept;
    ~SourceStart();
    const std::filesystem::path& path() const { return path_; }

private:
    friend CopyResult copy_file_to_destinations(SourceStart, std::span<const plan::PlannedFile>,
                                                std::span<DestinationWriter* const>,
                                                std::span<const platform::MountPresence* const>, Verification,
                                                ProgressSink&, const std::function<void()>&);
    struct Reading;
    std::filesystem::path path_;
    std::unique_ptr<Reading> reading_;
};

// `start`: the source of `files`, as `files.front().source.path`; `files`: the file's entries on its live
// destinations, never empty; `writers`: the writer of each entry's destination; `volumes`: one per entry (or
// null) to refuse writing into a mount point whose volume is gone. `while_finishing` runs once the source was
// read whole and unchanged, while the writers finish their copies. Blocks until every writer has finished.
CopyResult copy_file_to_destinations(SourceStart start, std::span<const plan::PlannedFile> files,
                                     std::span<DestinationWriter* const> writers,
                                     std::span<const platform::MountPresence* const> volumes,
                                     Verification verification, ProgressSink& progress,
                                     const std::function<void()>& while_finishing = {});

}  // namespace reelwarden::transfer
