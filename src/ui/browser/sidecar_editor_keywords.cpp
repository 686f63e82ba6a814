// The keyword box's suggestions: the recent keywords, then those the sidecars of the edited folder
// already use, read once per sheet in the background.
#include "base/logging.h"
#include "browser_window/editor_rules.h"
#include "desktop/qt_text.h"
#include "ui/browser/browser_controller.h"
#include "xmp/jobs.h"

namespace reelwarden::ui::browser {

// Builds the suggestions for the typed text from the recent keywords, the folder's and those the
// item already has, and hands them to the window. The item's keywords come from the edited values,
// so ones not yet saved count too. Without an editor state or a keywords value that list is empty.
void SidecarEditorController::keyword_suggestions(const std::string& typed) {
    std::vector<std::string> current;
    if (edit_)
        if (const auto value = edit_->values.find("keywords"); value != edit_->values.end())
            current = rules::keywords_of(value->second);
    const auto recent = ui_.settings().recent_values.find("keywords");
    const std::vector<std::string> none;
    // The folder's keywords belong to one sheet: a list read for sheet 3 is left out while an item
    // of sheet 5 is edited.
    const bool folder_known = edit_ && folder_keywords_ && folder_keywords_->first == edit_->sheet;
    keyword_suggestions_ = rules::keyword_suggestions(
        recent != ui_.settings().recent_values.end() ? recent->second : none,
        folder_known ? folder_keywords_->second : none, current, typed);
    // The window gets a display form of each keyword, in the same order as the raw texts kept, so
    // an index into one fits the other.
    QStringList shown;
    for (const std::string& keyword : keyword_suggestions_)
        shown.push_back(desktop::qt_text(xmp::split_keyword_hierarchy(keyword)));
    window().set_keyword_suggestions(shown);
}

// Starts at most one read for the edited sheet, and does nothing when the stored pair already
// names it.
void SidecarEditorController::start_folder_keyword_read() {
    if (!edit_) return;
    const std::uint32_t sheet_id = edit_->sheet;
    if (folder_keywords_ && folder_keywords_->first == sheet_id) return;
    if (ui_.exiftool()->starting()) return;  // the next load tries again
    std::shared_ptr<exiftool::ExifToolPool> pool = ui_.exiftool()->get();
    std::vector<std::filesystem::path> sidecars;
    if (ui_.browser_window().active()) {
        const browser_window::ContactSheet* sheet = ui_.browser_window().active_sheet();
        if (!sheet) return;
        for (const project::MediaItem& item : sheet->items) sidecars.push_back(item.sidecar);
    }
    // The empty list marks the sheet as taken before the read starts, so further calls meanwhile
    // return early. It also stays after a failed read, which is therefore not repeated while this
    // sheet's entry stands.
    folder_keywords_.emplace(sheet_id, std::vector<std::string>{});
    bg::spawn(
        ui_.shared_from_this(),
        [pool, sidecars = std::move(sidecars)]() -> std::expected<std::vector<std::string>, exiftool::ExifToolError> {
            // A missing pool becomes an ordinary error, so it ends in the same warning as a failed
            // read.
            if (!pool) return std::unexpected(exiftool::ExifToolError::failed(std::string(xmp::metadata_unavailable)));
            return xmp::read_folder_keywords(*pool, sidecars);
        },
        [sheet_id](BrowserController& app,
                   bg::Outcome<std::expected<std::vector<std::string>, exiftool::ExifToolError>> result) {
            app.sidecar_editor().bg_done_folder_keywords(sheet_id, std::move(result));
        });
}

// The result has two layers: the outer one tells whether the task ran, the inner one whether the
// sidecars could be read. Suggestions already on show are not rebuilt here; the next call of
// keyword_suggestions uses the new list.
void SidecarEditorController::bg_done_folder_keywords(
    std::uint32_t sheet, bg::Outcome<std::expected<std::vector<std::string>, exiftool::ExifToolError>> result) {
    if (!result) return;  // the task mechanism has logged it
    if (!*result) {
        base::logging::get("reelwarden::app")
            ->warn("cannot read the folder's keywords: {}", exiftool::describe(result->error()));
        return;
    }
    if (!folder_keywords_ || folder_keywords_->first != sheet) return;  // the editor has moved on
    std::vector<std::string>& list = folder_keywords_->second;
    // Keeps the first of equal keywords and the order they came in: cat, dog, cat adds cat and dog
    // to an empty list.
    for (const std::string& keyword : **result)
        if (std::find(list.begin(), list.end(), keyword) == list.end()) list.push_back(keyword);
}

}  // namespace reelwarden::ui::browser
