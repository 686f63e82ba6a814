#include "camera/outside_layout.h"

#include "base/escaped_name.h"
#include "base/logging.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "camera/card_layout.h"
#include "camera/card_walk.h"

namespace reelwarden::camera {

void note_unread_folder(const platform::DirError& error, CardScan& scan) {
    // An entry refused by its name is named by it, in its folder: its path would be a path of other names.
    if (error.name.empty())
        base::logging::get("reelwarden::camera")
            ->warn("skipping {}: {}", base::display_path(error.path), error.message);
    else
        base::logging::get("reelwarden::camera")
            ->warn("skipping {} in {}: {}", base::escaped_name(error.name), base::display_path(error.path),
                   error.message);
    scan.left_on_card.unread.push_back({error.path, error.message, error.name, error.file});
}

void note_files_outside_layout(const std::filesystem::path& root, CardScan& scan) {
    if (scan.trees_read.contains(root)) return;
    // A folder that leads into a tree the scan read is one of that tree's folders.
    CardWalk walk(root);
    for (const std::filesystem::path& tree : scan.trees_read) walk.entered(tree);
    std::vector<std::filesystem::path> stack{root};
    while (!stack.empty()) {
        const std::filesystem::path folder = std::move(stack.back());
        stack.pop_back();
        auto listing = platform::list_dir(folder);
        if (!listing) {
            note_unread_folder(listing.error(), scan);
            continue;
        }
        const bool read = scan.folders_read.contains(folder);
        const auto reached_folder = read ? std::nullopt : std::optional(platform::reached_path(folder));
        for (auto& entry : *listing) {
            if (!entry) {
                if (!read) note_unread_folder(entry.error(), scan);  // the scan of the folder noted it
                continue;
            }
            if (is_skipped_card_entry(base::text::to_display(entry->name))) continue;
            if (entry->directory) {
                if (!entry->symlink && !scan.trees_read.contains(entry->path) && walk.enters(entry->path, scan))
                    stack.push_back(std::move(entry->path));
            } else if (!read && !passes_over_link(*entry, reached_folder->value_or(std::filesystem::path()), scan) &&
                       entry->regular) {
                scan.left_on_card.outside_layout.push_back(std::move(entry->path));
            }
        }
    }
}

}  // namespace reelwarden::camera
