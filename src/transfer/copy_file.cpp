#include "transfer/copy_file.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <semaphore>
#include <xxhash.h>

#include "transfer/checksum.h"
#include "transfer/destination_writer.h"
#include "transfer/part_file.h"
#include "transfer/source_file.h"

namespace reelwarden::transfer {
namespace {

constexpr std::size_t chunk_capacity = 4 * 1024 * 1024;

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

// Whatever ends the call early (memory running out), the writers are told the source failed and see the
// file end, so they remove their part files; the call returns only once each has finished with its job.
struct FinishJobsOnExit {
    std::span<DestinationWriter* const> writers;
    std::size_t begun = 0;
    std::atomic<bool>& source_failed;
    std::counting_semaphore<>& done;
    bool armed = true;
    bool ended = false;  // every writer begun has seen the file end
    ~FinishJobsOnExit() {
        if (!armed) return;
        if (!ended) {
            source_failed.store(true);
            for (std::size_t i = 0; i < begun; ++i) writers[i]->end();
        }
        for (std::size_t i = 0; i < begun; ++i) done.acquire();
    }
};

std::vector<std::uint64_t> snapshot(const std::vector<std::unique_ptr<WriteJob>>& jobs) {
    std::vector<std::uint64_t> values;
    values.reserve(jobs.size());
    for (const auto& job : jobs) values.push_back(job->progress.load());
    return values;
}

}  // namespace

struct SourceStart::Reading {
    platform::FileResult<SourceFile> source;
    std::shared_ptr<std::byte[]> first_chunk;
    platform::FileResult<std::size_t> first_read{0};
    std::unique_ptr<XXH64_state_t, decltype(&XXH64_freeState)> state{nullptr, &XXH64_freeState};  // null: no hash
};

SourceStart::SourceStart(std::filesystem::path path, bool hashing)
    : path_(std::move(path)), reading_(std::make_unique<Reading>(SourceFile::open(path_))) {
    if (hashing) {
        reading_->state.reset(XXH64_createState());
        XXH64_reset(reading_->state.get(), 0);
    }
    if (!reading_->source) return;
    reading_->first_chunk = chunk_buffers().take();
    reading_->first_read = reading_->source->read({reading_->first_chunk.get(), chunk_capacity});
    if (reading_->first_read && reading_->state)
        XXH64_update(reading_->state.get(), reading_->first_chunk.get(), *reading_->first_read);
}

SourceStart::SourceStart(SourceStart&&) noexcept = default;
SourceStart& SourceStart::operator=(SourceStart&&) noexcept = default;
SourceStart::~SourceStart() = default;

CopyResult copy_file_to_destinations(SourceStart start, std::span<const plan::PlannedFile> files,
                                     std::span<DestinationWriter* const> writers,
                                     std::span<const platform::MountPresence* const> volumes,
                                     Verification verification, ProgressSink& progress,
                                     const std::function<void()>& while_finishing) {
    const plan::PlannedFile& first = files.front();
    SourceStart::Reading& reading = *start.reading_;
    auto& source = reading.source;
    if (!source) return CopyFailed{source.error(), std::nullopt};

    std::atomic<bool> source_failed{false};
    std::optional<std::uint64_t> digest;
    std::counting_semaphore<> done{0};
    std::vector<std::unique_ptr<WriteJob>> jobs;
    jobs.reserve(files.size());
    FinishJobsOnExit finish_on_exit{writers, 0, source_failed, done};
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto job = std::make_unique<WriteJob>();
        job->entry = &files[i];
        job->planned_size = first.source.size;
        job->source_failed = &source_failed;
        job->digest = &digest;
        job->verify_destination = verification == Verification::SourceAndDestination;
        job->volume = i < volumes.size() ? volumes[i] : nullptr;
        job->done = &done;
        jobs.push_back(std::move(job));
        writers[i]->begin(*jobs.back());
        finish_on_exit.begun = i + 1;
    }

    XXH64_state_t* const state = reading.state.get();
    std::uint64_t total = 0;
    std::optional<platform::FileError> read_error;
    std::optional<platform::FileError> changed;
    bool at_end = false;
    for (bool first_chunk = true;; first_chunk = false) {
        std::shared_ptr<std::byte[]> buffer;
        platform::FileResult<std::size_t> got{0};
        if (first_chunk) {
            buffer = std::move(reading.first_chunk);
            got = reading.first_read;
        } else {
            buffer = chunk_buffers().take();
            got = source->read({buffer.get(), chunk_capacity});
            if (got && state) XXH64_update(state, buffer.get(), *got);
        }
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
        total += *got;
        const Chunk chunk{std::move(buffer), *got};
        bool any_feeding = false;
        for (std::size_t i = 0; i < jobs.size(); ++i)
            any_feeding = writers[i]->send(chunk) || any_feeding;  // a writer that stopped says why itself
        send_progress(progress, total, snapshot(jobs));
        if (!any_feeding) break;
    }
    if (at_end && state) digest = XXH64_digest(state);

    for (std::size_t i = 0; i < jobs.size(); ++i) writers[i]->end();
    finish_on_exit.ended = true;
    if (at_end && while_finishing) while_finishing();
    finish_on_exit.armed = false;
    // Progress goes on every 50 ms while the writers flush, read back and rename; a writer that finishes
    // wakes the wait at once, so small files cost no polling delay.
    for (std::size_t finished = 0; finished < jobs.size();) {
        if (done.try_acquire_for(std::chrono::milliseconds(50)))
            ++finished;
        else
            send_progress(progress, total, snapshot(jobs));
    }
    CopyWritten written;
    for (auto& job : jobs) written.results.push_back(std::move(job->result));
    send_progress(progress, total, snapshot(jobs));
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
