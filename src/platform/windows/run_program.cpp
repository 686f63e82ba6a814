/*
 * Runs a program to its end with no input and collects its output, its errors and its exit code.
 */
#include "platform/run_program.h"

#include "base/utf8_path.h"
#include "platform/child_process.h"
#include "platform/thread_start.h"
#include "platform/windows/win32.h"

namespace reelwarden::platform {
namespace {

std::string read_all(PipeReader pipe) {
    std::string text;
    char buffer[4096];
    for (;;) {
        // A failed read ends the text just as the end of the pipe does; what came before it is
        // kept.
        const auto got = pipe.read(buffer);
        if (!got || *got == 0) return text;
        text.append(buffer, *got);
    }
}

}  // namespace

std::expected<ProgramOutput, std::string> run_program(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return std::unexpected(win32::error_text(ERROR_INVALID_PARAMETER));
    auto child = ChildProcess::spawn(base::path_from_utf8(arguments.front()), {arguments.begin() + 1, arguments.end()},
                                     ChildInput::piped);
    if (!child) return std::unexpected(child.error());
    // Closed at once, so a program that reads its input meets the end instead of waiting for more.
    child->close_input();
    ProgramOutput output;
    {
        // Both pipes are read at once, so a program that fills one while the other is read never stalls.
        std::jthread errors = start_joinable_thread(
            "cannot read a program's errors",
            [&output, pipe = child->take_errors()]() mutable { output.standard_error = read_all(std::move(pipe)); });
        output.standard_output = read_all(child->take_output());
    }
    // The block above has joined the thread by now, so standard_error is complete and nothing else
    // writes to output.
    output.exit_code = child->wait();
    return output;
}

}  // namespace reelwarden::platform
