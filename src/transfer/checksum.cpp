/*
 * Hashes whole files through an uncached reader and decides from the checksums whether a copy
 * stands. The three checks (a fresh copy against an expected checksum, a source read a second
 * time, a found copy against its source) share one read loop, which takes an optional stop flag.
 * Results come back as values: a mismatch is an error in the first two and a kind of
 * CopyComparison in the third. Sizes are looked at before contents where they can settle the
 * answer without a read.
 */
#include "transfer/checksum.h"

#include <fmt/format.h>
#include <memory>

#include "base/escaped_name.h"
#include "base/jpeg_header.h"
#include "base/xxh64.h"
#include "platform/file_info.h"
#include "platform/file_ops.h"
#include "transfer/copy_in_memory.h"

namespace reelwarden::transfer {
namespace {

constexpr std::size_t read_size = 4 * 1024 * 1024;

// The counter grows as the reads succeed and is not taken back when a later read fails or is
// stopped. An empty file yields the digest of no bytes.
platform::FileResult<std::uint64_t> xxh64_of(platform::UncachedReader& reader, std::atomic<std::uint64_t>& counter,
                                             const std::atomic<bool>* stop = nullptr) {
    // One buffer per file; the window starts on the alignment that unbuffered reads demand.
    const auto storage = std::make_unique_for_overwrite<std::byte[]>(read_size + platform::UncachedReader::alignment);
    void* start = storage.get();
    std::size_t space = read_size + platform::UncachedReader::alignment;
    // The storage is one alignment larger than the window, so moving the start up to a boundary
    // still leaves the full read_size. Storage that begins 16 bytes past a boundary loses
    // alignment − 16 bytes at the front.
    std::align(platform::UncachedReader::alignment, read_size, start, space);
    const std::span<std::byte> window(static_cast<std::byte*>(start), read_size);

    base::Xxh64 checksum;
    for (;;) {
        if (stop && stop->load())
            return std::unexpected(platform::FileError{platform::FileErrorKind::other, "the read was stopped"});
        auto got = reader.read(window);
        if (!got) return std::unexpected(got.error());
        if (*got == 0) break;
        checksum.update(window.first(*got));
        counter.fetch_add(*got);
    }
    return checksum.digest();
}

}  // namespace

platform::FileResult<std::uint64_t> xxh64_file(const std::filesystem::path& path, std::atomic<std::uint64_t>& counter,
                                               const std::atomic<bool>* stop) {
    auto reader = platform::UncachedReader::open(path);
    if (!reader) return std::unexpected(reader.error());
    return xxh64_of(*reader, counter, stop);
}

platform::FileResult<void> verify_destination_file(const std::filesystem::path& path, platform::FileIdentity identity,
                                                   std::uint64_t expected, std::atomic<std::uint64_t>& counter) {
    auto reader = platform::UncachedReader::open(path);
    if (!reader) return std::unexpected(reader.error());
    // The identity comes from the reader that is hashed next, not from a second look at the path,
    // so the file checked is the file read.
    if (reader->identity() != identity)
        return std::unexpected(
            platform::FileError{platform::FileErrorKind::taken_meanwhile,
                                fmt::format("{} was replaced by another ingest", base::escaped_path(path))});
    auto checksum = xxh64_of(*reader, counter);
    if (checksum && *checksum == expected) return {};
    if (!checksum) return std::unexpected(checksum.error());
    return std::unexpected(
        platform::FileError{platform::FileErrorKind::invalid_data,
                            fmt::format("Checksum mismatch: XXH64 {}, the source has {}",
                                        base::checksum_text(*checksum), base::checksum_text(expected))});
}

CopyResult verify_source_reread(settings::Verification verification, const std::function<std::uint64_t()>& first,
                                std::span<const plan::PlannedFile> files, CopyWritten written) {
    // Any other setting, SourceAndDestination included, returns here without a second read or a
    // call of `first`. Past this point `files` must not be empty.
    if (verification != settings::Verification::Source) return written;
    std::atomic<std::uint64_t> unseen{0};  // the second read does not show as progress
    const auto second = xxh64_file(files.front().source->path, unseen);
    const std::uint64_t expected = first();
    if (second && *second == expected) return written;
    const platform::FileError error =
        second ? platform::FileError{platform::FileErrorKind::invalid_data,
                                     fmt::format("the source gave another checksum when read again "
                                                 "(XXH64 {}, first {})",
                                                 base::checksum_text(*second), base::checksum_text(expected))}
               : second.error();
    // Result i belongs to file i. An empty result means that copy is in place under its final
    // name, so it is removed here.
    for (std::size_t i = 0; i < files.size() && i < written.results.size(); ++i)
        if (!written.results[i]) platform::remove_quietly(files[i].dest_path);
    return CopyFailed{error, std::nullopt};
}

std::optional<CopyComparison> compare_with_source(const std::filesystem::path& copy,
                                                  const std::filesystem::path& source, const std::atomic<bool>& stop,
                                                  std::optional<std::uint64_t>* source_checksum) {
    // Only a JPEG small enough to have been rewritten in memory can carry a profile the engine embedded.
    constexpr std::uint64_t largest_profile = 255 * 65'535;
    const auto copy_info = platform::file_info(copy);
    const auto source_info = platform::file_info(source);
    // A folder or a link under the copy's name is read, and so found unreadable, as ever.
    const bool plain = copy_info && !copy_info->directory && !copy_info->symlink;
    // Runs when both sizes are known. A copy one byte shorter than its source differs unread; one
    // 3,000 bytes longer is read if the source is small enough to have been rewritten in memory.
    // The test for a larger copy comes first, which keeps the unsigned subtraction from wrapping.
    if (plain && source_info && copy_info->size != source_info->size) {
        const bool may_hold_a_profile = copy_info->size > source_info->size &&
                                        source_info->size <= max_in_memory_jpeg &&
                                        copy_info->size - source_info->size <= largest_profile;
        if (!may_hold_a_profile) return CopyComparison{CopyComparison::Kind::Differs, 0};
    }
    std::atomic<std::uint64_t> unseen{0};
    const auto copied = xxh64_file(copy, unseen, &stop);
    // A stopped read also comes back as an error, so the flag is tested first; otherwise a
    // cancelled check would be reported as an unreadable copy.
    if (stop.load()) return std::nullopt;
    if (!copied) return CopyComparison{CopyComparison::Kind::CopyUnreadable, 0};
    std::optional<std::uint64_t> read_now;
    // Refers to the caller's slot when one is given, so the assignment below fills it for the next
    // comparison. A failed source read leaves it empty, and the next comparison tries again.
    std::optional<std::uint64_t>& original = source_checksum ? *source_checksum : read_now;
    if (!original) {
        auto read = xxh64_file(source, unseen, &stop);
        if (stop.load()) return std::nullopt;
        if (!read) return CopyComparison{CopyComparison::Kind::SourceUnreadable, *copied, read.error()};
        original = *read;
    }
    if (*copied == *original) return CopyComparison{CopyComparison::Kind::Matches, *copied};
    // The checksums differ, but the copy may be the source plus a profile: it is loaded, the
    // profile taken out and the rest hashed. A copy that can't be loaded or has no profile to take
    // out counts as Differs. The checksum reported stays that of the copy as it lies on the disk.
    const auto bytes = platform::read_whole_file(copy, max_in_memory_jpeg + largest_profile);
    const auto without = bytes ? base::jpeg_without_profile(*bytes) : std::nullopt;
    const bool profiled = without && base::xxh64(*without) == *original;
    return CopyComparison{profiled ? CopyComparison::Kind::Matches : CopyComparison::Kind::Differs, *copied};
}

CopyComparison compare_with_source(const std::filesystem::path& copy, const std::filesystem::path& source,
                                   std::optional<std::uint64_t>* source_checksum) {
    // Nothing is returned only when the flag is set; this one stays false, so the dereference
    // always has a value.
    const std::atomic<bool> never{false};
    return *compare_with_source(copy, source, never, source_checksum);
}

}  // namespace reelwarden::transfer
