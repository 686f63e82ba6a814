#include "transfer/part_file.h"

#include <fmt/format.h>

#include "transfer/checksum.h"

namespace reelwarden::transfer {
namespace {

using platform::FileError;
using platform::FileErrorKind;

// The reader's next send to this writer then fails, and it stops feeding it.
void close_receiving_end(Receiver<Chunk>& chunks) { Receiver<Chunk> closing(std::move(chunks)); }

std::unexpected<FileError> other_error(std::string text) {
    return std::unexpected(FileError{FileErrorKind::other, std::move(text)});
}

// Flush, size, time, close and rename: the steps after the last chunk, in this order.
platform::FileResult<void> finish_part_file(platform::File& file, const WriterContext& context,
                                            const std::filesystem::path& part_path) {
    if (context.source_failed->load()) return other_error("source read failed");
    if (auto synced = file.sync(); !synced) return synced;
    auto size = file.size();
    if (!size) return std::unexpected(size.error());
    if (auto checked = check_copied_size(context.planned_size, *size); !checked) return checked;
    if (auto timed = file.set_modified(context.entry->source.modified); !timed) return timed;
    if (auto closed = file.close(); !closed) return closed;
    return finalize_part_file(*context.entry, part_path, context.volume);
}

}  // namespace

std::filesystem::path part_path_for(const std::filesystem::path& path) {
    std::filesystem::path part = path;
    part += ".part";
    return part;
}

platform::FileResult<void> check_volume(const platform::MountPresence* volume) {
    if (volume && !platform::still_present(*volume))
        return std::unexpected(FileError{FileErrorKind::not_found, "the destination's volume is no longer mounted"});
    return {};
}

platform::FileResult<platform::File> create_part_file(const std::filesystem::path& final_path,
                                                      const std::filesystem::path& part_path,
                                                      const platform::MountPresence* volume) {
    if (auto present = check_volume(volume); !present) return std::unexpected(present.error());
    if (final_path.has_parent_path())
        if (auto made = platform::create_folders(final_path.parent_path()); !made) return std::unexpected(made.error());
    platform::remove_quietly(part_path);
    return platform::File::create_new(part_path);
}

platform::FileResult<void> check_copied_size(std::uint64_t expected, std::uint64_t actual) {
    if (expected == actual) return {};
    return other_error(fmt::format("size mismatch: expected {} bytes, got {} bytes", expected, actual));
}

platform::FileResult<void> finalize_part_file(const plan::PlannedFile& entry, const std::filesystem::path& part_path,
                                              const platform::MountPresence* volume) {
    if (platform::path_exists(entry.dest_path))
        return std::unexpected(
            FileError{FileErrorKind::already_exists, fmt::format("{} appeared during ingest", entry.dest_path.string())});
    if (auto present = check_volume(volume); !present) return present;
    if (auto renamed = platform::rename_no_replace(part_path, entry.dest_path); !renamed) {
        if (renamed.error().kind == FileErrorKind::already_exists)
            return std::unexpected(FileError{FileErrorKind::already_exists,
                                             fmt::format("{} appeared during ingest", entry.dest_path.string())});
        return renamed;
    }
    auto timed = platform::set_modified(entry.dest_path, entry.source.modified);
    platform::sync_folder(entry.dest_path.parent_path());
    return timed;
}

std::optional<FileError> copy_writer_thread_main(WriterContext& context) {
    const std::filesystem::path part_path = part_path_for(context.entry->dest_path);
    auto file = create_part_file(context.entry->dest_path, part_path, context.volume);
    if (!file) {
        close_receiving_end(context.chunks);
        platform::remove_quietly(part_path);
        return file.error();
    }
    while (auto chunk = context.chunks.recv()) {
        auto written = file->write_all({chunk->bytes.get(), chunk->size});
        if (!written) {
            chunk.reset();
            close_receiving_end(context.chunks);
            file->close();
            platform::remove_quietly(part_path);
            return written.error();
        }
        context.progress->fetch_add(chunk->size);
    }
    close_receiving_end(context.chunks);
    if (auto finished = finish_part_file(*file, context, part_path); !finished) {
        file->close();
        // After a failed rename the part file is still ours; after a name that appeared, the other file
        // is left alone and only the part file goes.
        platform::remove_quietly(part_path);
        return finished.error();
    }
    if (context.verify_destination && context.digest->has_value())
        if (auto verified = verify_destination_file(context.entry->dest_path, **context.digest, *context.progress);
            !verified)
            return verified.error();
    return std::nullopt;
}

}  // namespace reelwarden::transfer
