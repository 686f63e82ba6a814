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
    for (const BatchJob::Copy& copy : batch.copies) {
        if (stopped_ || !batch.gate->starts(copy.file)) break;
        std::atomic<std::uint64_t> progress{0};
        try {
            batch.results.push_back(write_copy_from_memory(*copy.entry, copy.bytes, copy.read_back, batch.volume, progress));
        } catch (...) {
            batch.results.push_back(platform::FileError{platform::FileErrorKind::other, "writer panicked"});
        }
        batch.progress.push_back(progress.load());
        stopped_ = batch.results.back().has_value();
    }
    batch.done->release();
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
