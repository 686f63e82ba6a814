#pragma once
// One writer thread per destination for a whole run: it takes file after file from its channel and writes
// each as a part file, so a file costs no thread of its own. A second thread can finish a streamed copy
// (flush, read back, name) while the writer goes on with the next file.
#include <atomic>
#include <cstdint>
#include <optional>
#include <semaphore>
#include <span>
#include <thread>
#include <variant>
#include <vector>

#include "base/channel.h"
#include "plan/plan.h"
#include "platform/file_io.h"
#include "platform/mount_presence.h"
#include "transfer/naming_permit.h"
#include "transfer/part_file.h"
#include "transfer/start_gate.h"

namespace reelwarden::transfer {

// One file on one destination, shared by the reader and that destination's writer while the file is written.
struct WriteJob {
    const plan::PlannedFile* entry = nullptr;
    std::uint64_t planned_size = 0;
    const std::atomic<bool>* source_failed = nullptr;      // set by the reader before it ends the file
    const std::optional<std::uint64_t>* digest = nullptr;  // likewise
    bool verify_destination = false;
    DestinationVolume* volume = nullptr;
    bool finished_behind = false;            // finished on the finishing thread, so the writer can take the next file
    NamingPermit permit;                     // when the copy may take its name
    std::atomic<std::uint64_t> progress{0};  // written and read back so far; only its writer adds to it
    std::atomic<bool> stopped{false};        // the writer takes no more chunks of this file
    std::optional<platform::FileError> result;  // read once `done` was released
    std::counting_semaphore<>* done = nullptr;  // released once when the file is finished
};

// Files held whole in memory for one destination, written one after the other in a single hand-off (a
// thread hand-off costs more than writing a small file). At the first copy that fails, but for a name another
// ingest holds, the writer stops and attempts no copy of any batch until it is told to resume: the files after the failure are left to
// the run, which decides whether the destination still takes them. A copy the gate does not start ends
// the batch likewise.
struct BatchJob {
    struct Copy {
        std::size_t file = 0;  // its index in the plan
        const plan::PlannedFile* entry = nullptr;
        std::span<const std::byte> bytes;
        std::optional<std::uint64_t> read_back;  // the checksum the copy must read back with, if any
    };
    std::vector<Copy> copies;
    DestinationVolume* volume = nullptr;
    StartGate* gate = nullptr;  // asked before each copy: a copy not started ends the batch (a cancel)
    std::vector<std::optional<platform::FileError>> results;  // one per copy attempted
    std::vector<std::uint64_t> progress;                      // bytes written and read back, likewise
    std::counting_semaphore<>* done = nullptr;                // released once when the writer is through
};

// Writes the copies of a batch from `first` on, on the calling thread, adding a result for each copy
// attempted: the first that fails (but for a name another ingest holds), or that the gate does not start, ends it.
void write_batch_copies(BatchJob& batch, std::size_t first);

class DestinationWriter {
public:
    DestinationWriter();
    ~DestinationWriter();  // ends the thread once it has finished what it was given
    DestinationWriter(const DestinationWriter&) = delete;
    DestinationWriter& operator=(const DestinationWriter&) = delete;

    // The reader's side, from one thread: begin a file, send its chunks, end it; the job lives until `done`.
    void begin(WriteJob& job);
    // False (nothing sent) once the writer takes no more chunks of the current file. Waits while two
    // chunks are queued, so the slowest destination paces the reader.
    bool send(const Chunk& chunk);
    void end();
    // Hands over a batch, to be written after those handed over before; it lives until `done`.
    void write(BatchJob& batch);
    // The batches handed over after this call are written again, after a copy that failed.
    void resume();

private:
    struct EndOfFile {};
    struct Resume {};
    using Message = std::variant<WriteJob*, Chunk, EndOfFile, BatchJob*, Resume>;
    struct Finishing {
        PartFile part;
        WriteJob* job = nullptr;
    };
    void run(base::Receiver<Message> messages);
    void write_job(WriteJob& job, base::Receiver<Message>& messages);
    static void finish(Finishing& finishing);
    void write_batch(BatchJob& batch);

    bool stopped_ = false;  // the writer's own: a copy of a batch failed, no resume came since

    WriteJob* current_ = nullptr;
    std::jthread finisher_;
    std::optional<base::Sender<Finishing>> finishing_;  // after the thread: gone first, so the thread can end
    std::optional<base::Sender<Message>> messages_;
    std::jthread thread_;
};

}  // namespace reelwarden::transfer
