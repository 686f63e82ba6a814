#pragma once
// One running ExifTool process in "-stay_open" mode, with a reader thread draining each output pipe.
#include <chrono>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/channel.h"
#include "exiftool/exiftool.h"
#include "platform/child_process.h"

namespace reelwarden::exiftool {

using LineSender = base::Sender<std::string>;
using LineQueue = base::Receiver<std::string>;
using Deadline = std::chrono::steady_clock::time_point;

// The arguments that put ExifTool into its line-based command mode, after the program's path.
std::vector<std::string> worker_arguments();

// The bytes of command `number`: each argument on its own line, then the marker lines.
std::string command_bytes(const std::vector<std::string>& arguments, std::uint64_t number);
// "{ready12}" for command 12.
std::string marker_of(std::uint64_t number);

// Reads a pipe into lines (split at LF, trailing CRs and LFs removed, invalid UTF-8 replaced) until the
// pipe ends or the receiving end is gone; the receiver then sees the queue closed after the last line.
void pipe_reader_main(platform::PipeReader pipe, LineSender lines);

// The lines of one reply up to the line that equals `marker`, each followed by LF.
std::expected<std::string, ExifToolError> read_until_marker(LineQueue& lines, std::string_view marker,
                                                            Deadline deadline, std::chrono::seconds limit);

// The lines still queued and those the pipe's reader sends until it ends (a worker just killed) or a
// second has passed, each followed by LF.
std::string lines_left(LineQueue& lines);

class Worker {
public:
    static std::expected<std::unique_ptr<Worker>, ExifToolError> spawn(const ExifToolProgram& program);
    // Releasing a worker closes its pipes and queues; the process itself is not stopped here.

    bool send(std::string_view bytes) { return process_.write_input(bytes); }
    LineQueue& output_lines() { return output_lines_; }
    LineQueue& error_lines() { return error_lines_; }

    // Killed and collected, for a worker that failed a command.
    void kill_and_wait();
    // The exit status once the process has ended, without waiting.
    std::optional<int> try_wait() { return process_.try_wait(); }

private:
    Worker(platform::ChildProcess process, LineQueue output, LineQueue errors)
        : process_(std::move(process)), output_lines_(std::move(output)), error_lines_(std::move(errors)) {}
    platform::ChildProcess process_;
    LineQueue output_lines_;
    LineQueue error_lines_;
};

// Sends "-stay_open False" to every worker, gives them 2 seconds to leave, then kills the rest.
void stop_workers(std::vector<std::unique_ptr<Worker>>& workers);

}  // namespace reelwarden::exiftool
