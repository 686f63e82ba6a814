// What lands on Sources, Primary and Backup: drops and the folders chosen in the folder dialogs.
#include "base/path_text.h"
#include "desktop/qt_text.h"
#include "ui/ingest/ingest_handlers.h"
#include "ui/ingest/ingest_ui.h"
#include "ui/shell/file_dialogs.h"
#include "volumes/volume_drag.h"

namespace reelwarden::ui::ingest {
namespace {

constexpr std::string_view cloud_prefix = "reelwarden-cloud:";
constexpr std::string_view volume_prefix = "reelwarden-volume:";

std::optional<std::string> parse_cloud_drag_item(const DragData& item) {
    if (!item.text || !item.text->starts_with(cloud_prefix)) return std::nullopt;
    return item.text->substr(cloud_prefix.size());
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

std::optional<std::filesystem::path> IngestDrops::parse_drag_item(Slot role, const DragData& item) const {
    std::optional<std::filesystem::path> candidate;
    if (item.text) {
        if (!item.text->starts_with(volume_prefix)) return std::nullopt;
        candidate = volumes::volume_drag_folder(*item.text);
    } else if (item.files && item.files->size() == 1) {
        std::error_code error;
        if (std::filesystem::is_directory(item.files->front(), error)) candidate = item.files->front();
    }
    if (!candidate) return std::nullopt;
    const std::filesystem::path& c = *candidate;
    bool refused = false;
    const auto& primary = destinations_.primary();
    const auto& backup = destinations_.backup();
    const auto& source = source_card_.source();
    if (role == Slot::Source) {
        refused = (primary && base::paths_equal(c, *primary)) || (backup && base::paths_equal(c, *backup));
    } else if (role == Slot::Primary) {
        refused = (source && base::paths_equal(c, source->path)) ||
                  (backup && (base::path_inside(*backup, c) || base::path_inside(c, *backup)));
    } else {
        refused = (primary && (base::path_inside(*primary, c) || base::path_inside(c, *primary))) ||
                  (source && base::path_inside(c, source->path));
    }
    return refused ? std::nullopt : candidate;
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
    const auto accepted = parse_drag_item(role, DragData{.text = volumes::volume_drag_text(folder)});
    if (!accepted) {
        ui_.window().set_status_text(QStringLiteral(
            "That folder is already in use: the backup can't be the primary folder, inside it, or on the source."));
        return;
    }
    assign_path_to_role(role, *accepted);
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
    source_card_.set_source(IngestSource{.path = folder, .volume = std::move(volume)});
}

}  // namespace reelwarden::ui::ingest
