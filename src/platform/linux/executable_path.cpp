/*
 * Locates the running program, the module that holds a given address, and programs named on PATH.
 */
#include "platform/executable_path.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace reelwarden::platform {

std::optional<std::filesystem::path> executable_path() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || path.empty()) return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> module_path_of(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname) return std::nullopt;
    std::error_code error;
    auto path = std::filesystem::canonical(info.dli_fname, error);
    // The loader's own spelling of the name serves when it cannot be resolved on disk.
    if (error) return std::filesystem::path(info.dli_fname);
    return path;
}

std::optional<std::filesystem::path> find_on_search_path(const std::filesystem::path& name) {
    const char* search = std::getenv("PATH");
    // A name with a folder part is not searched for, and neither is an empty one.
    if (!search || name.empty() || name.has_parent_path()) return std::nullopt;
    std::string_view rest(search);
    while (true) {
        const auto colon = rest.find(':');
        // An empty entry is the working folder, as execvp takes it.
        const std::filesystem::path folder(rest.substr(0, colon).empty() ? "." : rest.substr(0, colon));
        const std::filesystem::path candidate = folder / name;
        std::error_code error;
        // The file type is checked as well because a folder can pass the execute test too.
        if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
            return std::filesystem::absolute(candidate, error).lexically_normal();
        if (colon == std::string_view::npos) return std::nullopt;
        // A trailing colon leaves an empty rest, which the next round takes as one last empty
        // entry before it ends.
        rest.remove_prefix(colon + 1);
    }
}

std::filesystem::path program_file_name(std::string_view name) { return std::filesystem::path(name); }

}  // namespace reelwarden::platform
