// "Save to all selected": the edited item saved, then the same change merged into the sidecar of every
// other selected item shown in its sheet, each keeping its own other keywords. The merge waits for a
// starting ExifTool as a folder's listing does; the items change in memory once their writes are queued,
// and the note, counting the writes that succeeded, comes when they have all completed.
#include "browser_window/editor_rules.h"
#include "ui/browser/browser_controller.h"
#include "xmp/field_changes.h"
#include "xmp/jobs.h"

namespace reelwarden::ui::browser {

namespace {

// The writes of one save to all selected still under way, and what the note will say.
struct SaveTally {
    std::size_t pending = 0;
    bool all_queued = false;
    rules::SavedCounts counts;
    std::optional<std::string> failure;  // the first write that failed; it stays in the note
};

void show_note_when_done(BrowserController& app, const SaveTally& tally) {
    if (!tally.all_queued || tally.pending != 0) return;
    const std::string note = rules::metadata_saved_note(tally.counts);
    app.browser_window().show_status_note(tally.failure ? note + " " + *tally.failure : note);
}

WriteCompletion counted(const std::weak_ptr<BrowserController>& weak, const std::shared_ptr<SaveTally>& tally) {
    ++tally->pending;
    return [weak, tally](const std::optional<std::string>& failure) {
        --tally->pending;
        if (!failure)
            ++tally->counts.saved;
        else if (!tally->failure)
            tally->failure = failure;
        if (const auto app = weak.lock()) show_note_when_done(*app, *tally);
    };
}

std::string value_of(const xmp::FieldMap& values, const std::string& key) {
    const auto found = values.find(key);
    return found != values.end() ? found->second : std::string();
}

}  // namespace

std::vector<SidecarTarget> SidecarEditorController::other_selected_sidecars() const {
    std::vector<SidecarTarget> targets;
    if (!edit_) return targets;
    const browser_window::ContactSheet* sheet = ui_.browser_window().sheet_by_id(edit_->sheet);
    if (!sheet) return targets;
    for (const std::size_t index : sheet->visible) {
        const project::MediaItem& item = sheet->items[index];
        if (item.selected && index != edit_->item) targets.push_back({item.folder, item.sidecar});
    }
    return targets;
}

void SidecarEditorController::apply_saved_fields(std::uint32_t sheet_id,
                                                 const std::vector<std::filesystem::path>& sidecars,
                                                 const xmp::FieldMap& changed) {
    browser_window::ContactSheet* sheet = ui_.browser_window().sheet_by_id(sheet_id);
    if (!sheet) return;
    for (std::size_t index = 0; index < sheet->items.size(); ++index) {
        project::MediaItem& item = sheet->items[index];
        if (std::ranges::find(sidecars, item.sidecar) == sidecars.end()) continue;
        rules::apply_field_values(item, changed);
        if (ui_.browser_window().active() != sheet_id) continue;
        if (const auto position = rules::visible_position(*sheet, index)) ui_.browser_window().refresh_rows(*position);
    }
}

void SidecarEditorController::save_to_all_selected() {
    if (!edit_) return;
    const xmp::FieldMap changed = xmp::changed_field_values(edit_->baseline, edit_->values);
    xmp::MetadataEdit merge{{}, value_of(edit_->baseline, "keywords"), value_of(edit_->values, "keywords"), changed};
    const std::vector<SidecarTarget> others = other_selected_sidecars();
    for (const SidecarTarget& target : others)
        if (rules::sidecar_is_writable(target.folder, target.xmp)) merge.sidecars.push_back(target.xmp);
    if (changed.empty()) return;

    auto tally = std::make_shared<SaveTally>();
    tally->counts.read_only = others.size() - merge.sidecars.size();
    const std::weak_ptr<BrowserController> weak = ui_.weak_from_this();
    // The edited item counts once its write is queued; a read-only one counts as read-only.
    const std::optional<bool> queued = commit_edits(counted(weak, tally));
    if (!queued) return;
    if (!*queued) {
        --tally->pending;
        ++tally->counts.read_only;
    }
    if (merge.sidecars.empty()) {
        tally->all_queued = true;
        show_note_when_done(ui_, *tally);
        return;
    }
    const std::uint32_t sheet_id = edit_->sheet;
    bg::spawn(
        ui_.shared_from_this(),
        [cell = ui_.exiftool(), wait = ui_.exiftool_wait(), merge]() -> std::optional<std::vector<xmp::SidecarEdit>> {
            if (!cell->wait_for(wait)) return std::nullopt;
            const auto pool = cell->get();
            if (!pool) return std::nullopt;
            return xmp::metadata_edit_writes(*pool, merge);
        },
        [sheet_id, changed, tally, count = merge.sidecars.size()](
            BrowserController& app, bg::Outcome<std::optional<std::vector<xmp::SidecarEdit>>> result) {
            if (result && !*result) tally->counts.not_saved = count;  // no ExifTool: nothing changes in memory
            std::vector<std::filesystem::path> written;
            if (result && *result)
                for (xmp::SidecarEdit& edit : **result) {
                    if (edit.writes.empty()) continue;  // only keywords, and they could not be read
                    if (app.browser_window().queue_sidecar_writes(edit.sidecar, std::move(edit.writes),
                                                                  counted(app.weak_from_this(), tally)))
                        written.push_back(edit.sidecar);
                    else
                        --tally->pending;
                }
            app.sidecar_editor().apply_saved_fields(sheet_id, written, changed);
            tally->all_queued = true;
            show_note_when_done(app, *tally);
        });
}

}  // namespace reelwarden::ui::browser
