#pragma once
// What of a source no copy takes although no Transfer option left it out: in the folders the card's layout
// reads, the files that are no photo, video or audio the program knows, nor a clip's sidecar; and every
// file of the folders it does not read. Kept by path, so that the Log and ingest_run name each file; the
// window and the outcome count them. A folder that could not be listed is kept beside them, with why.
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace reelwarden::base {

struct UnreadFolder {
    std::filesystem::path path;
    std::string message;  // the system's
    // An entry no path can reach (on Windows a listed name that a path would read as more than one name): its
    // own bytes, and `path` is its folder.
    std::string name{};
    bool file = false;  // the entry is a file, not a folder: it is what is not copied
    bool operator==(const UnreadFolder&) const = default;
};

struct LeftOnCard {
    std::vector<std::filesystem::path> without_kind;    // in the layout's folders
    std::vector<std::filesystem::path> outside_layout;  // in folders the layout does not read
    std::vector<UnreadFolder> unread;                   // folders whose files are unknown
    std::vector<std::filesystem::path> leading_out{};   // links to files out of the card, which no copy follows
    // No file stays (whatever could not be read).
    bool empty() const { return without_kind.empty() && outside_layout.empty() && leading_out.empty(); }
    std::uint64_t size() const { return without_kind.size() + outside_layout.size() + leading_out.size(); }
    bool operator==(const LeftOnCard&) const = default;
};

// Extension in ASCII upper case, the name's own bytes otherwise ("" for a name without one) to its count.
using ExtensionCounts = std::map<std::string, std::uint64_t>;
ExtensionCounts extension_counts(std::span<const std::filesystem::path> files);

// The path below the source's root, '/'-separated, the name's own bytes: "AUDIO/ZOOM0001.WAV" (relative_text);
// a path elsewhere whole.
std::string path_below(const std::filesystem::path& path, const std::filesystem::path& root);

// Where an unread folder or entry is below the source's root, '/'-separated, the names' own bytes (as
// path_below): "PRIVATE/M4ROOT", "AUDIO/back\\slash.wav" for an entry whose name holds a backslash.
std::string unread_place(const UnreadFolder& unread, const std::filesystem::path& root);

// "3 files stay on EOS_DIGITAL", "1 file stays on EOS_DIGITAL": how many of the source's files no copy takes.
std::string files_stay_text(const LeftOnCard& left, std::string_view source);

// "3 files stay on EOS_DIGITAL, as no photo, video or audio: 2 CTG, 1 without extension", "2 files stay on
// A001, outside the camera's folders: 1 in the top folder, 1 in AUDIO" (the folders with most files first,
// past three the rest together), "1 file stays on A001, linking out of the card: 1 in DCIM/100CANON", or the
// reasons after a colon, each with its count; empty when none stays.
// `root` is the source's, where the folders are named from.
std::string left_on_card_text(const LeftOnCard& left, const std::filesystem::path& root, std::string_view source);

// "PRIVATE/M4ROOT can't be read: Permission denied. Its files are not copied." for each folder ("… It is not
// copied." for a file), joined by spaces; empty for none.
std::string unread_folders_text(const LeftOnCard& left, const std::filesystem::path& root);

}  // namespace reelwarden::base
