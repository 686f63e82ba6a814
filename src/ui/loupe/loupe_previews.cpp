// The loupe's full previews: each answer of the preview worker kept under its item, sheet and
// orientation, and put on the loupe at once when it is of the item shown.
#include "desktop/qt_text.h"
#include "media/rgb_image.h"
#include "ui/loupe/loupe_controller.h"

namespace reelwarden::ui::loupe {

void LoupeController::on_preview_result(thumbs::PreviewResult result) {
    // One for a loupe on another sheet, or for an item changed or rotated meanwhile, is of no use.
    if (!loupe_item_ || loupe_item_->sheet != result.sheet) return;
    if (!browser_.result_matches_item(result.sheet, result.position, result.path, result.orientation)) return;
    const bool current = loupe_item_->position < loupe_item_->order.size() &&
                         loupe_item_->order[loupe_item_->position] == result.position;
    // A failed preview was logged by the worker; the loupe says why it shows no picture, as the grid's
    // cell shows its placeholder.
    if (!result.histogram || !result.image) {
        if (current && !result.error.empty())
            loupe_->set_picture_note(QStringLiteral("Can't show this photo: %1").arg(desktop::qt_text(result.error)));
        return;
    }

    PreviewEntry entry{media::to_qimage(*result.image), {}, ++browser_.images().tick};
    for (std::size_t i = 0; i < entry.histograms.size(); ++i)
        entry.histograms[i] = desktop::qt_text((*result.histogram)[i]);
    if (current) show_cached_preview(entry);
    browser_.images().previews.put(PreviewKey{result.position, result.sheet, result.orientation}, std::move(entry));
    browser_.trim_image_memory();
    if (current) loupe_zoom_->loupe_update_clipping_overlay();
}

void LoupeController::show_cached_preview(const PreviewEntry& entry) {
    loupe_->set_picture(entry.image);
    loupe_->set_frame_width(entry.image.width());
    loupe_->set_frame_height(entry.image.height());
    set_loupe_histograms(entry.histograms);
}

void LoupeController::set_loupe_histograms(const std::array<QString, 4>& outlines) {
    loupe_->set_histogram_luminance_path(outlines[0]);
    loupe_->set_histogram_red_path(outlines[1]);
    loupe_->set_histogram_green_path(outlines[2]);
    loupe_->set_histogram_blue_path(outlines[3]);
}

}  // namespace reelwarden::ui::loupe
