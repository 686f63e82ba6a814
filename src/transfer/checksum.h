#pragma once
// XXH64 checksums of whole files read from the medium, and the two verifications built on them.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>

#include "plan/plan.h"
#include "platform/file_io.h"
#include "settings/ingest.h"
#include "transfer/copy_result.h"

namespace reelwarden::transfer {

// XXH64 (seed 0) of the whole file, read past the page cache in 4 MiB requests; adds each read's bytes
// to `counter`. Once `stop` is set, read before each request, it ends with an error: a large file's read then
// stops within one request.
platform::FileResult<std::uint64_t> xxh64_file(const std::filesystem::path& path, std::atomic<std::uint64_t>& counter,
                                               const std::atomic<bool>* stop = nullptr);

// Nothing when the file at `path`, which must still be the file `identity`, has checksum `expected`.
// Otherwise the error; the file is left to its writer, who removes it.
platform::FileResult<void> verify_destination_file(const std::filesystem::path& path, platform::FileIdentity identity,
                                                   std::uint64_t expected, std::atomic<std::uint64_t>& counter);

// How a copy found on a destination stands against its source, both read from the medium. A JPEG copy
// matches also as the engine writes it: the source with a colour profile embedded. A copy of a size no copy of
// the source can have differs without a read.
struct CopyComparison {
    enum class Kind : std::uint8_t { Matches, Differs, CopyUnreadable, SourceUnreadable };
    Kind kind = Kind::Differs;
    std::uint64_t copy_checksum = 0;     // of the copy as it is, when it was read
    platform::FileError source_error{};  // why the source could not be read (SourceUnreadable)
    bool operator==(const CopyComparison&) const = default;
};
// `source_checksum`, when given, holds the source's checksum once it was read, and is read from there by the
// next comparison with the same source: a card's file is read once for all the copies it is compared with.
CopyComparison compare_with_source(const std::filesystem::path& copy, const std::filesystem::path& source,
                                   std::optional<std::uint64_t>* source_checksum = nullptr);

// The same, which ends once `stop` is set (read before each 4 MiB request of either file), with nothing: the
// check of a large copy stops within a request.
std::optional<CopyComparison> compare_with_source(const std::filesystem::path& copy,
                                                  const std::filesystem::path& source, const std::atomic<bool>& stop,
                                                  std::optional<std::uint64_t>* source_checksum = nullptr);

// The last step of every route that copies a source (batched, streamed, held in memory): with Source
// verification a second read of the source must give `first()`, the checksum of the bytes its copies were made
// from, asked for only then (a file held in memory with a profile added has it yet to compute). A read that
// fails or gives another checksum fails the file as a whole, once every copy of `files` whose result is empty
// (in place) has been removed; copies that failed are not touched. Otherwise the outcome is `written`.
CopyResult verify_source_reread(settings::Verification verification, const std::function<std::uint64_t()>& first,
                                std::span<const plan::PlannedFile> files, CopyWritten written);

}  // namespace reelwarden::transfer
