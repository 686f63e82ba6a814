#pragma once
// One writer thread per destination for a whole run: it takes file after file from its channel and writes
// each as a part file, so a file costs no thread of its own.
#include <atomic>
#include <cstdint>
#include <optional>
#include <semaphore>
#include <thread>
#include <variant>

#include "base/channel.h"
#include "plan/plan.h"
#include "platform/file_io.h"
#include "platform/mount_presence.h"
#include "transfer/part_file.h"

namespace reelwarden::transfer {

// One file on one destination, shared by the reader and that destination's writer while the file is written.
struct WriteJob {
    const plan::PlannedFile* entry = nullptr;
    std::uint64_t planned_size = 0;
    const std::atomic<bool>* source_failed = nullptr;      // set by the reader before it ends the file
    const std::optional<std::uint64_t>* digest = nullptr;  // likewise
    bool verify_destination = false;
    const platform::MountPresence* volume = nullptr;
    std::atomic<std::uint64_t> progress{0};     // written and read back so far; only the writer adds to it
    std::atomic<bool> stopped{false};           // the writer takes no more chunks of this file
    std::optional<platform::FileError> result;  // read once `done` was released
    std::counting_semaphore<>* done = nullptr;  // released once when the file is finished
};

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

private:
    struct EndOfFile {};
    using Message = std::variant<WriteJob*, Chunk, EndOfFile>;
    void run(Receiver<Message> messages);

    WriteJob* current_ = nullptr;
    std::optional<Sender<Message>> messages_;
    std::jthread thread_;
};

}  // namespace reelwarden::transfer
