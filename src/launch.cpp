// The program's executable. From a cold disk the system's loader would fetch the program's hundred-odd
// libraries a page fault at a time, one after another: so it first has the system read them (the list
// made at build time) on a thread of its own, then loads the start-up sequence (`src/main.cpp`, in
// libreelwarden_program.so beside it) and runs it.
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "platform/executable_path.h"
#include "platform/read_ahead.h"
#include "platform/shared_library.h"

namespace {

constexpr const char* program_library = "libreelwarden_program.so";
constexpr const char* program_libraries[] = {
#include "launch/program_libraries.inc"
};

// Quoted, as the start-up sequence writes its errors.
int end_with(const std::string& error) {
    std::string quoted;
    for (const char c : "cannot start the program: " + error) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    std::fprintf(stderr, "Error: \"%s\"\n", quoted.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    namespace platform = reelwarden::platform;
    std::optional<std::jthread> reading;
    try {
        reading.emplace([] { platform::read_libraries_ahead(program_libraries); });
    } catch (const std::system_error&) {
        // Reading ahead only makes the start sooner: without a thread for it the loader reads alone.
    }
    const auto executable = platform::executable_path();
    if (!executable) return end_with("the program's own file is not known");
    const auto program = platform::SharedLibrary::load_as_linked(
        (executable->parent_path() / program_library).string());
    if (!program) return end_with(program.error());
    const auto run = program->function<int (*)(int, char**)>("reelwarden_main");
    if (!run) return end_with(run.error());
    return (*run)(argc, argv);
}
