// Applied preferences reach the running browser: cache limits and expiry, the image budget, the
// favourites, the colour management (a change empties the decoded pictures), the delete command's label.
#include "browser_window/image_budget.h"
#include "desktop/qt_text.h"
#include "platform/desktop_words.h"
#include "platform/memory.h"
#include "thumbs/disk_cache.h"
#include "thumbs/sort_cache.h"
#include "ui/browser/browser_controller.h"
#include "ui/browser/browser_state.h"

namespace reelwarden::ui::browser {

void BrowserController::apply_preferences() {
    const settings::Settings& settings = *settings_;
    if (caches_.disk) caches_.disk->set_limits(thumbs::disk_cache_limits(settings.cache));
    if (caches_.sort) caches_.sort->expiry_secs = thumbs::sort_cache::expiry_secs(settings.cache);
    image_budget_ = rules::image_budget(platform::physical_memory_bytes(), settings.cache.memory_percent);
    trim_image_memory();
    picture_gauge_->set_held(images_.bytes());
    picture_gauge_->set_budget(image_budget_);
    browser_window().refresh_favorites();
    // Pictures converted for the former colours would stay wrong: all are made again.
    if (colors_ && colors_->update(settings.color)) {
        images_.thumbs.clear();
        images_.previews.clear();
        picture_gauge_->set_held(0);
        browser_window().apply_filter();
        if (loupe().loupe_item()) loupe().show_item();
    }
    browser_window().update_delete_label();
    browser_window().apply_filter();
}

void BrowserWindowController::update_delete_label() {
    ui_.browser().set_delete_label(ui_.settings().preferences.delete_to_bin
                                       ? desktop::qt_text(platform::move_to_trash_label)
                                       : QStringLiteral("Delete\u2026"));
}

}  // namespace reelwarden::ui::browser
