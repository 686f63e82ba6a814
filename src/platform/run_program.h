#pragma once
// A short program run to its end, its output collected.
#include <expected>
#include <string>
#include <vector>

namespace reelwarden::platform {

struct ProgramOutput {
    int exit_code = 0;  // a program ended by a signal gives 128 + the signal number
    std::string standard_output;
    std::string standard_error;
    bool operator==(const ProgramOutput&) const = default;
};

// Runs `arguments[0]` (looked up on the search path) with the rest as its arguments, never through a
// shell, with standard input empty, and waits for it. Error: the system's reason it could not start.
std::expected<ProgramOutput, std::string> run_program(const std::vector<std::string>& arguments);

// What a tool said about its failure: its standard error, or else its standard output, each with invalid
// UTF-8 replaced and trimmed of white space (empty when it said nothing).
std::string tool_message(const ProgramOutput& output);

}  // namespace reelwarden::platform
