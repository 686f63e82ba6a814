#pragma once
// Copies one source file to every live destination, reading the source once.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <semaphore>
#include <span>
#include <vector>

#include "plan/plan.h"
#include "platform/file_io.h"
#include "transfer/copy_result.h"
#include "transfer/source_file.h"
#include "transfer/transfer_events.h"

namespace reelwarden::transfer {

class DestinationWriter;
struct DestinationVolume;
struct WriteJob;

// A source opened and its first chunk read (and hashed), before its copy starts: made while the writers
// finish the file before it, it spares them waiting for that read. Nothing is written until the copy starts.
class SourceStart {
public:
    SourceStart(std::filesystem::path path, bool hashing);
    SourceStart(SourceStart&&) noexcept;
    SourceStart& operator=(SourceStart&&) noexcept;
    ~SourceStart();
    const std::filesystem::path& path() const { return path_; }

private:
    friend class StreamedCopy;
    struct Reading;
    std::filesystem::path path_;
    std::unique_ptr<Reading> reading_;
};

// One source file streamed chunk by chunk to the writers of its live destinations, read once. A file written
// ahead (while the file before it is still being finished) is not started yet: its copies wait before they
// take their names until the run names them, or gives the file up.
class StreamedCopy {
public:
    // `start`: the source of `files`, as `files.front().source->path`; `files`: the file's entries on its live
    // destinations, never empty; `writers`: the writer of each entry's destination; `volumes`: one per entry
    // (or null) to refuse writing into a mount point whose volume is gone. `finished_behind`: the writers hand
    // each copy's flush, read-back and naming to their finishing threads, to be free for the next file.
    StreamedCopy(SourceStart start, std::span<const plan::PlannedFile> files,
                 std::span<DestinationWriter* const> writers, std::span<DestinationVolume* const> volumes,
                 settings::Verification verification, bool finished_behind, bool ahead);
    StreamedCopy(const StreamedCopy&) = delete;
    StreamedCopy& operator=(const StreamedCopy&) = delete;
    // A copy still going is given up, unless its file was started, and waited for: no part file stays.
    ~StreamedCopy();

    // Reads the next chunk and sends it to the writers, with progress (none: not shown yet). False once the
    // source was read to its end or failed, or no writer takes more.
    bool send_next(ProgressSink* progress);
    // The file ends here for the writers; called once, after the last `send_next`.
    void end();
    // The source was read whole and was not changed meanwhile.
    bool read_whole() const { return at_end_; }
    // Starts a file written ahead: each entry's copy takes its name (true) or is removed (false).
    void name(const std::vector<bool>& takes_name);
    // Gives a file written ahead up: no copy of it takes its name, none stays.
    void give_up();
    // Every writer is through with the file; does not wait.
    bool finished();
    // The copy's progress so far, as `send_next` gives it.
    void show_progress(ProgressSink& progress);
    // Waits for the writers, with progress every 50 ms while they flush, read back and rename.
    CopyResult result(ProgressSink& progress);

private:
    void stop_writers_and_wait();

    SourceStart start_;
    std::span<const plan::PlannedFile> files_;
    std::span<DestinationWriter* const> writers_;
    settings::Verification verification_;
    std::atomic<bool> source_failed_{false};
    std::optional<std::uint64_t> digest_;
    std::counting_semaphore<> done_{0};
    std::vector<std::unique_ptr<WriteJob>> jobs_;
    std::size_t begun_ = 0;     // writers that began the file
    std::size_t finished_ = 0;  // writers through with it
    std::uint64_t total_ = 0;
    bool first_chunk_ = true;
    bool reading_ = true;
    bool at_end_ = false;
    bool ended_ = false;
    std::optional<platform::FileError> read_error_;
    std::optional<SourceCheckFailure> changed_;
};

// A streamed copy of a file already started, from its first chunk to its result. `while_finishing` runs once
// the source was read whole and unchanged, while the writers finish their copies. Blocks until every writer
// has finished.
CopyResult copy_file_to_destinations(SourceStart start, std::span<const plan::PlannedFile> files,
                                     std::span<DestinationWriter* const> writers,
                                     std::span<DestinationVolume* const> volumes, settings::Verification verification,
                                     ProgressSink& progress, const std::function<void()>& while_finishing = {});

}  // namespace reelwarden::transfer
