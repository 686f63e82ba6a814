/*
 * Reads the start options from the process arguments. An option counts only as a whole argument in
 * the same case, so "--open=x" is not "--open". decide_startup joins the lookups into one
 * decision, while absolute_folder works on the text of paths alone, without asking the file
 * system.
 */
#include "app/cmdline.h"

#include <algorithm>

namespace reelwarden::app::cmdline {
namespace {
bool has(const std::vector<std::string>& args, const char* option) {
    return std::find(args.begin(), args.end(), option) != args.end();
}
}  // namespace

std::vector<std::string> collect_args(int argc, char** argv) { return {argv, argv + argc}; }

bool args_has_about(const std::vector<std::string>& args) { return has(args, "--about"); }
bool args_has_ingest(const std::vector<std::string>& args) { return has(args, "--ingest"); }
bool args_has_gallery(const std::vector<std::string>& args) { return has(args, "--gallery"); }

OpenPosition args_position_open(const std::vector<std::string>& args) {
    const auto found = std::find(args.begin(), args.end(), "--open");
    if (found == args.end()) return {};
    return {true, static_cast<std::size_t>(found - args.begin())};
}

StartupDecision decide_startup(const std::vector<std::string>& args) {
    StartupDecision decision;
    decision.show_about = args_has_about(args);
    const OpenPosition open = args_position_open(args);
    // An "--open" in last place names no folder: with two arguments, 1 + 1 < 2 fails and the start
    // goes on as if it were absent.
    if (open.found && open.index + 1 < args.size()) {
        decision.open_folder = args[open.index + 1];
        decision.show_ingest = args_has_ingest(args);
    } else if (args_has_ingest(args)) {
        decision.show_ingest = true;
    } else {
        decision.use_preference = true;
    }
    return decision;
}

std::filesystem::path absolute_folder(const std::filesystem::path& folder, const std::filesystem::path& working_dir) {
    const std::filesystem::path whole = folder.is_absolute() ? folder : working_dir / folder;
    std::filesystem::path kept = whole.root_path();
    // A trailing separator gives an empty last component, so "/a/./b/" becomes "/a/b".
    for (const auto& part : whole.relative_path())
        if (!part.empty() && part != ".") kept /= part;
    return kept;
}

}  // namespace reelwarden::app::cmdline
