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
constexpr std::string_view in_use =
    "That folder is already in use: the backup can't be the primary folder, inside it, or on the source.";

std::optional<std::string> parse_cloud_drag_item(const DragData& item) {
    if (!item.text || !item.text->starts_with(cloud_prefix)) return std::nullopt;
    return item.text->substr(cloud_prefix.size());
}

// The folder a dragged volume row or a single dragged folder stands for.
std::optional<std::filesystem::path> dragged_folder(const DragData& item) {
    if (item.text) {
        if (!item.text->starts_with(volume_prefix)) return std::nullopt;
        return volumes::volume_drag_folder(*item.text);
    }
    std::error_code error;
    if (item.files && item.files->size() == 1 && std::filesystem::is_directory(item.files->front(), error))
        return item.files->front();
    return std::nullopt;
}

}  // namespace

void IngestDrops::install_handlers(IngestWindowState& w, const std::weak_ptr<IngestUi>& self) {
    w.on_accepts_drop = weakly(self, &IngestUi::drops, &IngestDrops::accepts_drop);
    w.on_drop = weakly(self, &IngestUi::drops, &IngestDrops::drop);
    w.on_choose_folder = weakly(self, [](IngestUi& ui, Slot role) {
        ui.drops().choose_folder_dialog(role == Slot::Source ? Slot::Source : Slot::Primary);
    });
}

QString cloud_drag_text(const std::string& id) { return desktop::qt_text(std::string(cloud_prefix) + id); }

std::optional<std::string_view> IngestDrops::refusal(Slot role, const std::filesystem::path& folder) const {
    using reelwarden::ingest::lies_within;
    const auto& primary = destinations_.primary();
    const auto& backup = destinations_.backup();
    const auto& source = source_card_.source();
    const auto same = [&](const std::optional<std::filesystem::path>& other) {
        return other && lies_within(*other, folder) && lies_within(folder, *other);
    };
    if (role == Slot::Source) return same(primary) || same(backup) ? std::optional(in_use) : std::nullopt;
    // Anywhere on the source, not only in the folder of it chosen now: that choice may change before Start.
    if (source)
        if (const auto inside = reelwarden::ingest::inside_source_refusal(folder, source->path)) return inside;
    const auto& other = role == Slot::Primary ? backup : primary;
    if (other && reelwarden::ingest::destinations_overlap(folder, *other)) return in_use;
    return std::nullopt;
}

std::optional<std::filesystem::path> IngestDrops::parse_drag_item(Slot role, const DragData& item) const {
    auto folder = dragged_folder(item);
    if (!folder || refusal(role, *folder)) return std::nullopt;
    return folder;
}

bool IngestDrops::accepts_drop(Slot role, const DragData& item) const {
    if (parse_drag_item(role, item)) return true;
    return role != Slot::Source && parse_cloud_drag_item(item).has_value();
}

void IngestDrops::drop(Slot role, const DragData& item) {
    if (const auto id = parse_cloud_drag_item(item)) {
        if (role == Slot::Primary) destinations_.set_cloud_primary(*id);
        if (role == Slot::Backup) destinations_.set_cloud_backup(*id);
        return;
    }
    if (const auto folder = parse_drag_item(role, item)) assign_path_to_role(role, *folder);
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
    const auto chosen = dragged_folder(DragData{.text = volumes::volume_drag_text(folder)});
    if (!chosen) return ui_.window().set_status_text(desktop::qt_text(in_use));
    if (!refused_with_notice(role, *chosen)) assign_path_to_role(role, *chosen);
}

bool IngestDrops::refused_with_notice(Slot role, const std::filesystem::path& folder) {
    const auto refused = refusal(role, folder);
    if (refused) ui_.window().set_status_text(desktop::qt_text(*refused));
    return refused.has_value();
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
