#include "camera/card_walk.h"

#include <algorithm>
#include <string>

#include "base/logging.h"
#include "base/escaped_name.h"
#include "platform/path_within.h"

namespace reelwarden::camera {
namespace {

// Returns whether the folder was met for the first time.
bool pass_over(const std::filesystem::path& folder, const std::string& why, CardScan& scan) {
    if (!scan.passed_over.insert(folder).second) return false;
    base::logging::get("reelwarden::camera")->warn("skipping {}: {}", base::escaped_path(folder), why);
    return true;
}

}  // namespace

bool passes_over_link(const platform::DirEntry& file, const std::filesystem::path& reached_folder, CardScan& scan) {
    const platform::LinkTarget target = platform::link_target(file, reached_folder);
    if (!target.link) return false;
    // A link to a folder is none of the card's files; the walks pass over such folders.
    bool to_file = false;
    if (target.leads_to)
        if (const auto reached = platform::entry_metadata(*target.leads_to)) to_file = !reached->directory;
    if (to_file && !platform::path_within(*target.leads_to, scan.reached_root)) {
        base::logging::get("reelwarden::camera")
            ->warn("skipping {}: it leads out of the card, to {}", base::escaped_path(file.path),
                   base::escaped_path(*target.leads_to));
        scan.left_on_card.leading_out.push_back(file.path);
    }
    return true;
}

CardWalk::CardWalk(const std::filesystem::path& root) : resolved_root_(platform::resolved_path(root)) {
    entered(root);
    for (auto above = platform::parent_folder(resolved_root_); !above.empty(); above = platform::parent_folder(above)) {
        if (const auto identity = platform::identity_followed(above)) above_root_.push_back(*identity);
        if (above == platform::parent_folder(above)) break;
    }
}

void CardWalk::entered(const std::filesystem::path& folder) {
    if (const auto identity = platform::identity_followed(folder)) entered_.try_emplace(*identity, folder);
}

bool CardWalk::enters(const std::filesystem::path& folder, CardScan& scan) {
    const auto identity = platform::identity_followed(folder);
    if (!identity) return true;  // gone or unreadable: its listing says why
    if (const auto met = entered_.find(*identity); met != entered_.end()) {
        pass_over(folder, "the same folder as " + base::escaped_path(met->second), scan);
        return false;
    }
    // A folder the system cannot say the place of may lie on the card or lead off it: it is not entered, and
    // as its files may be the card's, it is named among what was not read.
    const auto reached = platform::reached_path(folder);
    if (!reached) {
        const std::string why = "the system could not say where it leads: " + reached.error().text;
        if (pass_over(folder, why, scan)) scan.left_on_card.unread.push_back({folder, why});
        return false;
    }
    if (std::find(above_root_.begin(), above_root_.end(), *identity) != above_root_.end() ||
        !platform::path_within(*reached, resolved_root_)) {
        pass_over(folder, "it leads out of the card", scan);
        return false;
    }
    entered_.emplace(*identity, folder);
    return true;
}

}  // namespace reelwarden::camera
