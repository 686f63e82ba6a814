// Thumbnails and waveforms for the rows the grid shows, and their answers.
#include <QImage>

#include <algorithm>

#include "base/path_text.h"
#include "ui/browser/browser_controller.h"

namespace reelwarden::ui::browser {

namespace {

// The worker's picture as the cells share it: converted once, here.
QImage thumbnail_image(const media::RgbImage& image) {
    const QImage view(image.pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height),
                      static_cast<qsizetype>(image.width) * 3, QImage::Format_RGB888);
    return view.copy();
}

}  // namespace

std::vector<ItemKey> BrowserWindowController::wanted_thumbnail_keys(browser_window::VisibleRows rows) const {
    // The loupe strip's items first, so the strip fills before the grid.
    std::vector<ItemKey> wanted = ui_.loupe().loupe_strip_keys();
    if (const browser_window::ContactSheet* sheet = active_sheet()) {
        const auto range = rules::positions_around(rows, columns_, sheet->visible.size(), 2);
        for (std::size_t p = range.begin; p < range.end; ++p) wanted.emplace_back(sheet->id, sheet->visible[p]);
    }
    return wanted;
}

void BrowserWindowController::send_thumb_job(const browser_window::ContactSheet& sheet, std::size_t index,
                                             std::uint64_t generation) {
    const project::MediaItem& item = sheet.items[index];
    ui_.thumb_workers()->send(thumbs::ThumbJob{
        .path = item.files.front(),
        .preview_location = item.preview_location,
        .orientation = item.orientation,
        .color_hint = item.kind == base::MediaKind::Video ? color::BuiltinProfile::Srgb : item.color_space,
        .generation = generation,
        .sheet = sheet.id,
        .position = index,
        .facts_from_file = sheet.loading && rules::is_photo(item.kind),
    });
}

void BrowserWindowController::request_visible_thumbnails(browser_window::VisibleRows rows) {
    if (const auto playing = cell_player_ ? cell_player_->playing_cell() : std::nullopt;
        playing && *playing >= 0 && rules::outside_rows(static_cast<std::size_t>(*playing), columns_, rows))
        stop_cell_playback();
    if (!ui_.thumb_workers()) return;
    std::vector<ItemKey> missing;  // wanted and not made yet, each once, in the order wanted
    std::set<ItemKey> asked;
    for (const ItemKey& key : wanted_thumbnail_keys(rows))
        if (!ui_.images().thumbs.contains(key) && !peaks_.contains(key) && asked.insert(key).second)
            missing.push_back(key);
    // A request that still wants every picture in work sends only what it adds: the workers go on with
    // what they have (the first screen asked as the folder was listed, then the window's first rows).
    // Otherwise it is a new generation, and the jobs of the last one that still wait are dropped.
    const bool keeps_work = !pictures_in_work_.empty() &&
                            std::ranges::all_of(pictures_in_work_,
                                                [&](const ItemKey& key) { return asked.contains(key); });
    if (!keeps_work) {
        thumb_generation_ = ui_.thumb_workers()->next_generation();
        pictures_in_work_.clear();
    }
    for (const ItemKey& key : missing) {
        const auto& [sheet_id, index] = key;
        const browser_window::ContactSheet* sheet = sheet_by_id(sheet_id);
        if (!sheet || index >= sheet->items.size()) continue;
        const project::MediaItem& item = sheet->items[index];
        if (item.files.empty()) continue;
        if (item.kind == base::MediaKind::Audio) {
            if (waveform_missing_.contains(key) || !waveform_pending_.insert(key).second) continue;
        } else if (!pictures_in_work_.insert(key).second) {
            continue;
        }
        send_thumb_job(*sheet, index, thumb_generation_);
    }
}

// A waveform job that a newer request outdated while it waited was not worked, and that request did not
// send it again while it was in flight: an item still shown is asked again, in the newest generation.
void BrowserWindowController::ask_again_when_shown(const ItemKey& key) {
    if (!ui_.thumb_workers()) return;
    const auto wanted = wanted_thumbnail_keys(shown_rows());
    if (std::find(wanted.begin(), wanted.end(), key) == wanted.end()) return;
    const browser_window::ContactSheet* sheet = sheet_by_id(key.first);
    if (!sheet || key.second >= sheet->items.size() || sheet->items[key.second].files.empty()) return;
    waveform_pending_.insert(key);
    send_thumb_job(*sheet, key.second, thumb_generation_);
}

bool BrowserWindowController::result_matches_item(std::uint32_t sheet_id, std::uint64_t item,
                                                  const std::filesystem::path& path, std::uint8_t orientation) const {
    for (const auto& sheet : sheets_) {
        if (sheet.id != sheet_id) continue;
        if (item >= sheet.items.size() || sheet.items[item].files.empty()) return false;
        return base::paths_equal(sheet.items[item].files.front(), path) && sheet.items[item].orientation == orientation;
    }
    return false;
}

// While the sheet's metadata loads, a picture is made with the orientation its file gives, which the item
// learns only with the metadata: the file decides then.
bool BrowserWindowController::thumbnail_matches_item(const thumbs::ThumbResult& result) const {
    const browser_window::ContactSheet* sheet = sheet_by_id(result.sheet);
    if (!sheet || !sheet->loading || result.waveform)
        return result_matches_item(result.sheet, result.position, result.path, result.orientation);
    return result.position < sheet->items.size() && !sheet->items[result.position].files.empty() &&
           base::paths_equal(sheet->items[result.position].files.front(), result.path);
}

void BrowserWindowController::on_thumb_result(thumbs::ThumbResult result) {
    const ItemKey key{result.sheet, result.position};
    if (!result.waveform) pictures_in_work_.erase(key);
    if (!thumbnail_matches_item(result)) return;
    if (result.waveform) {
        waveform_pending_.erase(key);
        if (result.skipped) return ask_again_when_shown(key);
        if (!result.bars) {
            waveform_missing_.insert(key);
            return;
        }
        peaks_[key] = std::make_shared<const std::vector<float>>(std::move(*result.bars));
    } else {
        if (!result.image) return;  // asked again by the next request
        ui_.images().thumbs.put(key,
                                ThumbEntry{thumbnail_image(*result.image), ++ui_.images().tick, result.orientation});
    }
    const browser_window::ContactSheet* sheet = active_sheet();
    if (sheet && sheet->id == result.sheet)
        if (const auto position = rules::visible_position(*sheet, result.position)) refresh_rows(*position);
    const bool in_loupe = ui_.loupe().loupe_item() && ui_.loupe().loupe_item()->sheet == result.sheet;
    if (result.waveform) {
        // The strip's cards of a recording draw its waveform too.
        if (in_loupe)
            for (auto& [row, cell] : ui_.loupe().strip_changed_cells({result.position}))
                ui_.loupe().loupe_window().strip_items().set_row(row, std::move(cell));
        return;
    }
    if (in_loupe) selection_changed({static_cast<std::size_t>(result.position)});
    ui_.trim_image_memory();
}

}  // namespace reelwarden::ui::browser
