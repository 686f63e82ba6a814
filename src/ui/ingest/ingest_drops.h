#pragma once
// What lands on the Ingest window's Sources, Primary and Backup: dropped volumes, folders and cloud
// accounts, and the folders chosen in the cards' folder dialogs.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ui/ingest/ingest_window_state.h"

namespace reelwarden::ui::ingest {

class IngestDestinations;
class IngestSourceCard;
class IngestUi;
class IngestVolumeList;

// The text a cloud account's Volumes tile drags.
QString cloud_drag_text(const std::string& id);

class IngestDrops {
public:
    IngestDrops(IngestUi& ui, IngestSourceCard& source_card, IngestDestinations& destinations,
                IngestVolumeList& volume_list)
        : ui_(ui), source_card_(source_card), destinations_(destinations), volume_list_(volume_list) {}
    void install_handlers(IngestWindowState& window, const std::weak_ptr<IngestUi>& self);

    void assign_path_to_role(Slot role, const std::filesystem::path& folder);
    // Whether a drag may land on the role, by its shape: what it is, and whether the role may take it, is
    // judged once it is dropped.
    bool accepts_drop(Slot role, const DragData& item) const;
    void drop(Slot role, const DragData& item);
    void choose_folder_dialog(Slot role);
    // A folder picked for the role in its dialog, or from a list (a recent Primary): judged in the background
    // beside the other roles' folders, then taken, or refused with the reason shown. A listed folder need
    // not be there now.
    void folder_chosen(Slot role, const std::filesystem::path& folder);
    void folder_listed(Slot role, const std::filesystem::path& folder);

private:
    // Judges in the background what the drag stands for and whether the role may take it, then assigns it
    // or shows why not.
    enum class Picked { dropped, from_dialog, from_list };
    void judge_then_assign(Slot role, DragData item, Picked picked);
    // The last pick judged for each role: an earlier one that answers late (its drive was slow) is dropped.
    std::array<std::uint64_t, 3> last_pick_{};

    IngestUi& ui_;
    // The parts it calls.
    IngestSourceCard& source_card_;     // the source a drop sets
    IngestDestinations& destinations_;  // the destinations a drop sets
    IngestVolumeList& volume_list_;     // the volume a dropped folder is
};

}  // namespace reelwarden::ui::ingest
