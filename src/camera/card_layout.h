#pragma once
// Recognising the folder layout that a camera or recorder leaves on a card. Reads names only (and the
// atom headers of at most two MOV files); never changes the card.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace reelwarden::camera {

struct CardLayout {
    // In the order the probe tries them.
    enum class Kind { Sony, GoPro, ReelDcim, Dcim, F6Recorder, Braw, Rode, Atomos, RootMedia };
    Kind kind = Kind::Dcim;
    // Absolute paths in ascending path order.
    std::vector<std::filesystem::path> dcim_folders{};  // Sony: the DCF folders of DCIM
    std::vector<std::filesystem::path> clip_folders{};  // Sony: PRIVATE/M4ROOT/CLIP, PRIVATE/AVCHD/BDMV/STREAM
    std::vector<std::filesystem::path> folders{};       // GoPro: the DCF folders; ReelDcim: DCIM's folders
    bool operator==(const CardLayout&) const = default;
};

// The layout found at `root`, or none; a path that cannot be examined counts as absent.
std::optional<CardLayout> probe_card_layout(const std::filesystem::path& root);

// Folder names that never hold camera media: hidden names, bins, rejected takes, system folders.
bool is_skipped_card_entry(std::string_view name);

// A DCF folder name such as 100CANON: three digits, then five digits, upper-case letters or '_'.
bool is_dcf_folder_name(std::string_view name);

// Whether a QuickTime file carries "Atomos" in its movie's user data or metadata; false on any failure.
bool is_atomos_mov(const std::filesystem::path& file);

}  // namespace reelwarden::camera
