#include "transfer/destination_writer.h"

namespace reelwarden::transfer {
namespace {

constexpr std::size_t channel_capacity = 2;

}  // namespace

DestinationWriter::DestinationWriter() {
    auto [sender, receiver] = make_channel<Message>(channel_capacity);
    messages_.emplace(std::move(sender));
    thread_ = std::jthread([this, receiver = std::move(receiver)]() mutable { run(std::move(receiver)); });
}

DestinationWriter::~DestinationWriter() {
    messages_.reset();  // the thread sees the channel end and returns
    if (thread_.joinable()) thread_.join();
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
        write_copies(batch);
    } catch (...) {
        if (batch.results.size() < batch.copies.size()) {
            batch.results.push_back(platform::FileError{platform::FileErrorKind::other, "writer panicked"});
            batch.progress.push_back(0);
        }
        stopped_ = true;
    }
    batch.done->release();
}

// Every copy of the batch is written and its write-back started before any is flushed, so the device writes
// them together and a journalling file system commits them in one go; each copy is still flushed, checked
// and read back before its rename.
void DestinationWriter::write_copies(BatchJob& batch) {
    std::vector<PartFile> parts;
    parts.reserve(batch.copies.size());
    std::optional<platform::FileError> failed;  // of the copy after the last part file
    // Memory and FUSE volumes have no device to start writing to; the call would only cost its time.
    const bool on_a_device = !batch.volume || batch.volume->block_device;
    for (const BatchJob::Copy& copy : batch.copies) {
        if (stopped_ || !batch.gate->starts(copy.file)) break;
        auto part = PartFile::create(*copy.entry, batch.volume);
        auto written = part ? part->write_all(copy.bytes) : std::unexpected(part.error());
        if (!written) {
            failed = written.error();
            stopped_ = true;
            break;
        }
        if (on_a_device) part->start_write_back();
        parts.push_back(std::move(*part));
    }
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const BatchJob::Copy& copy = batch.copies[k];
        std::atomic<std::uint64_t> progress{copy.bytes.size()};
        auto finished = parts[k].finish(copy.bytes.size(), copy.read_back, progress);
        batch.results.push_back(finished ? std::nullopt : std::optional(finished.error()));
        batch.progress.push_back(progress.load());
        if (!finished) {
            stopped_ = true;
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

void DestinationWriter::run(Receiver<Message> messages) {
    while (auto message = messages.recv()) {
        if (BatchJob** batch = std::get_if<BatchJob*>(&*message)) {
            write_batch(**batch);
            continue;
        }
        if (std::holds_alternative<Resume>(*message)) {
            stopped_ = false;
            continue;
        }
        WriteJob** started = std::get_if<WriteJob*>(&*message);
        if (!started) continue;
        WriteJob& job = **started;
        bool ended = false;
        WriterContext context{
            .next_chunk = [&]() -> std::optional<Chunk> {
                auto next = messages.recv();
                if (!next || std::holds_alternative<EndOfFile>(*next)) {
                    ended = true;
                    return std::nullopt;
                }
                if (Chunk* chunk = std::get_if<Chunk>(&*next)) return std::move(*chunk);
                return std::nullopt;
            },
            .stop = [&] { job.stopped.store(true); },
            .entry = job.entry,
            .planned_size = job.planned_size,
            .source_failed = job.source_failed,
            .digest = job.digest,
            .progress = &job.progress,
            .verify_destination = job.verify_destination,
            .volume = job.volume,
        };
        try {
            job.result = write_copy_from_chunks(context);
        } catch (...) {
            job.stopped.store(true);  // the part file went with the unwinding
            job.result = platform::FileError{platform::FileErrorKind::other, "writer panicked"};
        }
        // Chunks still queued for a file this writer gave up on are dropped, up to the file's end.
        while (!ended) {
            auto next = messages.recv();
            ended = !next || std::holds_alternative<EndOfFile>(*next);
        }
        job.done->release();
    }
}

}  // namespace reelwarden::transfer
