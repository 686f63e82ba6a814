/*
 * Lists the mounted volumes, decides which count as source cards, and ejects one by its root.
 * Listing and ejecting both start from the platform's mount list, and roots are compared in a
 * normal form so that different spellings agree. The card flag found while listing decides both
 * the sort order and, ahead of the label patterns, whether a volume is a source.
 */
#include "volumes/volumes.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "base/ascii.h"
#include "base/text.h"
#include "base/unicode.h"
#include "base/utf8_path.h"
#include "camera/card_layout.h"
#include "plan/glob.h"
#include "platform/eject.h"
#include "platform/unicode_case.h"
#include "platform/volumes.h"

namespace reelwarden::volumes {
namespace {

namespace fs = std::filesystem;

// Works on the text alone, without touching the disk or following links. "/media//card/" first
// becomes "/media/card/" and then loses its empty last element, giving "/media/card". A bare "/"
// has no relative part, so it is kept rather than reduced to its parent.
fs::path normalized_root(const fs::path& root) {
    fs::path normal = root.lexically_normal();
    // "/media/card/" normalises to "/media/card/" with an empty last element; the folder is the same.
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    // A drive letter names its drive in either case: "e:\" is "E:\".
    if (const fs::path::string_type name = normal.root_name().native(); name.size() == 2 && name[1] == ':') {
        fs::path::string_type text = normal.native();
        text[0] = base::ascii::upper(text[0]);
        normal = fs::path(std::move(text));
    }
    return normal;
}

// Decodes to code points first, so that a space taking several bytes in UTF-8 is recognised whole.
// For blank text the forward search stops at the end and the backward one at the beginning, so the
// comparison fails and no iterator is dereferenced.
std::string trimmed(std::string_view piece) {
    std::u32string code_points = base::unicode::decode(piece);
    const auto first = std::find_if_not(code_points.begin(), code_points.end(), platform::unicode::is_space);
    const auto last = std::find_if_not(code_points.rbegin(), code_points.rend(), platform::unicode::is_space).base();
    return first < last ? base::unicode::encode(std::u32string_view(&*first, static_cast<std::size_t>(last - first)))
                        : std::string();
}

}  // namespace

bool volume_label_matches(std::string_view patterns, std::string_view label) {
    if (label.empty()) return false;
    for (std::size_t start = 0; start <= patterns.size();) {
        // Taking the smaller value turns "not found" into the end of the text; without it, end + 1
        // would wrap to 0 and the loop would start over. For "CARD*; A7" (9 characters) the pieces
        // are 0 to 5 and 6 to 9, then start becomes 10 and the loop ends.
        const std::size_t end = std::min(patterns.find(';', start), patterns.size());
        const std::string piece = trimmed(patterns.substr(start, end - start));
        if (!piece.empty() && plan::glob::glob_match(piece, label)) return true;
        start = end + 1;
    }
    return false;
}

bool is_source_card(const settings::Preferences& preferences, const Volume& volume) {
    if (volume.card) return true;
    return preferences.auto_source && volume_label_matches(preferences.source_names, volume.label);
}

bool same_root(const fs::path& a, const fs::path& b) { return normalized_root(a) == normalized_root(b); }

void sort_volumes(std::vector<Volume>& volumes) {
    // When exactly one of the two is a card, a.card is true just when the card is on the left,
    // which puts it first.
    std::stable_sort(volumes.begin(), volumes.end(), [](const Volume& a, const Volume& b) {
        if (a.card != b.card) return a.card;
        return a.root < b.root;
    });
}

std::vector<Volume> list_volumes() {
    std::vector<Volume> volumes;
    for (const platform::MountedVolume& mounted : platform::mounted_volumes()) {
        Volume volume{.root = mounted.root, .removable = mounted.removable};
        volume.label = base::text::to_display(platform::identify_volume(mounted.device).label.value_or(""));
        // Unreadable sizes leave total and used at 0.
        if (const auto space = platform::volume_space(mounted.root)) {
            volume.total = space->total;
            // The sizes are unsigned, so the test keeps the subtraction from wrapping: total 100
            // and available 30 give 70 used, while available 120 gives 0.
            volume.used = space->total > space->available ? space->total - space->available : 0;
        }
        volume.card = camera::probe_card_layout(mounted.root).has_value();
        volumes.push_back(std::move(volume));
    }
    sort_volumes(volumes);
    return volumes;
}

std::expected<void, std::string> eject_volume(const fs::path& root) {
    // The volume list is built from these same mounts, so this admits exactly the listed volumes
    // without probing every card's layout again.
    const auto mounted = platform::mounted_volumes();
    // The caller's spelling of the root may differ from the mount list's, so the comparison goes
    // through same_root. From here on the entry found supplies the device and root to watch.
    const auto volume = std::find_if(mounted.begin(), mounted.end(),
                                     [&](const platform::MountedVolume& v) { return same_root(v.root, root); });
    if (volume == mounted.end())
        return std::unexpected(fmt::format("{} is not an ejectable volume", base::display_path(root)));

    if (auto unmounted = platform::unmount_volume(*volume, root); !unmounted) {
        // An eject that did not start passes its message on unchanged; other failures get the
        // "eject failed" prefix.
        if (unmounted.error().kind == platform::EjectError::Kind::not_started)
            return std::unexpected(unmounted.error().message);
        return std::unexpected(fmt::format("eject failed: {}", unmounted.error().message));
    }
    // The mount point stays behind as an empty folder, so "gone" is decided by the mount table.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Looks at the mount table about every 200 ms until the deadline. The steady clock keeps a
    // change of the system time from stretching or cutting the wait.
    while (true) {
        if (std::chrono::steady_clock::now() >= deadline)
            return std::unexpected(fmt::format("{} is still mounted (in use?)", base::display_path(root)));
        if (!platform::is_still_mounted(volume->root, volume->device_id)) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

}  // namespace reelwarden::volumes
