/*
 * Reads a source in chunks of up to 4 MiB and passes each chunk, shared rather than duplicated, to
 * the writers of all its destinations. SourceStart opens the file and reads the first chunk;
 * StreamedCopy gives each writer a WriteJob, feeds it through `send_next` until that returns
 * false, then calls `end` and collects the results. The jobs point at the copy's own failure flag,
 * digest and semaphore, so the object has to outlive the writers' work, and its destructor waits
 * for them. A file written ahead also needs `name` or `give_up`, which decide the permits its
 * writers wait for.
 */
#include "transfer/copy_file.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>

#include "base/xxh64.h"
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
    // The deleter returns the buffer to the pool when the last holder of the chunk lets go, on
    // whichever thread that happens, hence the mutex. The contents are left over from earlier
    // reads: only the bytes a read reports are valid.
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
    // The buffer is owned before the lock is taken, so one that finds four already kept is freed
    // on return, after the mutex is released.
    void give_back(std::byte* bytes) {
        std::unique_ptr<std::byte[]> buffer(bytes);
        std::lock_guard lock(mutex_);
        if (free_.size() < kept) free_.push_back(std::move(buffer));
    }
    std::mutex mutex_;
    std::vector<std::unique_ptr<std::byte[]>> free_;
};

// One pool serves all copies. The deleters hold its address, so it must outlive each chunk taken
// from it.
ChunkBuffers& chunk_buffers() {
    static ChunkBuffers buffers;
    return buffers;
}

std::vector<std::uint64_t> snapshot(const std::vector<std::unique_ptr<WriteJob>>& jobs) {
    std::vector<std::uint64_t> values;
    values.reserve(jobs.size());
    for (const auto& job : jobs) values.push_back(job->progress.load());
    return values;
}

}  // namespace

// The running hash travels with the open source, so StreamedCopy continues it from the first chunk
// on.
struct SourceStart::Reading {
    platform::FileResult<SourceFile> source;
    std::shared_ptr<std::byte[]> first_chunk;
    platform::FileResult<std::size_t> first_read{0};
    std::optional<base::Xxh64> checksum;  // none: no hash
};

// `path_` is declared before `reading_` and so is initialised first, which the open relies on.
// Failures to open or read are kept in `reading_` and reported later by StreamedCopy.
SourceStart::SourceStart(std::filesystem::path path, bool hashing)
    : path_(std::move(path)), reading_(std::make_unique<Reading>(SourceFile::open(path_))) {
    if (hashing) reading_->checksum.emplace();
    if (!reading_->source) return;
    reading_->first_chunk = chunk_buffers().take();
    reading_->first_read = reading_->source->read({reading_->first_chunk.get(), chunk_capacity});
    if (reading_->first_read && reading_->checksum)
        reading_->checksum->update({reading_->first_chunk.get(), *reading_->first_read});
}

// Defaulted here, where Reading is complete, because destroying the unique_ptr needs its full
// definition.
SourceStart::SourceStart(SourceStart&&) noexcept = default;
SourceStart& SourceStart::operator=(SourceStart&&) noexcept = default;
SourceStart::~SourceStart() = default;

StreamedCopy::StreamedCopy(SourceStart start, std::span<const plan::PlannedFile> files,
                           std::span<DestinationWriter* const> writers, std::span<DestinationVolume* const> volumes,
                           settings::Verification verification, bool finished_behind, bool ahead)
    : start_(std::move(start)), files_(files), writers_(writers), verification_(verification) {
    // With no source no writer is begun, so there is nothing to end or wait for, and `result`
    // returns the open error.
    if (!start_.reading_->source) {
        reading_ = false;
        ended_ = true;
        return;
    }
    jobs_.reserve(files.size());
    try {
        for (std::size_t i = 0; i < files.size(); ++i) {
            auto job = std::make_unique<WriteJob>();
            job->entry = &files[i];
            job->planned_size = files.front().source->size;
            job->source_failed = &source_failed_;
            job->digest = &digest_;
            job->verify_destination = verification == settings::Verification::SourceAndDestination;
            job->volume = i < volumes.size() ? volumes[i] : nullptr;
            job->finished_behind = finished_behind;
            // A file already started gets its permit before its writer begins, so that writer has
            // nothing to wait for when it takes the name.
            if (!ahead) job->permit.decide(true);
            job->done = &done_;
            jobs_.push_back(std::move(job));
            writers[i]->begin(*jobs_.back());
            // Counted once the writer has begun: `end` and the waits cover exactly this many
            // writers.
            begun_ = i + 1;
        }
    } catch (...) {
        // A constructor that throws gets no destructor call, so the wait must happen here, while
        // the members the jobs point at still exist.
        stop_writers_and_wait();  // memory ran out: the writers begun see the file fail
        throw;
    }
}

StreamedCopy::~StreamedCopy() { stop_writers_and_wait(); }

void StreamedCopy::stop_writers_and_wait() {
    if (!ended_) {
        // The failure is set before the end is sent, so a writer that reaches the end finds the
        // flag up and does not take a cut-off file for a whole one.
        source_failed_.store(true);
        end();
    }
    for (const auto& job : jobs_) job->permit.decide(false);  // a started file's copies keep their permit
    while (finished_ < begun_) {
        done_.acquire();
        ++finished_;
    }
}

// If each read fills its buffer, a 10 MiB file goes out as 4, 4 and 2 MiB, each returning true
// while a writer takes it. A further read of 0 bytes then checks the source, sets the digest and
// returns false, so callers must go on until false for `read_whole` to hold.
bool StreamedCopy::send_next(ProgressSink* progress) {
    if (!reading_) return false;
    SourceStart::Reading& reading = *start_.reading_;
    std::optional<base::Xxh64>& checksum = reading.checksum;
    std::shared_ptr<std::byte[]> buffer;
    platform::FileResult<std::size_t> got{0};
    // The first chunk was already hashed by SourceStart; hashing it again here would spoil the
    // digest.
    if (std::exchange(first_chunk_, false)) {
        buffer = std::move(reading.first_chunk);
        got = reading.first_read;
    } else {
        buffer = chunk_buffers().take();
        got = reading.source->read({buffer.get(), chunk_capacity});
        if (got && checksum) checksum->update({buffer.get(), *got});
    }
    if (!got) {
        read_error_ = got.error();
        source_failed_.store(true);
        reading_ = false;
        return false;
    }
    if (*got == 0) {
        // A copy of a file that changed meanwhile would be neither the old file nor the new one.
        if (auto unchanged = reading.source->check_unchanged(); !unchanged) {
            changed_ = unchanged.error();
            source_failed_.store(true);
        } else {
            at_end_ = true;
            if (checksum) digest_ = checksum->digest();  // before the writers see the end
        }
        reading_ = false;
        return false;
    }
    total_ += *got;
    const Chunk chunk{std::move(buffer), *got};
    bool any_feeding = false;
    // The send stands left of `||` so that it runs for each writer; the other way round, the first
    // one to accept would keep the chunk from the rest.
    for (std::size_t i = 0; i < jobs_.size(); ++i)
        any_feeding = writers_[i]->send(chunk) || any_feeding;  // a writer that stopped says why itself
    if (progress) show_progress(*progress);
    reading_ = any_feeding;
    return reading_;
}

void StreamedCopy::end() {
    if (std::exchange(ended_, true)) return;
    reading_ = false;
    for (std::size_t i = 0; i < begun_; ++i) writers_[i]->end();
}

// Entries beyond the end of `takes_name` count as false. `stopped` is set before the permit is
// decided, so a writer woken by the refusal finds it set.
void StreamedCopy::name(const std::vector<bool>& takes_name) {
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
        const bool takes = i < takes_name.size() && takes_name[i];
        if (!takes) jobs_[i]->stopped.store(true);  // its writer is sent nothing more of the file
        jobs_[i]->permit.decide(takes);
    }
}

// Does not wait: the writers clean up on their own, and `finished` or the destructor collects
// them.
void StreamedCopy::give_up() {
    if (!ended_) {
        source_failed_.store(true);
        end();
    }
    for (const auto& job : jobs_) job->permit.decide(false);
}

// Shares its count with `result` and the destructor, so a signal taken here is not waited for
// again there.
bool StreamedCopy::finished() {
    while (finished_ < begun_ && done_.try_acquire()) ++finished_;
    return finished_ == begun_;
}

void StreamedCopy::show_progress(ProgressSink& progress) { send_progress(progress, total_, snapshot(jobs_)); }

CopyResult StreamedCopy::result(ProgressSink& progress) {
    auto& source = start_.reading_->source;
    if (!source) return CopyFailed{source.error(), std::nullopt};
    end();
    // A writer that finishes wakes the wait at once, so small files cost no polling delay.
    while (finished_ < begun_) {
        if (done_.try_acquire_for(std::chrono::milliseconds(50)))
            ++finished_;
        else
            show_progress(progress);
    }
    CopyWritten written;
    // The results are taken after all writers have signalled, since until then a writer may still
    // be filling its job.
    for (auto& job : jobs_) written.results.push_back(std::move(job->result));
    show_progress(progress);
    source->close();

    if (read_error_) return CopyFailed{*read_error_, total_};
    if (changed_) return CopyFailed{changed_->error, std::nullopt, changed_->changed};
    written.hash = digest_;
    // Source verification needs a SourceStart made with hashing on: without it `digest_` is empty
    // and `value()` throws.
    return verify_source_reread(
        verification_, [this] { return digest_.value(); }, files_, std::move(written));
}

CopyResult copy_file_to_destinations(SourceStart start, std::span<const plan::PlannedFile> files,
                                     std::span<DestinationWriter* const> writers,
                                     std::span<DestinationVolume* const> volumes, settings::Verification verification,
                                     ProgressSink& progress, const std::function<void()>& while_finishing) {
    StreamedCopy copy(std::move(start), files, writers, volumes, verification, false, false);
    while (copy.send_next(&progress)) {}
    copy.end();
    if (copy.read_whole() && while_finishing) while_finishing();
    return copy.result(progress);
}

}  // namespace reelwarden::transfer
