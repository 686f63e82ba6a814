// Ratings, colour labels and rotation: the items change at once, the sidecars follow on the writer thread.
#include <algorithm>
#include <fmt/format.h>

#include "base/color_label.h"
#include "base/escaped_name.h"
#include "browser_window/item_marks.h"
#include "browser_window/selection.h"
#include "desktop/qt_text.h"
#include "project/load_folder.h"
#include "ui/bg.h"
#include "ui/browser/browser_controller.h"
#include "ui/browser/browser_state.h"
#include "ui/browser/browser_window_state.h"

namespace reelwarden::ui::browser {

// Takes a position among the visible items and gives indexes into sheet->items, the form that the
// setters below expect. Mixing the two up would mark other items as soon as the sheet is sorted or
// filtered.
std::vector<std::size_t> BrowserWindowController::targets_for_row(std::size_t position) const {
    const browser_window::ContactSheet* sheet = active_sheet();
    return sheet ? rules::targets_for_position(*sheet, position) : std::vector<std::size_t>{};
}

// Nobody waits for this write, but a failure still reaches the status row and brings back the
// marks that the files hold.
void BrowserWindowController::queue_sidecar_write(const std::filesystem::path& sidecar, std::string tag,
                                                  std::string value) {
    queue_sidecar_writes(sidecar, {exiftool::TagWrite{std::move(tag), std::move(value)}}, nullptr);
}

// False without a writer, and `written` is then never called; a caller that depends on it must
// look at the result. Otherwise the result is what the writer's send gives. The app is captured
// weakly, so a write still waiting doesn't keep it alive.
bool BrowserWindowController::queue_sidecar_writes(const std::filesystem::path& sidecar,
                                                   std::vector<exiftool::TagWrite> writes, WriteCompletion written) {
    if (!ui_.xmp_writer()) return false;
    const bg::UiObject<BrowserWindowState> window(&ui_.window_state());
    const std::string shown = base::escaped_path(sidecar);
    // Runs on the writer thread: it only forms the text and posts it to the UI thread.
    auto reply = [window, shown, sidecar, app = ui_.weak_from_this(),
                  written = std::move(written)](const xmp::WriteOutcome& outcome) {
        std::optional<std::string> failure;
        if (!outcome) failure = fmt::format("Couldn't save metadata to {}: {}", shown, outcome.error());
        // A write that succeeded with nobody waiting has nothing to tell the UI thread.
        if (!failure && !written) return;
        // From here on the UI thread runs: the message first, then the reading back of the files,
        // then the caller's completion. `written` gets an empty optional on success and the
        // message on failure, and is called even when the app itself is gone.
        window.post([failure, sidecar, app, written](BrowserWindowState& state) {
            if (failure) state.set_status_text(desktop::qt_text(*failure));
            if (const auto alive = app.lock(); alive && failure)
                alive->browser_window().show_what_files_hold(sidecar, *failure);
            if (written) written(failure);
        });
    };
    return ui_.xmp_writer()->send(xmp::SidecarWrite{sidecar, std::move(writes), std::move(reply)});
}

// The items change before their sidecar is written, so after a failed write the cells show marks
// that no file has. This reads the marks back in the background and puts them in place of the
// wrong ones.
void BrowserWindowController::show_what_files_hold(const std::filesystem::path& sidecar, const std::string& failure) {
    // A copy of the first item with this sidecar: the job runs on another thread while the sheets
    // may change or close. One item is enough, since show_held_marks finds the others by the
    // sidecar.
    std::optional<project::MediaItem> item;
    for (const ContactSheet& sheet : sheets_)
        if (const auto found = std::ranges::find(sheet.items, sidecar, &project::MediaItem::sidecar);
            !item && found != sheet.items.end())
            item = *found;
    if (!item) return;
    bg::spawn(
        ui_.shared_from_this(),
        [cell = ui_.exiftool(), item = std::move(*item)]() -> std::optional<project::ItemMarks> {
            // Takes the pool as it is now, without waiting for ExifTool to start. With no pool, or
            // when the reading fails, the cells keep what they show.
            const std::shared_ptr<exiftool::ExifToolPool> pool = cell ? cell->get() : nullptr;
            if (!pool) return std::nullopt;
            auto marks = project::read_item_marks(
                item, [&pool](std::span<const std::filesystem::path> files, std::span<const std::string> tags) {
                    return pool->read_tags(files, tags);
                });
            return marks ? std::optional(*marks) : std::nullopt;
        },
        [sidecar, failure](BrowserController& app, bg::Outcome<std::optional<project::ItemMarks>> held) {
            if (!held || !*held) return;
            app.browser_window().show_held_marks(sidecar, **held);
            // The cells' refresh shows the selection's summary, which the failure replaces again.
            app.window_state().set_status_text(desktop::qt_text(failure));
        });
}

// Goes through every sheet, because items in several of them can have the same sidecar. Items that
// already show the held marks are passed over, so they cause no refresh.
void BrowserWindowController::show_held_marks(const std::filesystem::path& sidecar, const project::ItemMarks& held) {
    for (ContactSheet& sheet : sheets_) {
        std::vector<std::size_t> changed;
        for (std::size_t index = 0; index < sheet.items.size(); ++index)
            if (project::MediaItem& item = sheet.items[index];
                item.sidecar == sidecar && project::marks_of(item) != held) {
                // Must come before apply_marks, which overwrites the old orientation compared
                // here. The thumbnail was made for that old orientation; the request below asks
                // for a new one.
                if (item.orientation != held.orientation) ui_.images().thumbs.erase({sheet.id, index});
                project::apply_marks(item, held);
                changed.push_back(index);
            }
        // The grid shows only the active sheet, so in the others the items are changed and no cell
        // is refreshed.
        if (changed.empty() || active_ != sheet.id) continue;
        // Any of the marks may have changed, so either filter, or sorting by rating, can hide or
        // move an item and calls for a rebuild.
        after_marks_changed(changed,
                            sheet.rating_filter || sheet.label_filter || sheet.sort_by == rules::SortColumn::Rating);
        request_visible_thumbnails(shown_rows());
    }
}

// `targets` are indexes into the active sheet's items. A rebuild is needed when the change can
// hide or move items; otherwise just their cells are refreshed, which keeps the rows in place, and
// targets hidden by the filter are skipped. The summary is asked for only in the second case, as
// reset_model already brings it through apply_filter.
void BrowserWindowController::after_marks_changed(const std::vector<std::size_t>& targets, bool rebuild) {
    if (rebuild) {
        reset_model();
    } else {
        const browser_window::ContactSheet* sheet = active_sheet();
        for (const std::size_t target : targets)
            if (const auto position = sheet ? rules::visible_position(*sheet, target) : std::nullopt)
                refresh_rows(*position);
        selection_summary();
    }
    selection_changed(targets);
}

// Targets that already have the label are left out of the writing: of items 2, 5 and 7 with 5
// already labelled so, two sidecars are written. Indexes past the end are skipped too. The writes
// are queued once all items have changed.
void BrowserWindowController::set_colour_label(std::vector<std::size_t> targets, std::uint8_t label) {
    browser_window::ContactSheet* sheet = active_sheet();
    if (targets.empty() || !sheet) return;
    std::vector<std::filesystem::path> writes;
    for (const std::size_t target : targets) {
        if (target >= sheet->items.size() || sheet->items[target].color_label == label) continue;
        sheet->items[target].color_label = label;
        writes.push_back(sheet->items[target].sidecar);
    }
    const bool rebuild = sheet->label_filter.has_value();
    for (const auto& sidecar : writes)
        queue_sidecar_write(sidecar, rules::label_tag, std::string(base::color_label_name(label)));
    after_marks_changed(targets, rebuild);
}

void BrowserWindowController::set_rating(std::vector<std::size_t> targets, int stars) {
    browser_window::ContactSheet* sheet = active_sheet();
    if (targets.empty() || !sheet) return;
    // Clamped before the narrowing: -1 cast straight to std::uint8_t would become 255.
    const auto rating = static_cast<std::uint8_t>(std::clamp(stars, 0, 5));
    std::vector<std::filesystem::path> writes;
    for (const std::size_t target : targets) {
        if (target >= sheet->items.size() || sheet->items[target].rating == rating) continue;
        sheet->items[target].rating = rating;
        writes.push_back(sheet->items[target].sidecar);
    }
    // Unlike a label, a rating can also be what the sheet is sorted by, so the sorting counts here
    // as well as the filter.
    const bool rebuild = sheet->rating_filter.has_value() || sheet->sort_by == rules::SortColumn::Rating;
    for (const auto& sidecar : writes) queue_sidecar_write(sidecar, rules::rating_tag, std::to_string(rating));
    after_marks_changed(targets, rebuild);
}

void BrowserWindowController::rate_cell(int position, int stars) {
    // Checked before the cast, which would turn -1 into a huge position.
    if (position < 0) return;
    set_rating(targets_for_row(static_cast<std::size_t>(position)), std::clamp(stars, 0, 5));
}

// The next label is worked out once, from the item in this cell, and given to all its targets.
// Targets with differing labels therefore end up with the same one instead of each moving on from
// its own.
void BrowserWindowController::cycle_cell_label(int position) {
    const browser_window::ContactSheet* sheet = active_sheet();
    if (position < 0 || !sheet || static_cast<std::size_t>(position) >= sheet->visible.size()) return;
    const auto& item = sheet->items[sheet->visible[static_cast<std::size_t>(position)]];
    set_colour_label(targets_for_row(static_cast<std::size_t>(position)), rules::next_label(item.color_label));
}

// Starts from the cursor and does nothing when the filter hides its item. Only photos that have a
// file are turned. A direction above 0 is clockwise; 0 and below turn the other way.
void BrowserWindowController::rotate(int direction) {
    browser_window::ContactSheet* sheet = active_sheet();
    if (!sheet || !sheet->cursor) return;
    const auto position = rules::visible_position(*sheet, *sheet->cursor);
    if (!position) return;
    std::vector<std::size_t> targets = rules::targets_for_position(*sheet, *position);
    std::erase_if(targets, [sheet](std::size_t t) {
        return !rules::is_photo(sheet->items[t].kind) || sheet->items[t].files.empty();
    });
    if (targets.empty()) return;
    const bool clockwise = direction > 0;
    // Until the metadata has come, the orientation to turn from is not known (the file's or a sidecar's):
    // the turn waits for it, and the status row says so.
    if (sheet->loading) {
        // Kept by file, not by index, since items may be removed before the metadata comes. Each
        // press adds an entry, so two clockwise presses later make two turns. on_metadata_loaded
        // takes the list out and applies it.
        auto& waiting = waiting_rotations_[sheet->id];
        for (const std::size_t target : targets) waiting.emplace_back(sheet->items[target].files.front(), clockwise);
        show_status_note(rules::rotation_waits_note);
        return;
    }
    turn_items(*sheet, targets, clockwise);
    after_marks_changed(targets, false);
    request_visible_thumbnails(shown_rows());
}

// Each turn starts from the item's present orientation, so repeated turns add up. The thumbnail is
// dropped because it shows the old orientation. No cell is refreshed here; that is left to the
// caller, which may have several turns to make.
void BrowserWindowController::turn_items(browser_window::ContactSheet& sheet, const std::vector<std::size_t>& targets,
                                         bool clockwise) {
    std::vector<std::pair<std::filesystem::path, std::uint8_t>> writes;
    for (const std::size_t target : targets) {
        ui_.images().thumbs.erase({sheet.id, target});
        auto& item = sheet.items[target];
        item.orientation = rules::rotate_orientation(item.orientation, clockwise);
        writes.emplace_back(item.sidecar, item.orientation);
    }
    for (const auto& [sidecar, code] : writes)
        queue_sidecar_write(sidecar, rules::orientation_tag, std::to_string(code));
}

// Called once the loaded metadata is in the items, so that each turn starts from the real
// orientation. The files are matched to the indexes of this moment, and items without files are
// left out because they have no front(). The turns run in the order they were asked for, one by
// one: a file listed twice is turned twice, the second time from where the first left it.
void BrowserWindowController::take_waiting_rotations(
    browser_window::ContactSheet& sheet, const std::vector<std::pair<std::filesystem::path, bool>>& waiting) {
    std::map<std::filesystem::path, std::size_t> index_of;
    for (std::size_t i = 0; i < sheet.items.size(); ++i)
        if (!sheet.items[i].files.empty()) index_of.emplace(sheet.items[i].files.front(), i);
    // An item deleted meanwhile has nothing left to turn.
    for (const auto& [file, clockwise] : waiting)
        if (const auto found = index_of.find(file); found != index_of.end())
            turn_items(sheet, {found->second}, clockwise);
}

}  // namespace reelwarden::ui::browser
