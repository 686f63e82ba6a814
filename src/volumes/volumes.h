#pragma once
// The mounted volumes that can be a camera card, a source drive or a destination drive.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "settings/preferences.h"

namespace reelwarden::volumes {

struct Volume {
    std::filesystem::path root{};  // where it is mounted
    std::string label{};           // empty for an unlabelled volume; invalid bytes replaced
    std::uint64_t used = 0;        // bytes: total minus what this user may still write, never below 0
    std::uint64_t total = 0;       // bytes; 0 when it cannot be read
    bool removable = false;
    bool card = false;  // a camera-card or recorder layout was found at the root
    bool operator==(const Volume&) const = default;
};

// Volumes mounted now, camera cards first, then by root. The system's own mounts never appear; never
// fails, a volume that cannot be read is left out. Blocks on the drives: never call it on the UI thread.
std::vector<Volume> list_volumes();

// Camera cards first; among equals by root, component by component. Stable.
void sort_volumes(std::vector<Volume>& volumes);

// Whether a label matches one of the ';'-separated patterns (trimmed, empty ones skipped; '*' is any run,
// case is ignored). An empty label matches nothing.
bool volume_label_matches(std::string_view patterns, std::string_view label);

// Whether a volume counts as a source card: a camera-card layout, or, while `auto_source` is on, a label
// that matches `source_names`.
bool is_source_card(const settings::Preferences& preferences, const Volume& volume);

// Whether two texts name the same volume root: "/media/card/" and "/media//card" do, and so do "e:\" and "E:\"
// on Windows.
bool same_root(const std::filesystem::path& a, const std::filesystem::path& b);

// Ejects a listed volume (Linux: unmounts it and powers its drive off; Windows: the shell's Eject) and waits
// up to 5 seconds for it to be gone. The error is the text to show.
std::expected<void, std::string> eject_volume(const std::filesystem::path& root);

}  // namespace reelwarden::volumes
