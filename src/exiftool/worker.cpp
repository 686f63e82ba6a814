/*
 * Runs ExifTool as a long-lived child process that takes commands on its standard input, and turns
 * its two output pipes into queues of lines. Worker::spawn starts the process and one detached
 * reader per pipe; each reader owns its pipe and its sending end, so it meets the rest of the
 * program only through the channel. A command ends with a marker built from its number, and
 * read_until_marker gathers a reply up to that marker, so both must be given the same number.
 * Since releasing a Worker leaves the process running, stop_workers sees each one ended before it
 * lets them go.
 */
#include "exiftool/worker.h"

#include <algorithm>
#include <array>
#include <thread>

#include <fmt/format.h>

#include "base/text.h"
#include "platform/thread_start.h"

namespace reelwarden::exiftool {
namespace {

constexpr std::size_t read_buffer_size = 8192;
constexpr auto stop_grace = std::chrono::seconds(2);
constexpr auto stop_poll = std::chrono::milliseconds(20);
constexpr auto lines_left_wait = std::chrono::seconds(1);

// A line of nothing but CRs is still sent, as an empty string. `open` takes the result of the
// send, which is how the loops in pipe_reader_main learn that the receiver is gone.
void send_line(LineSender& lines, std::string_view line, bool& open) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    open = lines.send(base::text::to_display(line));
}

// Without a reader the worker's pipe would fill and ExifTool block for ever, so a refused thread ends
// the program.
void start_reader(platform::PipeReader pipe, LineSender lines) {
    platform::start_detached_thread("spawn exiftool reader thread",
                                    [pipe = std::move(pipe), lines = std::move(lines)]() mutable {
                                        pipe_reader_main(std::move(pipe), std::move(lines));
                                    });
}

}  // namespace

std::vector<std::string> worker_arguments() {
    // "-@ -" reads arguments from standard input, and "-stay_open True" keeps ExifTool waiting
    // there for more. "-common_args" has to come before the charset option: what follows it
    // applies to each later command, not just to the first.
    return {"-stay_open", "True", "-@", "-", "-common_args", "-charset", "filename=utf8"};
}

// Doubled braces are fmt's escape for a literal one. The text must be exactly what ExifTool prints
// after a numbered -execute, because read_until_marker compares whole lines.
std::string marker_of(std::uint64_t number) { return fmt::format("{{ready{}}}", number); }

std::string command_bytes(const std::vector<std::string>& arguments, std::uint64_t number) {
    std::string bytes;
    for (const std::string& argument : arguments) {
        // ExifTool takes one argument per line here, so an argument must not contain a line feed
        // itself.
        bytes += argument;
        bytes += '\n';
    }
    // The marker has to show up on both pipes. -execute12 makes ExifTool print "{ready12}" on
    // standard output by itself; -echo4 makes it print the same text on standard error once the
    // command is processed.
    bytes += fmt::format("-echo4\n{}\n-execute{}\n", marker_of(number), number);
    return bytes;
}

void pipe_reader_main(platform::PipeReader pipe, LineSender lines) {
    std::array<char, read_buffer_size> buffer;
    std::string pending;
    bool open = true;
    while (open) {
        const auto count = pipe.read(buffer);
        // A failed read ends the loop just as the end of the pipe does; the lines read so far have
        // been sent.
        if (!count || *count == 0) break;
        // What was kept holds no line feed: only the new bytes are looked through, so that a line of tens of
        // megabytes (a long caption in JSON) is read in one pass, not once per read.
        const std::size_t kept = pending.size();
        pending.append(buffer.data(), *count);
        std::size_t start = 0;
        // With "ab" kept and "c\nde" read, the search starts at 2 and finds the line feed at 3.
        // "abc" is sent, `start` becomes 4, and the erase below leaves "de" for the next read.
        for (std::size_t end, from = kept; open && (end = pending.find('\n', from)) != std::string::npos;
             start = from = end + 1)
            send_line(lines, std::string_view(pending).substr(start, end - start), open);
        pending.erase(0, start);
    }
    // Text after the last line feed counts as a line too. Returning destroys `lines`, and that
    // closes the queue for the receiver.
    if (open && !pending.empty()) send_line(lines, pending, open);
}

std::expected<std::string, ExifToolError> read_until_marker(LineQueue& lines, std::string_view marker,
                                                            Deadline deadline, std::chrono::seconds limit) {
    std::string reply;
    for (;;) {
        // With no time left, a line already queued is still taken.
        auto line = lines.recv_for(std::max(deadline - std::chrono::steady_clock::now(), Deadline::duration::zero()));
        if (!line) {
            // An empty result means either a closed queue or no time left, and closed() tells them
            // apart. The part of the reply gathered so far is dropped in both cases.
            if (lines.closed()) return std::unexpected(ExifToolError::exited());
            return std::unexpected(ExifToolError::timeout(limit.count()));
        }
        if (*line == marker) return reply;
        reply += *line;
        reply += '\n';
    }
}

std::string lines_left(LineQueue& lines) {
    std::string left;
    // One point in time bounds all the waits together, so slow lines cannot stretch it to a second
    // each.
    const auto give_up = std::chrono::steady_clock::now() + lines_left_wait;
    for (;;) {
        auto line = lines.recv_for(std::max(give_up - std::chrono::steady_clock::now(), Deadline::duration::zero()));
        if (!line) return left;
        left += *line;
        left += '\n';
    }
}

std::expected<std::unique_ptr<Worker>, ExifToolError> Worker::spawn(const ExifToolProgram& program) {
    auto process = platform::ChildProcess::spawn(program.path, worker_arguments(), platform::ChildInput::piped);
    if (!process) return std::unexpected(ExifToolError::spawn(process.error()));
    auto [output_sender, output] = base::make_channel<std::string>();
    auto [errors_sender, errors] = base::make_channel<std::string>();
    start_reader(process->take_output(), std::move(output_sender));
    start_reader(process->take_errors(), std::move(errors_sender));
    // The constructor is private, which rules out make_unique. Both pipes were taken out of the
    // process before it is moved in here.
    return std::unique_ptr<Worker>(new Worker(std::move(*process), std::move(output), std::move(errors)));
}

void Worker::kill_and_wait() {
    // The kill comes first, since the wait would otherwise last until the process left by itself.
    process_.kill();
    process_.wait();
}

void stop_workers(std::vector<std::unique_ptr<Worker>>& workers) {
    // All are told before any is waited for, so they shut down side by side and share one grace
    // period of 2 seconds. A failed send needs no handling: the loop below deals with the worker
    // either way.
    for (auto& worker : workers) worker->send("-stay_open\nFalse\n");
    const auto give_up = std::chrono::steady_clock::now() + stop_grace;
    for (auto& worker : workers) {
        while (!worker->try_wait() && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(stop_poll);
        // The loop ends on an exit or on the time limit, so the status is asked for once more
        // before killing.
        if (!worker->try_wait()) worker->kill_and_wait();
    }
    workers.clear();
}

}  // namespace reelwarden::exiftool
