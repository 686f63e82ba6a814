// The metadata CSV of the active sheet's clips for the editing application: the clips copied when the
// menu entry is chosen, pending sidecar writes done before the export reads, the file written in a task.
#include <fmt/format.h>

#include "base/count_text.h"
#include "browser_window/item_slate.h"
#include "ui/bg.h"
#include "ui/browser/browser_controller.h"
#include "xmp/metadata_csv.h"

namespace reelwarden::ui::browser {

void BrowserWindowController::export_resolve_metadata() {
    ui_.sidecar_editor().save_metadata_edits();  // the export reads the sidecars as saved; the editor stays
    const browser_window::ContactSheet* sheet = active_sheet();
    if (!sheet) return;
    // The shown order first, then the items the filter hides, in listing order.
    std::vector<std::size_t> order = sheet->visible;
    std::vector<bool> shown(sheet->items.size());
    for (const std::size_t index : order) shown[index] = true;
    for (std::size_t index = 0; index < sheet->items.size(); ++index)
        if (!shown[index]) order.push_back(index);
    std::vector<xmp::ExportClip> clips;
    for (const std::size_t index : order) {
        const project::MediaItem& item = sheet->items[index];
        if (item.kind == base::MediaKind::Video || item.kind == base::MediaKind::Audio)
            clips.push_back(rules::export_clip(item));
    }
    if (clips.empty()) return ui_.dialogs().message(shell::nothing_to_export_message());
    ui_.dialogs().export_path(sheet->folder, [weak = ui_.weak_from_this(), clips = std::move(clips)](
                                                 std::optional<std::filesystem::path> path) mutable {
        const auto app = weak.lock();
        if (!app || !path) return;
        if (app->xmp_writer()) app->xmp_writer()->flush();
        bg::spawn(
            app,
            [pool = app->exiftool()->get(), clips = std::move(clips), path = std::move(*path)]() mutable {
                return xmp::export_metadata_job(std::move(pool), std::move(clips), std::move(path));
            },
            [](BrowserController& done, bg::Outcome<std::expected<std::size_t, std::string>> outcome) {
                if (!outcome) return;  // logged by the task
                if (!*outcome) return done.dialogs().message(shell::metadata_not_exported_message(outcome->error()));
                const std::size_t files = **outcome;
                done.browser_window().show_status_note(
                    fmt::format("Exported metadata of {} for Resolve", base::files_count_text(files)));
            });
    });
}

}  // namespace reelwarden::ui::browser
