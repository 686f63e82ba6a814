#pragma once
// Where the running program and the code it runs live.
#include <filesystem>
#include <optional>
#include <string_view>

namespace reelwarden::platform {
// The full path of the running program; none when the system does not say.
std::optional<std::filesystem::path> executable_path();
// The file of the loaded library (or the program itself) that holds `address`; none when the system does
// not say.
std::optional<std::filesystem::path> module_path_of(const void* address);
// The program file that a bare name starts, looked up on the search path as starting it does (on Windows in
// PATH's absolute folders alone, never the current folder); none when there is none.
std::optional<std::filesystem::path> find_on_search_path(const std::filesystem::path& name);
// The file name this system gives the program `name`: the name itself on Linux, with ".exe" on Windows.
std::filesystem::path program_file_name(std::string_view name);
}  // namespace reelwarden::platform
