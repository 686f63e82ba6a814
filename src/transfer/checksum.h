#pragma once
// XXH64 checksums of whole files read from the medium, and the two verifications built on them.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "plan/plan.h"
#include "platform/file_io.h"

namespace reelwarden::transfer {

// XXH64 (seed 0) of the whole file, read past the page cache in 4 MiB requests; adds each read's bytes
// to `counter`.
platform::FileResult<std::uint64_t> xxh64_file(const std::filesystem::path& path, std::atomic<std::uint64_t>& counter);

// Nothing when the file at `path`, which must still be the file `identity`, has checksum `expected`.
// Otherwise the error; the file is left to its writer, who removes it.
platform::FileResult<void> verify_destination_file(const std::filesystem::path& path, platform::FileIdentity identity,
                                                   std::uint64_t expected, std::atomic<std::uint64_t>& counter);

// How a copy found on a destination stands against its source, both read from the medium. A JPEG copy
// matches also as the engine writes it: the source with a colour profile embedded.
struct CopyComparison {
    enum class Kind : std::uint8_t { Matches, Differs, CopyUnreadable, SourceUnreadable };
    Kind kind = Kind::Differs;
    std::uint64_t copy_checksum = 0;  // of the copy as it is, when it could be read
    bool operator==(const CopyComparison&) const = default;
};
CopyComparison compare_with_source(const std::filesystem::path& copy, const std::filesystem::path& source);

// A second read of the source must give `first`. On error, every copy whose result is empty (in place)
// has been removed; copies that failed are not touched.
platform::FileResult<void> verify_source_reread(const std::filesystem::path& source_path, std::uint64_t first,
                                                std::span<const plan::PlannedFile> files,
                                                std::span<const std::optional<platform::FileError>> results);

}  // namespace reelwarden::transfer
