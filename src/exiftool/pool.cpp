/*
 * Keeps a fixed set of running exiftool processes, one to a slot, and gives each command to one of
 * them. execute goes through run_command, which checks the arguments and locks a slot, to run_on,
 * which sends the command and reads both output streams up to its marker. A process that fails a
 * command is killed and dropped, and the next command on that slot spawns another. The slot's lock
 * is what keeps two commands from mixing on one process.
 */
#include "exiftool/exiftool.h"

#include <fmt/format.h>

#include "base/logging.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "exiftool/worker.h"
#include "platform/executable_path.h"

namespace reelwarden::exiftool {
namespace {

std::shared_ptr<spdlog::logger> log() { return base::logging::get("reelwarden::exiftool"); }

bool has_line_break(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// The argument as a quoted, escaped text, so a line break in it shows in the message.
std::string quoted_argument(std::string_view argument) {
    std::string out = "\"";
    for (const char c : base::text::to_display(argument)) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\0': out += "\\0"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                    out += fmt::format("\\u{{{:x}}}", static_cast<unsigned>(c));
                else
                    out += c;
        }
    }
    return out + "\"";
}

}  // namespace

std::expected<std::shared_ptr<ExifToolPool>, ExifToolError> ExifToolPool::start() {
    const auto candidates = exiftool_candidates(platform::executable_path());
    auto program = locate_exiftool(candidates);
    if (!program) return std::unexpected(program.error());
    return start(*program);
}

std::expected<std::shared_ptr<ExifToolPool>, ExifToolError> ExifToolPool::start(const ExifToolProgram& program,
                                                                                std::chrono::seconds command_limit) {
    std::vector<std::unique_ptr<exiftool::Worker>> workers;
    for (std::size_t i = 0; i < exiftool_worker_count; ++i) {
        auto worker = exiftool::Worker::spawn(program);
        if (!worker) {
            // Those already running are stopped, so a failed start leaves no process behind.
            exiftool::stop_workers(workers);
            return std::unexpected(worker.error());
        }
        workers.push_back(std::move(*worker));
    }
    std::shared_ptr<ExifToolPool> pool(new ExifToolPool(program, command_limit, std::move(workers)));
    // Runs a real command through the pool, so a process that spawns but cannot answer fails the
    // start. On that return the pool's destructor stops the workers.
    auto version = pool->version();
    if (!version) return std::unexpected(version.error());
    log()->info("exiftool {} ({} workers): {}", *version, exiftool_worker_count, base::display_path(program.path));
    pool->started_version_ = std::move(*version);
    return pool;
}

ExifToolPool::ExifToolPool(ExifToolProgram program, std::chrono::seconds command_limit,
                           std::vector<std::unique_ptr<exiftool::Worker>> workers)
    : program_(std::move(program)), command_limit_(command_limit) {
    for (std::size_t i = 0; i < workers.size() && i < slots_.size(); ++i) slots_[i].worker = std::move(workers[i]);
}

ExifToolPool::~ExifToolPool() { shutdown(); }

std::expected<ExifToolReply, ExifToolError> ExifToolPool::execute(const std::vector<std::string>& arguments) {
    // Only the error itself is passed on; the error lines rescued from a failed process are
    // dropped here. read_tags calls run_command directly because it needs them.
    auto reply = run_command(arguments);
    if (!reply) return std::unexpected(std::move(reply.error().error));
    return std::move(*reply);
}

std::expected<ExifToolReply, ExifToolPool::FailedCommand> ExifToolPool::run_command(
    const std::vector<std::string>& arguments) {
    // Arguments travel one to a line, so a break inside one would reach exiftool as two arguments.
    // The check comes before a slot is taken, so a refused command disturbs no process.
    for (const std::string& argument : arguments)
        if (has_line_break(argument))
            return std::unexpected(FailedCommand{
                ExifToolError::failed("argument contains a line break: " + quoted_argument(argument)), {}});

    // Take the first free slot from this command's turn on; with all three busy, queue on the turn's own.
    const std::uint64_t turn = next_worker_.fetch_add(1);
    // With three slots, turn 4 tries slots 1, 2 and 0, and if none is free it waits on slot 1.
    // Successive turns begin at different slots, which spreads both the work and the waiting.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[(turn + i) % slots_.size()];
        std::unique_lock lock(slot.lock, std::try_to_lock);
        // The result is complete before the lock is released, as locals are destroyed only after
        // the return value has been built.
        if (lock.owns_lock()) return run_on(slot, arguments);
    }
    Slot& slot = slots_[turn % slots_.size()];
    std::lock_guard lock(slot.lock);
    return run_on(slot, arguments);
}

// Runs with the slot's lock held, for the write, both replies and any reset.
std::expected<ExifToolReply, ExifToolPool::FailedCommand> ExifToolPool::run_on(
    Slot& slot, const std::vector<std::string>& arguments) {
    // The slot is empty after a failed command. If the spawn fails too, it stays empty and the
    // next command here tries again.
    if (!slot.worker) {
        auto worker = exiftool::Worker::spawn(program_);
        if (!worker) return std::unexpected(FailedCommand{worker.error(), {}});
        slot.worker = std::move(*worker);
    }
    // The counter is shared by all slots, so each command gets its own number and its marker
    // cannot be confused with that of an earlier command.
    const std::uint64_t number = next_command_.fetch_add(1);
    const std::string marker = exiftool::marker_of(number);

    // Gathers the three ways a command can fail, on sending, on output and on error lines, so that
    // the reset below handles them in one place.
    auto reply = [&]() -> std::expected<ExifToolReply, ExifToolError> {
        if (!slot.worker->send(exiftool::command_bytes(arguments, number)))
            return std::unexpected(ExifToolError::exited());
        // One deadline covers both reads: with a limit of 30 seconds, output that takes 20 leaves
        // 10 for the error lines.
        const auto deadline = std::chrono::steady_clock::now() + command_limit_;
        auto output = exiftool::read_until_marker(slot.worker->output_lines(), marker, deadline, command_limit_);
        if (!output) return std::unexpected(output.error());
        auto errors = exiftool::read_until_marker(slot.worker->error_lines(), marker, deadline, command_limit_);
        if (!errors) return std::unexpected(errors.error());
        return ExifToolReply{std::move(*output), std::move(*errors)};
    }();
    if (reply) return std::move(*reply);
    // Whatever the process still says belongs to this command, so it cannot serve the next one.
    std::unique_ptr<exiftool::Worker> failed = std::move(slot.worker);
    // The slot has already given up its worker, so it is empty whatever follows. The process is
    // ended before its remaining error lines are collected; read_tags uses those to find the file
    // it was at.
    failed->kill_and_wait();
    log()->warn("exiftool worker reset: {}", describe(reply.error()));
    return std::unexpected(FailedCommand{std::move(reply.error()), exiftool::lines_left(failed->error_lines())});
}

std::expected<std::string, ExifToolError> ExifToolPool::version() {
    auto reply = execute({"-ver"});
    if (!reply) return std::unexpected(reply.error());
    return std::string(base::text::trim(reply->output));
}

void ExifToolPool::shutdown() {
    // Each slot is emptied once the command running on it has finished; all workers are then asked
    // to leave together, so the grace period is 2 seconds in all, not per worker.
    std::vector<std::unique_ptr<exiftool::Worker>> workers;
    for (Slot& slot : slots_) {
        std::lock_guard lock(slot.lock);
        // Moving the worker out leaves the slot empty, so the destructor does not stop the same
        // worker again after an explicit shutdown.
        if (slot.worker) workers.push_back(std::move(slot.worker));
    }
    exiftool::stop_workers(workers);
}

}  // namespace reelwarden::exiftool
