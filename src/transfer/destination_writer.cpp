#include "transfer/destination_writer.h"

namespace reelwarden::transfer {
namespace {

constexpr std::size_t channel_capacity = 2;

// The part files the writer has written, waiting to be finished: one is finished while the next is written.
constexpr std::size_t finishing_capacity = 1;

WriterContext context_of(WriteJob& job) {
    return {
        .entry = job.entry,
        .planned_size = job.planned_size,
        .source_failed = job.source_failed,
        .digest = job.digest,
        .progress = &job.progress,
        .verify_destination = job.verify_destination,
        .volume = job.volume,
        .permit = &job.permit,
    };
}

}  // namespace

// Every copy is written and its write-back started, then all are flushed together, so the device writes them
// at once and a journalling file system commits them in one go; then each copy is checked and read back
// before its rename. A copy whose name another ingest holds is left for the run to judge, and the batch goes on:
// were it ended there, the run would write the rest again, flushing the drive once more for each such name.
void write_batch_copies(BatchJob& batch, std::size_t first) {
    std::vector<PartFile> parts;
    // Per copy attempted: its part file's place in `parts`, or the name another ingest holds.
    std::vector<std::expected<std::size_t, platform::FileError>> attempted;
    std::optional<platform::FileError> failed;  // of the copy after the last one attempted
    // Memory and FUSE volumes have no device to start writing to; the call would only cost its time.
    const bool on_a_device = !batch.volume || !batch.volume->presence || batch.volume->presence->block_device;
    for (std::size_t k = first; k < batch.copies.size(); ++k) {
        const BatchJob::Copy& copy = batch.copies[k];
        if (!batch.gate->starts(copy.file)) break;
        auto part = PartFile::create(*copy.entry, batch.volume);
        if (!part && is_taken_by_another_ingest(part.error())) {
            attempted.emplace_back(std::unexpected(part.error()));
            continue;
        }
        auto written = part ? part->write_all(copy.bytes) : std::unexpected(part.error());
        if (!written) {
            failed = written.error();
            break;
        }
        if (on_a_device) part->start_write_back();
        attempted.emplace_back(parts.size());
        parts.push_back(std::move(*part));
    }
    std::vector<PartFile*> to_flush;
    for (PartFile& part : parts) to_flush.push_back(&part);
    const std::vector<platform::FileResult<void>> flushed = PartFile::flush_together(to_flush);
    for (std::size_t k = 0; k < attempted.size(); ++k) {
        const BatchJob::Copy& copy = batch.copies[first + k];
        if (!attempted[k]) {
            batch.results.push_back(attempted[k].error());
            batch.progress.push_back(0);
            continue;
        }
        const std::size_t at = *attempted[k];
        std::atomic<std::uint64_t> progress{copy.bytes.size()};
        auto finished = flushed[at] ? parts[at].finish_flushed(copy.bytes.size(), copy.read_back, progress)
                                    : flushed[at];
        batch.results.push_back(finished ? std::nullopt : std::optional(finished.error()));
        batch.progress.push_back(progress.load());
        if (!finished && !is_taken_by_another_ingest(finished.error())) {
            failed.reset();  // the copies after this one are left to the run
            break;
        }
    }
    parts.clear();  // part files not put in place go
    if (failed) {
        batch.results.push_back(std::move(failed));
        batch.progress.push_back(0);
    }
}

DestinationWriter::DestinationWriter() {
    auto [finishing, to_finish] = base::make_channel<Finishing>(finishing_capacity);
    finishing_.emplace(std::move(finishing));
    finisher_ = std::jthread([receiver = std::move(to_finish)]() mutable {
        while (auto finishing = receiver.recv()) finish(*finishing);
    });
    auto [sender, receiver] = base::make_channel<Message>(channel_capacity);
    messages_.emplace(std::move(sender));
    thread_ = std::jthread([this, receiver = std::move(receiver)]() mutable { run(std::move(receiver)); });
}

DestinationWriter::~DestinationWriter() {
    messages_.reset();  // the thread sees the channel end and returns
    if (thread_.joinable()) thread_.join();
    finishing_.reset();  // likewise, once the writer can hand over nothing more
    if (finisher_.joinable()) finisher_.join();
}

void DestinationWriter::begin(WriteJob& job) {
    current_ = &job;
    messages_->send(&job);
}

bool DestinationWriter::send(const Chunk& chunk) {
    if (!current_ || current_->stopped.load()) return false;
    return messages_->send(chunk);
}

void DestinationWriter::end() {
    messages_->send(EndOfFile{});
    current_ = nullptr;
}

void DestinationWriter::write(BatchJob& batch) { messages_->send(&batch); }

void DestinationWriter::resume() { messages_->send(Resume{}); }

void DestinationWriter::write_batch(BatchJob& batch) {
    try {
        if (!stopped_) {
            write_batch_copies(batch, 0);
            stopped_ = !batch.results.empty() && batch.results.back() &&
                       !is_taken_by_another_ingest(*batch.results.back());
        }
    } catch (...) {
        if (batch.results.size() < batch.copies.size()) {
            batch.results.push_back(platform::FileError{platform::FileErrorKind::other, "writer panicked"});
            batch.progress.push_back(0);
        }
        stopped_ = true;
    }
    batch.done->release();
}

void DestinationWriter::run(base::Receiver<Message> messages) {
    while (auto message = messages.recv()) {
        if (BatchJob** batch = std::get_if<BatchJob*>(&*message)) {
            write_batch(**batch);
            continue;
        }
        if (std::holds_alternative<Resume>(*message)) {
            stopped_ = false;
            continue;
        }
        if (WriteJob** started = std::get_if<WriteJob*>(&*message)) write_job(**started, messages);
    }
}

void DestinationWriter::write_job(WriteJob& job, base::Receiver<Message>& messages) {
    bool ended = false;
    WriterContext context = context_of(job);
    context.next_chunk = [&]() -> std::optional<Chunk> {
        auto next = messages.recv();
        if (!next || std::holds_alternative<EndOfFile>(*next)) {
            ended = true;
            return std::nullopt;
        }
        if (Chunk* chunk = std::get_if<Chunk>(&*next)) return std::move(*chunk);
        return std::nullopt;
    };
    context.stop = [&] { job.stopped.store(true); };
    std::optional<Finishing> behind;
    try {
        auto part = write_part_from_chunks(context);
        if (!part)
            job.result = part.error();
        else if (job.finished_behind)
            behind.emplace(Finishing{std::move(*part), &job});
        else
            job.result = finish_part_from_chunks(*part, context);
    } catch (...) {
        job.stopped.store(true);  // the part file went with the unwinding
        job.result = platform::FileError{platform::FileErrorKind::other, "writer panicked"};
    }
    // Chunks still queued for a file this writer gave up on are dropped, up to the file's end.
    while (!ended) {
        auto next = messages.recv();
        ended = !next || std::holds_alternative<EndOfFile>(*next);
    }
    if (behind) {
        if (finishing_->send(std::move(*behind))) return;  // the finishing thread releases `done`
        job.result = platform::FileError{platform::FileErrorKind::other, "writer panicked"};
    }
    job.done->release();
}

void DestinationWriter::finish(Finishing& finishing) {
    WriteJob& job = *finishing.job;
    try {
        job.result = finish_part_from_chunks(finishing.part, context_of(job));
    } catch (...) {
        job.result = platform::FileError{platform::FileErrorKind::other, "writer panicked"};
    }
    finishing.part.abandon();  // a copy not put in place goes before the run hears of it
    job.done->release();
}

}  // namespace reelwarden::transfer
