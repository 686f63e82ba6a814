#pragma once
// Files copied from memory: a small file, or a JPEG photo that receives a colour profile (rewritten in
// memory with it). The run reads such files whole and hands them to the destinations' writers in batches.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "color/default_profile.h"
#include "transfer/copy_file.h"

namespace reelwarden::transfer {

// JPEGs larger than this stream without a profile, so a run's memory stays bounded whatever the file sizes.
inline constexpr std::uint64_t max_in_memory_jpeg = 256ULL << 20;

// Files up to this size are copied in memory, and go to the destinations' writers in batches of at most this
// many files and bytes: handing work to another thread costs more than writing a small file, and a batch is
// flushed together, so a drive commits many copies at the cost of one flush. Up to three batches are held at
// a time: one written, the next waiting for the writers, the one after it being read. Each copy of a batch
// still starts on its own, so a cancel stops before the next one.
inline constexpr std::uint64_t max_small_file = 4ULL << 20;
inline constexpr std::uint64_t max_batched_file = max_small_file;
inline constexpr std::size_t max_batch_files = 256;
inline constexpr std::uint64_t max_batch_bytes = 8ULL << 20;

// A source read whole, with the bytes its copies get.
struct HeldFile {
    std::string bytes;                    // the source as read
    std::optional<std::string> embedded;  // the bytes with a colour profile, when one was added
    std::optional<std::uint64_t> hash;    // XXH64 of the bytes written, when asked for or with a profile

    std::string_view written() const { return embedded ? std::string_view(*embedded) : std::string_view(bytes); }
    // The checksum its copies must read back with: with source-and-destination verification only.
    std::optional<std::uint64_t> read_back(settings::Verification verification) const {
        return verification == settings::Verification::SourceAndDestination ? hash : std::nullopt;
    }
};

// Reads the source of `first` whole. With a profile the copies carry it when the file has none and can take
// one, and the hash (then always taken) is that of the bytes written.
std::expected<HeldFile, CopyFailed> hold_file(const plan::PlannedFile& first,
                                              const std::optional<color::DefaultProfile>& profile, bool hashing);

// Writes a held file to each entry's destination on the calling thread, every copy before any is flushed,
// so the devices write them back together; as copy_file_to_destinations otherwise.
CopyResult copy_held_file(const HeldFile& held, std::span<const plan::PlannedFile> files,
                          std::span<DestinationVolume* const> volumes, settings::Verification verification,
                          ProgressSink& progress);

// The outcome of a held file written to `files` with the per-entry `written.results`: with Source
// verification the source is read again (and, when it differs, the copies in place removed).
CopyResult held_copy_outcome(const HeldFile& held, std::span<const plan::PlannedFile> files, CopyWritten written,
                             settings::Verification verification);

}  // namespace reelwarden::transfer
