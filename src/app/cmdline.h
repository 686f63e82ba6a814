#pragma once
// What the command line asks of a start: its arguments as bytes and the options read from them.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace reelwarden::app::cmdline {

// The process arguments, the program's own path first. Kept as the bytes the system gave,
// so a folder name that is not UTF-8 still opens.
std::vector<std::string> collect_args(int argc, char** argv);

bool args_has_about(const std::vector<std::string>& args);
bool args_has_ingest(const std::vector<std::string>& args);
bool args_has_gallery(const std::vector<std::string>& args);

struct OpenPosition {
    bool found = false;
    std::size_t index = 0;  // of the first "--open"
    bool operator==(const OpenPosition&) const = default;
};
OpenPosition args_position_open(const std::vector<std::string>& args);

// What the command line asks for at start; `use_preference` leaves it to the `startup` preference.
struct StartupDecision {
    bool show_about = false;                 // after 300 ms; independent of the rest
    std::optional<std::string> open_folder;  // at once, in the foreground
    bool show_ingest = false;                // after 300 ms
    bool use_preference = false;
    bool operator==(const StartupDecision&) const = default;
};
StartupDecision decide_startup(const std::vector<std::string>& args);

// The folder an "--open" argument names, made absolute against `working_dir`, so that the session keeps
// the folder meant and not whatever that name means from the folder of a later start. "." components
// and a trailing separator go; ".." stays, since it means what the system makes of it.
std::filesystem::path absolute_folder(const std::filesystem::path& folder, const std::filesystem::path& working_dir);

}  // namespace reelwarden::app::cmdline
