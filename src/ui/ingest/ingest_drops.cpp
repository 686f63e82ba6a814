// What lands on Sources, Primary and Backup: drops and the folders chosen in the folder dialogs.
#include "base/path_text.h"
#include "desktop/qt_text.h"
#include "ingest/folder_within.h"
#include "ingest/ingest_choice.h"
#include "ui/ingest/ingest_handlers.h"
#include "ui/ingest/ingest_ui.h"
#include "ui/shell/file_dialogs.h"
#include "volumes/volume_drag.h"

namespace reelwarden::ui::ingest {
namespace {

constexpr std::string_view cloud_prefix = "reelwarden-cloud:";
constexpr std::string_view volume_prefix = "reelwarden-volume:";
// A drop taken by its shape that turns out to be no folder: the area showed that it would take it.
constexpr std::string_view not_one_folder = "Only a single folder or drive can be dropped here.";
constexpr std::string_view in_use =
    "That folder is already in use: the backup can't be the primary folder, inside it, or on the source.";

std::optional<std::string> parse_cloud_drag_item(const DragData& item) {
    if (!item.text || !item.text->starts_with(cloud_prefix)) return std::nullopt;
    return item.text->substr(cloud_prefix.size());
}

// Whether a drag can stand for one folder by its shape alone: a volume row, or a single dragged item. The
// file systems are not asked while it hovers: one that stops answering would hold the window.
bool may_be_one_folder(const DragData& item) {
    if (item.text) return item.text->size() > volume_prefix.size() && item.text->starts_with(volume_prefix);
    return item.files && item.files->size() == 1;
}

// The folder a dragged volume row or a single dragged folder stands for; asks its file system.
std::optional<std::filesystem::path> dragged_folder(const DragData& item) {
    if (!may_be_one_folder(item)) return std::nullopt;
    if (item.text) return volumes::volume_drag_folder(*item.text);
    std::error_code error;
    if (std::filesystem::is_directory(item.files->front(), error)) return item.files->front();
    return std::nullopt;
}

// The folders of the roles, as a check in the background judges a new one beside them.
struct Roles {
    std::optional<std::filesystem::path> primary;
    std::optional<std::filesystem::path> backup;
    std::optional<std::filesystem::path> source;
};

// Why the folder cannot take the role beside the folders of the other roles, or nothing: judged as Start
// judges them, so that a folder taken here is not refused there. Looks at the file systems.
std::optional<std::string_view> refusal(const Roles& roles, Slot role, const std::filesystem::path& folder) {
    using reelwarden::ingest::lies_within;
    const auto same = [&](const std::optional<std::filesystem::path>& other) {
        return other && lies_within(*other, folder) && lies_within(folder, *other);
    };
    if (role == Slot::Source) return same(roles.primary) || same(roles.backup) ? std::optional(in_use) : std::nullopt;
    // Anywhere on the source, not only in the folder of it chosen now: that choice may change before Start.
    if (roles.source)
        if (const auto inside = reelwarden::ingest::inside_source_refusal(folder, *roles.source)) return inside;
    const auto& other = role == Slot::Primary ? roles.backup : roles.primary;
    if (other && reelwarden::ingest::destinations_overlap(folder, *other)) return in_use;
    return std::nullopt;
}

// What a check in the background found of a dropped or chosen folder.
struct Judged {
    std::optional<std::filesystem::path> folder;  // none: the drop is no folder
    std::optional<std::string_view> refused;
};

}  // namespace

void IngestDrops::install_handlers(IngestWindowState& w, const std::weak_ptr<IngestUi>& self) {
    w.on_accepts_drop = weakly(self, &IngestUi::drops, &IngestDrops::accepts_drop);
    w.on_drop = weakly(self, &IngestUi::drops, &IngestDrops::drop);
    w.on_choose_folder = weakly(self, [](IngestUi& ui, Slot role) {
        ui.drops().choose_folder_dialog(role == Slot::Source ? Slot::Source : Slot::Primary);
    });
}

QString cloud_drag_text(const std::string& id) { return desktop::qt_text(std::string(cloud_prefix) + id); }

bool IngestDrops::accepts_drop(Slot role, const DragData& item) const {
    if (may_be_one_folder(item)) return true;
    return role != Slot::Source && parse_cloud_drag_item(item).has_value();
}

void IngestDrops::drop(Slot role, const DragData& item) {
    if (const auto id = parse_cloud_drag_item(item)) {
        if (role == Slot::Primary) destinations_.set_cloud_primary(*id);
        if (role == Slot::Backup) destinations_.set_cloud_backup(*id);
        return;
    }
    if (may_be_one_folder(item)) judge_then_assign(role, item, Picked::dropped);
}

void IngestDrops::judge_then_assign(Slot role, DragData item, Picked picked) {
    const auto& source = source_card_.source();
    Roles roles{.primary = destinations_.primary(),
                .backup = destinations_.backup(),
                .source = source ? std::optional(source->path) : std::nullopt};
    const std::uint64_t pick = ++last_pick_[role];
    bg::spawn(
        ui_.shared_from_this(),
        [roles = std::move(roles), role, item = std::move(item), picked] {
            // A listed folder is taken as it is listed: a drive not mounted now reads as not available.
            Judged judged{.folder = picked == Picked::from_list ? std::optional(item.files->front())
                                                                : dragged_folder(item)};
            if (judged.folder) judged.refused = refusal(roles, role, *judged.folder);
            return judged;
        },
        [role, picked, pick](IngestUi& ui, bg::Outcome<Judged> judged) {
            if (!judged || ui.drops().last_pick_[role] != pick) return;
            if (!judged->folder) {
                ui.window().set_status_text(desktop::qt_text(picked == Picked::from_dialog ? in_use : not_one_folder));
            } else if (judged->refused) {
                ui.window().set_status_text(desktop::qt_text(*judged->refused));
            } else {
                ui.drops().assign_path_to_role(role, *judged->folder);
            }
        });
}

void IngestDrops::choose_folder_dialog(Slot role) {
    QQuickWindow* parent = ui_.ingest_window();
    if (!parent) return;
    const auto request = role == Slot::Source
                             ? shell::folder_to_ingest_dialog(*parent, source_card_.source()
                                                                           ? std::optional(source_card_.source()->path)
                                                                           : std::nullopt)
                         : role == Slot::Primary ? shell::primary_destination_dialog(*parent, destinations_.primary())
                                                 : shell::backup_destination_dialog(*parent, destinations_.backup());
    shell::show_file_dialog(request, [self = ui_.weak_from_this(), role](std::optional<std::filesystem::path> folder) {
        if (const auto alive = self.lock(); alive && folder) alive->drops().folder_chosen(role, *folder);
    });
}

void IngestDrops::folder_chosen(Slot role, const std::filesystem::path& folder) {
    judge_then_assign(role, DragData{.text = volumes::volume_drag_text(folder)}, Picked::from_dialog);
}

void IngestDrops::folder_listed(Slot role, const std::filesystem::path& folder) {
    judge_then_assign(role, DragData{.files = std::vector{folder}}, Picked::from_list);
}

void IngestDrops::assign_path_to_role(Slot role, const std::filesystem::path& folder) {
    if (role == Slot::Primary) return destinations_.set_primary_destination(folder);
    if (role == Slot::Backup) return destinations_.set_backup_destination(folder);
    volume_list_.set_auto_source_pending(false);
    std::optional<volumes::Volume> volume;
    for (const volumes::Volume& listed : volume_list_.volumes())
        if (base::paths_equal(listed.root, folder)) {
            volume = listed;
            break;
        }
    source_card_.set_source(IngestSource{.path = folder, .volume = std::move(volume)},
                            IngestSourceCard::Reading::Again);
}

}  // namespace reelwarden::ui::ingest
