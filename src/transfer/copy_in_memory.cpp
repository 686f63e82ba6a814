/*
 * Reads a source into one HeldFile, puts a version with a profile beside it when that works, and
 * writes the same bytes to each destination. hold_file comes first: its HeldFile owns the bytes
 * that copy_held_file views while writing. copy_held_file makes two passes, writing the part files
 * and then finishing them, and hands its per-entry results to held_copy_outcome, which adds the
 * hash and size and has the source verified. An error at one destination stays in that entry's
 * result while the others go on.
 */
#include "transfer/copy_in_memory.h"

#include <algorithm>
#include <atomic>

#include "base/escaped_name.h"
#include "base/logging.h"
#include "base/xxh64.h"
#include "transfer/checksum.h"
#include "transfer/jpeg_profile.h"
#include "transfer/part_file.h"
#include "transfer/source_file.h"

namespace reelwarden::transfer {
namespace {

constexpr std::size_t read_size = 4 * 1024 * 1024;

// The whole source; a read error carries how far the reading got.
std::expected<std::string, CopyFailed> read_whole(const plan::PlannedFile& first) {
    auto source = SourceFile::open(first.source->path);
    if (!source) return std::unexpected(CopyFailed{source.error(), std::nullopt});
    // Reads of the planned size and one byte more, with no buffer larger than the file. A read that stops
    // short at the planned size has met the end: the check below finds a file that grew or shrank since.
    const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(read_size, first.source->size + 1));
    std::string bytes;
    bytes.reserve(first.source->size + step);  // room for the last, empty read without a reallocation
    // For a planned 10 MiB the reads give 4, 4 and 2 MiB, and the short third one ends the loop;
    // for 8 MiB, an exact multiple, an empty third read does. A short read at any other total
    // proves nothing, so reading goes on until an empty one.
    for (;;) {
        const std::size_t at = bytes.size();
        // Read straight into the room, which is not filled with zeros first: that cost a pass over every
        // byte held.
        platform::FileResult<std::size_t> got = 0;
        // The returned length keeps the earlier bytes plus what was just read; after an error it
        // is `at`, so none of the unfilled room becomes part of the string.
        bytes.resize_and_overwrite(at + step, [&](char* data, std::size_t) {
            got = source->read(std::as_writable_bytes(std::span(data + at, step)));
            return at + (got ? *got : 0);
        });
        if (!got) return std::unexpected(CopyFailed{got.error(), at});
        if (*got == 0 || (*got < step && bytes.size() == first.source->size)) break;
    }
    // Checked before the bytes are used, since a source altered between two reads could give a mix
    // of old and new content.
    if (auto unchanged = source->check_unchanged(); !unchanged)
        return std::unexpected(CopyFailed{unchanged.error().error, std::nullopt, unchanged.error().changed});
    source->close();
    return bytes;
}

std::vector<std::uint64_t> snapshot(const std::vector<std::atomic<std::uint64_t>>& counters) {
    std::vector<std::uint64_t> values;
    for (const auto& counter : counters) values.push_back(counter.load());
    return values;
}

}  // namespace

std::expected<HeldFile, CopyFailed> hold_file(const plan::PlannedFile& first,
                                              const std::optional<color::DefaultProfile>& profile, bool hashing) {
    auto bytes = read_whole(first);
    if (!bytes) return std::unexpected(bytes.error());
    HeldFile held{std::move(*bytes), std::nullopt, std::nullopt};
    // A source of another size gets no profile, because copy_held_file refuses to write it anyway.
    if (profile && held.bytes.size() == first.source->size) {
        auto with_profile = jpeg_with_profile(held.bytes, *profile);
        if (with_profile)
            held.embedded = std::move(*with_profile);
        else
            base::logging::get("reelwarden::ingest::run")
                ->info("{}: not a JPEG we can add a profile to ({}); copied as is",
                       base::escaped_path(first.source->path), with_profile.error());
    }
    if (profile || hashing) held.hash = base::xxh64(held.written());
    return held;
}

CopyResult copy_held_file(const HeldFile& held, std::span<const plan::PlannedFile> files,
                          std::span<DestinationVolume* const> volumes, settings::Verification verification,
                          ProgressSink& progress) {
    const plan::PlannedFile& first = files.front();
    std::vector<std::atomic<std::uint64_t>> counters(files.size());
    send_progress(progress, held.bytes.size(), snapshot(counters));
    CopyWritten written;
    if (held.bytes.size() != first.source->size) {
        // Every entry gets the same size error, and no part file is created.
        for (std::size_t i = 0; i < files.size(); ++i)
            written.results.push_back(check_copied_size(first.source->size, held.bytes.size()).error());
        return written;
    }

    const std::string_view data = held.written();
    const auto read_back = held.read_back(verification);
    written.results.resize(files.size());
    std::vector<std::optional<PartFile>> parts(files.size());
    // An entry that fails here leaves parts[i] empty, which is how the second pass knows to skip
    // it. `volumes` may be shorter than `files`; entries past its end get a null volume.
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto part = PartFile::create(files[i], i < volumes.size() ? volumes[i] : nullptr);
        auto copied = part ? part->write_all(std::as_bytes(std::span(data.data(), data.size())))
                           : std::unexpected(part.error());
        if (!copied) {
            written.results[i] = copied.error();
            continue;
        }
        counters[i] = data.size();
        part->start_write_back();
        parts[i].emplace(std::move(*part));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!parts[i]) continue;
        if (auto finished = parts[i]->finish(data.size(), read_back, counters[i]); !finished)
            written.results[i] = finished.error();
        parts[i].reset();  // an unfinished part file goes now
        send_progress(progress, held.bytes.size(), snapshot(counters));
    }
    return held_copy_outcome(held, files, std::move(written), verification);
}

CopyResult held_copy_outcome(const HeldFile& held, std::span<const plan::PlannedFile> files, CopyWritten written,
                             settings::Verification verification) {
    written.hash = held.hash;
    if (held.written().size() != held.bytes.size()) written.written_size = held.written().size();
    // The hash of the source as read. With a profile, held.hash covers the rewritten bytes, so
    // this one is computed from held.bytes; otherwise both are the same and a stored hash is
    // reused.
    const auto as_read = [&] { return held.embedded || !held.hash ? base::xxh64(held.bytes) : *held.hash; };
    return verify_source_reread(verification, as_read, files, std::move(written));
}

}  // namespace reelwarden::transfer
