#pragma once
// What lands on the Ingest window's Sources, Primary and Backup: dropped volumes, folders and cloud
// accounts, and the folders chosen in the cards' folder dialogs.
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
    std::optional<std::filesystem::path> parse_drag_item(Slot role, const DragData& item) const;
    bool accepts_drop(Slot role, const DragData& item) const;
    void drop(Slot role, const DragData& item);
    void choose_folder_dialog(Slot role);
    void folder_chosen(Slot role, const std::filesystem::path& folder);
    // A folder picked for the role from a list (a recent Primary) is judged as one from its dialog: true, with
    // the reason shown, when the role must refuse it.
    bool refused_with_notice(Slot role, const std::filesystem::path& folder);

private:
    // Why the folder cannot take the role beside the folders of the other roles, or nothing: judged as
    // Start judges them, so that a folder taken here is not refused there.
    std::optional<std::string_view> refusal(Slot role, const std::filesystem::path& folder) const;

    IngestUi& ui_;
    // The parts it calls.
    IngestSourceCard& source_card_;     // the source a drop sets
    IngestDestinations& destinations_;  // the destinations a drop sets
    IngestVolumeList& volume_list_;     // the volume a dropped folder is
};

}  // namespace reelwarden::ui::ingest
