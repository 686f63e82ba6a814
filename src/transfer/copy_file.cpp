#include "transfer/copy_file.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>
#include <xxhash.h>

#include "transfer/checksum.h"
#include "transfer/part_file.h"
#include "transfer/source_file.h"

namespace reelwarden::transfer {
namespace {

constexpr std::size_t chunk_capacity = 4 * 1024 * 1024;
constexpr std::size_t channel_capacity = 2;

// Chunk buffers are kept for the next read instead of freed: a fresh 4 MiB buffer costs a page fault per
// 4 KiB on its first read, which made small files several times slower to copy than to read. At most
// `kept` free buffers stay between files; the live ones are bounded by the channels.
class ChunkBuffers {
public:
    std::shared_ptr<std::byte[]> take() {
        std::unique_ptr<std::byte[]> buffer;
        {
            std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                buffer = std::move(free_.back());
                free_.pop_back();
            }
        }
        if (!buffer) buffer = std::make_unique_for_overwrite<std::byte[]>(chunk_capacity);
        return {buffer.release(), [this](std::byte* bytes) { give_back(bytes); }};
    }

private:
    static constexpr std::size_t kept = 4;
    void give_back(std::byte* bytes) {
        std::unique_ptr<std::byte[]> buffer(bytes);
        std::lock_guard lock(mutex_);
        if (free_.size() < kept) free_.push_back(std::move(buffer));
    }
    std::mutex mutex_;
    std::vector<std::unique_ptr<std::byte[]>> free_;
};

ChunkBuffers& chunk_buffers() {
    static ChunkBuffers buffers;
    return buffers;
}

// One destination's writer: its channel, its counter, its thread and what it ended with.
struct Writer {
    std::optional<Sender<Chunk>> chunks;  // the reader's end; empty once the writer stopped taking chunks
    std::atomic<std::uint64_t> progress{0};
    std::counting_semaphore<>* finished = nullptr;  // released once when the writer ends
    std::optional<platform::FileError> result;
    WriterContext context;
    std::jthread thread;
};

void run_writer(Writer& writer) {
    try {
        writer.result = copy_writer_thread_main(writer.context);
    } catch (...) {
        Receiver<Chunk> closing(std::move(writer.context.chunks));  // the part file went with the unwinding
        writer.result = platform::FileError{platform::FileErrorKind::other, "writer panicked"};
    }
    writer.finished->release();
}

// Whatever ends the call early (a thread that cannot start, memory running out), the writers are told the
// source failed and see their channels close, so they remove their part files and the joins return.
struct StopWritersOnExit {
    std::vector<std::unique_ptr<Writer>>& writers;
    std::atomic<bool>& source_failed;
    bool armed = true;
    ~StopWritersOnExit() {
        if (!armed) return;
        source_failed.store(true);
        for (auto& writer : writers) writer->chunks.reset();
    }
};

std::vector<std::uint64_t> snapshot(const std::vector<std::unique_ptr<Writer>>& writers) {
    std::vector<std::uint64_t> values;
    values.reserve(writers.size());
    for (const auto& writer : writers) values.push_back(writer->progress.load());
    return values;
}

}  // namespace

CopyResult copy_file_to_destinations(std::span<const plan::PlannedFile> files,
                                     std::span<const platform::MountPresence* const> volumes,
                                     Verification verification, bool hashing, ProgressSink& progress) {
    const plan::PlannedFile& first = files.front();
    auto source = SourceFile::open(first.source.path);
    if (!source) return CopyFailed{source.error(), std::nullopt};

    std::atomic<bool> source_failed{false};
    std::optional<std::uint64_t> digest;
    std::counting_semaphore<> writers_finished{0};
    std::vector<std::unique_ptr<Writer>> writers;
    writers.reserve(files.size());  // no push_back below can throw once a thread runs
    StopWritersOnExit stop_on_exit{writers, source_failed};
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto writer = std::make_unique<Writer>();
        writer->finished = &writers_finished;
        auto [sender, receiver] = make_channel<Chunk>(channel_capacity);
        writer->chunks.emplace(std::move(sender));
        writer->context = WriterContext{std::move(receiver), &files[i], first.source.size, &source_failed, &digest,
                                        &writer->progress, verification == Verification::SourceAndDestination,
                                        i < volumes.size() ? volumes[i] : nullptr};
        writer->thread = std::jthread([w = writer.get()] { run_writer(*w); });
        writers.push_back(std::move(writer));
    }

    const std::unique_ptr<XXH64_state_t, decltype(&XXH64_freeState)> state(XXH64_createState(), &XXH64_freeState);
    XXH64_reset(state.get(), 0);
    std::uint64_t total = 0;
    std::optional<platform::FileError> read_error;
    std::optional<platform::FileError> changed;
    bool at_end = false;
    for (;;) {
        std::shared_ptr<std::byte[]> buffer = chunk_buffers().take();
        auto got = source->read({buffer.get(), chunk_capacity});
        if (!got) {
            read_error = got.error();
            source_failed.store(true);
            break;
        }
        if (*got == 0) {
            // A copy of a file that changed meanwhile would be neither the old file nor the new one.
            if (auto unchanged = source->check_unchanged(); !unchanged) {
                changed = unchanged.error();
                source_failed.store(true);
            } else {
                at_end = true;
            }
            break;
        }
        if (hashing) XXH64_update(state.get(), buffer.get(), *got);
        total += *got;
        const Chunk chunk{std::move(buffer), *got};
        bool any_feeding = false;
        for (auto& writer : writers) {
            if (!writer->chunks) continue;
            if (!writer->chunks->send(chunk)) writer->chunks.reset();  // the writer's own error tells why
            any_feeding = any_feeding || writer->chunks.has_value();
        }
        send_progress(progress, total, snapshot(writers));
        if (!any_feeding) break;
    }
    if (at_end && hashing) digest = XXH64_digest(state.get());

    stop_on_exit.armed = false;
    for (auto& writer : writers) writer->chunks.reset();
    // Progress goes on every 50 ms while the writers flush, rename and read back; a writer that ends
    // wakes the wait at once, so small files cost no polling delay.
    for (std::size_t ended = 0; ended < writers.size();) {
        if (writers_finished.try_acquire_for(std::chrono::milliseconds(50)))
            ++ended;
        else
            send_progress(progress, total, snapshot(writers));
    }
    CopyWritten written;
    for (auto& writer : writers) {
        writer->thread.join();
        written.results.push_back(std::move(writer->result));
    }
    send_progress(progress, total, snapshot(writers));
    source->close();

    if (read_error) return CopyFailed{*read_error, total};
    if (changed) return CopyFailed{*changed, std::nullopt};
    if (!digest) return written;
    if (verification == Verification::Source) {
        if (auto reread = verify_source_reread(first.source.path, *digest, files, written.results); !reread)
            return CopyFailed{reread.error(), std::nullopt};
    }
    written.hash = digest;
    return written;
}

}  // namespace reelwarden::transfer
