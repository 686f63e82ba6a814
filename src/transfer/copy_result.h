#pragma once
// How one source file went on its live destinations, whichever route copied it.
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "platform/file_io.h"

namespace reelwarden::transfer {

struct CopyFailed {
    platform::FileError error;
    std::optional<std::uint64_t> read_position;  // bytes read before a read error while streaming
    bool source_changed = false;                 // read whole, but it changed meanwhile: no read error
};

struct CopyWritten {
    std::vector<std::optional<platform::FileError>> results;  // per entry; empty: the copy is in place
    std::optional<std::uint64_t> hash;                        // XXH64 of the bytes written
    std::optional<std::uint64_t> written_size;  // the copies' size where it is not the source's (a profile added)
};

// Failed: no copy of the file was left anywhere. Written: per-destination outcomes.
using CopyResult = std::variant<CopyFailed, CopyWritten>;

}  // namespace reelwarden::transfer
