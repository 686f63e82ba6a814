/*
 * Copies one JPEG to several destinations from memory. copy_jpeg_with_profile reads the source
 * whole, tries to embed a profile, falls back to the bytes as read when that fails, and then takes
 * each destination through write_copy from creation to rename before starting the next. Two hashes
 * are kept apart: that of the written bytes serves the read-back and the result, that of the
 * source bytes serves the second read of the source.
 */
#include "transfer/copy_with_profile.h"

#include <atomic>
#include <xxhash.h>

#include "base/logging.h"
#include "base/text.h"
#include "color/jpeg_icc.h"
#include "transfer/checksum.h"
#include "transfer/part_file.h"
#include "transfer/source_file.h"

namespace reelwarden::transfer {
namespace {

constexpr std::size_t read_size = 4 * 1024 * 1024;

platform::FileResult<std::string> read_whole(const plan::PlannedFile& first) {
    auto source = SourceFile::open(first.source.path);
    if (!source) return std::unexpected(source.error());
    std::string bytes;
    bytes.reserve(first.source.size + read_size);  // room for the last, empty read without a reallocation
    // For a 10 MiB file the reads can give 4, 4, 2 and 0 MiB; the last one grows the string to 14
    // MiB, exactly the reserved size. Only an empty read ends the loop, so a short one just leads
    // to another.
    for (;;) {
        const std::size_t at = bytes.size();
        bytes.resize(at + read_size);
        auto got = source->read(std::as_writable_bytes(std::span(bytes.data() + at, read_size)));
        if (!got) return std::unexpected(got.error());
        // Cuts off the zeros that the read did not fill, so that the next read appends right after
        // the last real byte.
        bytes.resize(at + *got);
        if (*got == 0) break;
    }
    if (auto unchanged = source->check_unchanged(); !unchanged) return std::unexpected(unchanged.error());
    source->close();
    return bytes;
}

std::uint64_t xxh64(std::string_view bytes) { return XXH64(bytes.data(), bytes.size(), 0); }

// One destination's copy: a part file written whole, flushed, its size checked, its time set, read back
// when `read_back` holds the checksum, renamed.
platform::FileResult<void> write_copy(const plan::PlannedFile& entry, const platform::MountPresence* volume,
                                      std::string_view data, std::optional<std::uint64_t> read_back,
                                      std::atomic<std::uint64_t>& counter) {
    auto part = PartFile::create(entry, volume);
    if (!part) return std::unexpected(part.error());
    if (auto written = part->write_all(std::as_bytes(std::span(data.data(), data.size()))); !written) return written;
    // Set only after the whole write succeeded, so a failed write leaves the counter at 0.
    counter = data.size();
    return part->finish(data.size(), read_back, counter);
}

std::vector<std::uint64_t> snapshot(const std::vector<std::atomic<std::uint64_t>>& counters) {
    std::vector<std::uint64_t> values;
    for (const auto& counter : counters) values.push_back(counter.load());
    return values;
}

}  // namespace

CopyResult copy_jpeg_with_profile(std::span<const plan::PlannedFile> files,
                                  std::span<const platform::MountPresence* const> volumes,
                                  const color::DefaultProfile& profile, Verification verification,
                                  ProgressSink& progress) {
    const plan::PlannedFile& first = files.front();
    auto bytes = read_whole(first);
    if (!bytes) return CopyFailed{bytes.error(), std::nullopt};
    std::vector<std::atomic<std::uint64_t>> counters(files.size());
    send_progress(progress, bytes->size(), snapshot(counters));

    CopyWritten written;
    if (bytes->size() != first.source.size) {
        for (std::size_t i = 0; i < files.size(); ++i)
            written.results.push_back(check_copied_size(first.source.size, bytes->size()).error());
        return written;
    }

    auto embedded = color::embed_profile_in_jpeg(*bytes, [&](std::optional<std::string_view> exif) {
        return color::camera_jpeg_profile(exif, profile);
    });
    if (!embedded)
        logging::get("reelwarden::ingest::run")
            ->info("{}: not a JPEG we can add a profile to ({}); copied as is",
                   text::to_display(first.source.path.string()), embedded.error().text);
    // A view, not a copy: `embedded` and `bytes` must stay alive and unchanged until the last
    // destination is written.
    const std::string_view data = embedded ? std::string_view(*embedded) : std::string_view(*bytes);
    const std::uint64_t hash = xxh64(data);

    for (std::size_t i = 0; i < files.size(); ++i) {
        std::optional<platform::FileError> result;
        const auto read_back = verification == Verification::SourceAndDestination ? std::optional(hash) : std::nullopt;
        // A failure is stored for its entry and the loop goes on, so the results keep one element
        // per file, in the order of `files`.
        if (auto copied = write_copy(files[i], i < volumes.size() ? volumes[i] : nullptr, data, read_back, counters[i]);
            !copied)
            result = copied.error();
        written.results.push_back(std::move(result));
        send_progress(progress, bytes->size(), snapshot(counters));
    }

    // The comparison takes the hash of *bytes, not `hash`: the source on disk has no added
    // profile, so the hash of rewritten bytes would not match even an unchanged file.
    if (verification == Verification::Source)
        if (auto reread = verify_source_reread(first.source.path, xxh64(*bytes), files, written.results); !reread)
            return CopyFailed{reread.error(), std::nullopt};
    written.hash = hash;
    if (data.size() != bytes->size()) written.written_size = data.size();
    return written;
}

}  // namespace reelwarden::transfer
