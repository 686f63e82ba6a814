/*
 * Builds an ordered list of places to run exiftool from and picks the first one that works. A
 * candidate whose path names a directory passes when something other than a directory exists
 * there. A bare name passes only when running it with -ver exits with status 0. If none passes,
 * the error carries the paths tried.
 */
#include "exiftool/exiftool.h"

#include <thread>

#include "platform/child_process.h"
#include "platform/dir_entries.h"
#include "platform/executable_path.h"

namespace reelwarden::exiftool {
namespace {

constexpr auto probe_poll = std::chrono::milliseconds(20);

// "exiftool" is a bare name, while "./exiftool" is not, because its parent path is ".".
bool is_bare_name(const std::filesystem::path& path) {
    return !path.empty() && !path.has_root_path() && !path.has_parent_path();
}

// Runs "<name> -ver" with its output discarded; a program that hangs is killed after the command limit.
bool answers_version(const std::filesystem::path& name) {
    auto child = platform::ChildProcess::spawn(name, {"-ver"}, platform::ChildInput::discarded);
    if (!child) return false;
    const auto give_up = std::chrono::steady_clock::now() + exiftool_command_limit;
    for (;;) {
        // The status is checked before the deadline, so a child that ended during the last sleep
        // still counts by its exit status.
        if (const auto status = child->try_wait()) return *status == 0;
        if (std::chrono::steady_clock::now() >= give_up) {
            child->kill();
            child->wait();
            return false;
        }
        std::this_thread::sleep_for(probe_poll);
    }
}

bool passes(const ExifToolProgram& candidate) {
    if (is_bare_name(candidate.path)) return answers_version(candidate.path);
    const auto found = platform::entry_metadata(candidate.path);
    return found && !found->directory;
}

}  // namespace

std::vector<ExifToolProgram> exiftool_candidates(const std::optional<std::filesystem::path>& executable) {
    // Named as this system names programs: exiftool.exe on Windows, where a file's name is looked for as
    // it stands.
    const std::filesystem::path program = platform::program_file_name("exiftool");
    std::vector<ExifToolProgram> candidates;
    // For a program at /opt/app/reel this gives /opt/app/exiftool/exiftool, listed first so that
    // it wins over one on the search path.
    if (executable && executable->has_parent_path())
        candidates.push_back({executable->parent_path() / "exiftool" / program});
    candidates.push_back({program});
    return candidates;
}

std::expected<ExifToolProgram, ExifToolError> locate_exiftool(std::span<const ExifToolProgram> candidates) {
    for (const ExifToolProgram& candidate : candidates)
        if (passes(candidate)) return candidate;
    std::vector<std::filesystem::path> tried;
    for (const ExifToolProgram& candidate : candidates) tried.push_back(candidate.path);
    return std::unexpected(ExifToolError::not_found(std::move(tried)));
}

// A bare name that the search path does not hold comes back unchanged.
std::filesystem::path program_file(const ExifToolProgram& program) {
    if (!is_bare_name(program.path)) return program.path;
    return platform::find_on_search_path(program.path).value_or(program.path);
}

}  // namespace reelwarden::exiftool
