/*
 * Collects a card's media files by the rules of its layout. scan_camera_card checks the root, has
 * scan_layout choose the folders, labels and recording keys, then notes what lies outside the
 * layout and sorts the lists. All steps fill one CardScan, and scan_card_folder appends each
 * folder's files at the end of its list. A caller that takes the list's length beforehand can
 * therefore group or pair the new entries alone. Sorting has to come last, since it mixes those
 * ranges.
 */
#include "camera/card_scan.h"

#include <algorithm>
#include <set>

#include "base/logging.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "camera/card_layout.h"
#include "camera/card_walk.h"
#include "camera/clip_keys.h"
#include "camera/outside_layout.h"
#include "camera/rode.h"
#include "camera/sony.h"
#include "plan/plan.h"
#include "platform/unicode_case.h"

namespace reelwarden::camera {
namespace {

namespace fs = std::filesystem;

bool is_sidecar_candidate(const fs::path& name) {
    // A file with a media kind of its own is never a sidecar. The name only makes a file a
    // candidate; scan_card_folder decides whether a clip goes with it.
    if (base::media_kind_of_path(name)) return false;
    const std::string extension = base::text::ascii_lower(plan::split_file_name(base::utf8_path(name.filename())).ext);
    return extension == "amf" || extension == "sidecar";
}

bool is_clip(base::MediaKind kind) { return kind == base::MediaKind::Video || kind == base::MediaKind::Audio; }

// The key by which clips and sidecars meet: "Clip01.amf" and "CLIP01.MOV" both give "clip01".
std::string lower_stem(const fs::path& name) {
    return platform::unicode::to_lower(plan::split_file_name(base::utf8_path(name)).stem);
}

// Components compared as byte strings, so a folder that is a prefix of another sorts first.
bool path_less(const fs::path& a, const fs::path& b) {
    // As whole strings "a.b" would come before "a/b", '.' being a smaller byte than '/'; by
    // components "a" is the shorter and comes first.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](const fs::path& x, const fs::path& y) { return x.native() < y.native(); });
}

// Overwrites the group of each entry from `first_new` to the end of the list, so it must run
// before another folder's files are appended.
template <typename Key>
void set_groups(std::vector<CardFile>& files, std::size_t first_new, Key key) {
    for (std::size_t i = first_new; i < files.size(); ++i) files[i].group = key(files[i]);
}

using Appended = std::expected<void, CardScanError>;

// scan_card_folder on `tree` (entered by the walk) and every folder below it that is not skipped and that
// the walk enters, each labelled with its path relative to `tree`. A subfolder that cannot be listed is left
// out with a warning, and kept as unread.
Appended walk_card_tree(const fs::path& tree, const ScanOptions& options, CardScan& scan, CardWalk& walk) {
    // Only the top of the tree is entered here; the folders below it show up singly in
    // folders_read.
    scan.trees_read.insert(tree);
    std::vector<fs::path> stack{tree};
    while (!stack.empty()) {
        // Moved out before the pushes below, which could reallocate the stack under a reference.
        // The order in which folders are taken does not matter, as the files are sorted at the
        // end.
        const fs::path folder = std::move(stack.back());
        stack.pop_back();
        auto listing = platform::list_dir(folder);
        if (!listing) {
            // Without its top folder the tree has nothing to give, so only this failure to list
            // ends the scan; a subfolder's is noted and the walk goes on.
            if (folder == tree) return std::unexpected(listing.error());
            note_unread_folder(listing.error(), scan);
            continue;
        }
        // The walk is asked last because it notes a folder it refuses in `scan`; skipped names and
        // links never get that far.
        for (const auto& entry : *listing)
            if (entry && entry->directory && !entry->symlink &&
                !is_skipped_card_entry(base::text::to_display(entry->name)) && walk.enters(entry->path, scan))
                stack.push_back(entry->path);
        if (auto scanned = scan_card_folder(folder, base::path_below(folder, tree), options, scan); !scanned)
            return scanned;
    }
    return {};
}

// Each folder the walk enters labelled with its own name; `key` gives the group of the folder's new entries.
template <typename Key>
Appended scan_named_folders(const std::vector<fs::path>& folders, const ScanOptions& options, CardScan& scan,
                            CardWalk& walk, Key key) {
    for (const fs::path& folder : folders) {
        if (!walk.enters(folder, scan)) continue;
        const std::size_t first_new = scan.files.size();
        // A folder named by the layout must be listable: unlike a subfolder met in walk_card_tree,
        // its failure ends the whole scan.
        if (auto scanned = scan_card_folder(folder, base::utf8_path(folder.filename()), options, scan); !scanned)
            return scanned;
        set_groups(scan.files, first_new, key);
    }
    return {};
}

Appended scan_layout(const fs::path& root, const std::optional<CardLayout>& layout, const ScanOptions& options,
                     CardScan& scan) {
    using Kind = CardLayout::Kind;
    // One walk serves all folders of the scan, so that a folder reached by two paths is entered
    // once.
    CardWalk walk(root);
    // A card of no known layout is read like RootMedia: the whole tree, labelled by relative
    // paths.
    if (!layout || layout->kind == Kind::RootMedia) return walk_card_tree(root, options, scan, walk);
    switch (layout->kind) {
        case Kind::F6Recorder: {
            auto walked = walk_card_tree(root, options, scan, walk);
            // Starts at 0 because the tree is all this layout reads. The keys are set even after a
            // failed walk, which does no harm as scan_camera_card then drops the scan.
            set_groups(scan.files, 0, [](const CardFile& f) { return recorder_take_key(f.stem); });
            return walked;
        }
        case Kind::Dcim:
            // A DCIM folder that the walk refuses leaves the scan empty but successful.
            if (!walk.enters(root / "DCIM", scan)) return {};
            return walk_card_tree(root / "DCIM", options, scan, walk);
        case Kind::Braw:
        // Only the root itself is read, with an empty label; folders in it are not entered.
        case Kind::Atomos: return scan_card_folder(root, "", options, scan);
        case Kind::Rode: {
            if (auto scanned = scan_card_folder(root, "", options, scan); !scanned) return scanned;
            return group_rode_takes(scan.files, 0);
        }
        case Kind::GoPro:
            // Photos get no key. A sidecar does, having taken its clip's kind and sharing its
            // stem.
            return scan_named_folders(layout->folders, options, scan, walk, [](const CardFile& f) {
                return is_clip(f.kind) ? gopro_recording_key(f.stem) : std::nullopt;
            });
        case Kind::ReelDcim:
            return scan_named_folders(layout->folders, options, scan, walk,
                                      [](const CardFile& f) { return reel_from_clip_name(f.stem); });
        case Kind::Sony:
            if (auto scanned = scan_named_folders(layout->dcim_folders, options, scan, walk,
                                                  [](const CardFile&) { return std::optional<std::string>(); });
                !scanned)
                return scanned;
            for (const fs::path& folder : layout->clip_folders) {
                if (!walk.enters(folder, scan)) continue;
                const bool avchd = folder.filename() == "STREAM";
                const std::size_t first_new = scan.files.size();
                if (auto scanned = scan_card_folder(folder, avchd ? "AVCHD" : "CLIP", options, scan); !scanned)
                    return scanned;
                if (avchd) continue;
                // Pairing runs for the CLIP folder alone, and `first_new` keeps the photos
                // appended before it out of the range.
                if (auto paired = pair_sony_clip_sidecars(folder, scan, first_new); !paired) return paired;
            }
            return {};
        // Already answered before the switch; naming it here keeps the switch complete without a
        // default, so a compiler can warn when a new kind has no case.
        case Kind::RootMedia: break;
    }
    return walk_card_tree(root, options, scan, walk);
}

}  // namespace

std::optional<base::MediaKind> wanted_kind(const fs::path& name, const ScanOptions& options) {
    const auto kind = base::media_kind_of_path(name);
    if (!kind) return std::nullopt;
    switch (*kind) {
        case base::MediaKind::Raw:
            // Each photo kind is tested against the filter that shuts it out, so Both lets either
            // through: with Jpeg chosen, raw files give none and JPEG files pass.
            if (options.media.photos && options.photos != settings::PhotoFilter::Jpeg) return kind;
            return std::nullopt;
        case base::MediaKind::Jpeg:
            if (options.media.photos && options.photos != settings::PhotoFilter::Raw) return kind;
            return std::nullopt;
        case base::MediaKind::Video: return options.media.video ? kind : std::nullopt;
        case base::MediaKind::Audio: return options.media.audio ? kind : std::nullopt;
    }
    return std::nullopt;
}

// The kind is handed in rather than taken from the name, because a sidecar's name has none and it
// carries its clip's.
CardFile make_card_file(const platform::DirEntry& entry, const std::string& label, base::MediaKind kind) {
    const auto parts = plan::split_file_name(base::utf8_path(entry.path.filename()));
    return CardFile{
        .path = entry.path,
        .folder = label,
        .stem = parts.stem,
        .extension = parts.ext,
        .size = entry.size,
        .modified = entry.modified,
        .read_only = entry.read_only,
        .kind = kind,
    };
}

plan::ScannedFile to_scanned_file(const CardFile& file) {
    return plan::ScannedFile{
        .path = file.path,
        .camera_folder = file.folder,
        .stem = file.stem,
        .ext = file.extension,
        .name_key = file.group,
        .size = file.size,
        .modified = file.modified,
        .modified_override = file.created,
        .read_only = file.read_only,
        .kind = file.kind,
    };
}

std::vector<plan::ScannedFile> to_scanned_files(std::span<const CardFile> files) {
    std::vector<plan::ScannedFile> scanned;
    scanned.reserve(files.size());
    for (const CardFile& file : files) scanned.push_back(to_scanned_file(file));
    return scanned;
}

Appended scan_card_folder(const fs::path& folder, const std::string& label, const ScanOptions& options,
                          CardScan& scan) {
    auto listing = platform::list_dir(folder);
    if (!listing) return std::unexpected(listing.error());
    // Entered only once the listing has succeeded, so a folder that could not be listed does not
    // count as read.
    scan.folders_read.insert(folder);
    std::vector<CardFile>& files = scan.files;
    const std::size_t first_new = files.size();
    // Sidecars wait until the whole folder has been gone through, as the listing may name A.amf
    // before A.mov.
    std::vector<platform::DirEntry> candidates;
    std::set<std::string> clips_left_out;  // lower-case stems of the clips the options leave out
    // Resolved once for all entries of the folder; if that fails, the link test gets an empty
    // path.
    const auto reached_folder = platform::reached_path(folder);
    for (auto& entry : *listing) {
        if (!entry) {
            note_unread_folder(entry.error(), scan);  // named, as the folder's other files are copied
            continue;
        }
        if (entry->name.starts_with('.') || entry->directory ||
            passes_over_link(*entry, reached_folder.value_or(fs::path()), scan))
            continue;
        const fs::path name = entry->path.filename();
        const auto kind = wanted_kind(name, options);
        const auto any_kind = base::media_kind_of_path(name);
        // No wanted kind but a kind all the same means that the options shut the file out, so it
        // is not reported as left behind. A clip's stem is kept so that its sidecar goes
        // unreported too.
        if (!kind && any_kind) {
            if (is_clip(*any_kind)) clips_left_out.insert(lower_stem(name));
            continue;
        }
        if (!entry->regular) {
            // A named pipe would hold the copy's open for ever, a device node might never end its read.
            if (kind || is_sidecar_candidate(name))
                base::logging::get("reelwarden::camera")
                    ->warn("skipping {}: not a regular file", base::display_path(entry->path));
            continue;
        }
        if (kind)
            files.push_back(make_card_file(*entry, label, *kind));
        else if (is_sidecar_candidate(name))
            candidates.push_back(std::move(*entry));
        else
            scan.left_on_card.without_kind.push_back(entry->path);
    }
    // Marks the end of the folder's media files before sidecars are appended to the same list, so
    // that no sidecar is matched with another sidecar. Offsets are kept because appending can
    // invalidate iterators.
    const std::size_t last_new = files.size();
    for (const platform::DirEntry& candidate : candidates) {
        const std::string stem = lower_stem(candidate.path.filename());
        // The first clip with the stem gives the kind. With video off and audio on, A.amf beside
        // A.mov and A.wav goes with A.wav, although A.mov's stem is among those left out.
        const auto clip = std::find_if(files.begin() + static_cast<std::ptrdiff_t>(first_new),
                                       files.begin() + static_cast<std::ptrdiff_t>(last_new), [&](const CardFile& f) {
                                           return is_clip(f.kind) && platform::unicode::to_lower(f.stem) == stem;
                                       });
        // The record is made, and the clip's kind copied, before push_back can move the list and
        // invalidate `clip`.
        if (clip != files.begin() + static_cast<std::ptrdiff_t>(last_new))
            files.push_back(make_card_file(candidate, label, clip->kind));
        else if (!clips_left_out.contains(stem))
            scan.left_on_card.without_kind.push_back(candidate.path);
    }
    return {};
}

std::expected<CardScan, CardScanError> scan_camera_card(const fs::path& root, const ScanOptions& options) {
    // In the system's words a file is "Not a directory" on Linux and an "Invalid name" on Windows.
    if (const auto entry = platform::entry_metadata(root); entry && !entry->directory)
        return std::unexpected(CardScanError{root, "it is a file, not a folder"});
    CardScan scan;
    // Has to be set before the layout is scanned, as the tests for links leading out of the card
    // depend on it.
    scan.reached_root = platform::resolved_path(root);
    if (auto scanned = scan_layout(root, probe_card_layout(root), options, scan); !scanned)
        return std::unexpected(scanned.error());
    // Comes after the layout's scan, when the sets of folders read are complete, and before the
    // sorting, so that what it adds is put in order too.
    note_files_outside_layout(root, scan);
    // Brings files of different folders into one path order; positions taken during the scan no
    // longer hold after this.
    std::stable_sort(scan.files.begin(), scan.files.end(),
                     [](const CardFile& a, const CardFile& b) { return path_less(a.path, b.path); });
    base::LeftOnCard& left = scan.left_on_card;
    std::ranges::stable_sort(left.without_kind, path_less);
    std::ranges::stable_sort(left.outside_layout, path_less);
    std::ranges::stable_sort(left.unread, path_less, &base::UnreadFolder::path);
    std::ranges::stable_sort(left.leading_out, path_less);
    return scan;
}

}  // namespace reelwarden::camera
