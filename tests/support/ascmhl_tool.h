#pragma once
// The ASC MHL reference tool, an independent reader of the histories the program writes: installed under
// the build folder by scripts/install-deps where the Python registry can be reached, else absent, and then
// the checks that need it skip with that reason.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/test_support.h"

namespace reelwarden::testing {

// The ascmhl program: ASCMHL_DIR/bin/ascmhl, else test-tools/ascmhl/bin/ascmhl beside the test executables.
inline std::optional<std::filesystem::path> ascmhl_program() {
    std::filesystem::path dir;
    if (const char* env = std::getenv("ASCMHL_DIR"); env && *env)
        dir = env;
    else
        dir = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "test-tools/ascmhl";
    const auto program = dir / "bin/ascmhl";
    if (!std::filesystem::exists(program)) return std::nullopt;
    return program;
}

inline constexpr const char* ascmhl_missing =
    "needs the ASC MHL reference tool ascmhl (scripts/install-deps installs it from the Python registry, which "
    "this machine cannot reach)";

struct AscmhlAnswer {
    int exit_code = -1;
    std::string output;
};

// `ascmhl <command> <root>` ("verify" or "diff"), waited for (at most two minutes), with what it printed.
inline AscmhlAnswer run_ascmhl(const std::filesystem::path& program, const std::string& command,
                               const std::filesystem::path& root, const std::filesystem::path& scratch) {
    const auto out = scratch / ("ascmhl-" + command + ".txt");
    const std::string line = "timeout 120 '" + program.string() + "' " + command + " '" + root.string() + "' >'" +
                             out.string() + "' 2>&1";
    const int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(out)};
}

}  // namespace reelwarden::testing
