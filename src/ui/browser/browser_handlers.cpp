/*
 * Joins what the main window asks for to the controller parts that carry it out. Callbacks are
 * placed in the browser and window states, the start-up slots and the function run after
 * preferences are applied; each finds the controller through a weak reference and passes the call
 * to the browser window part, the loupe or the controller itself. Little is decided here beyond
 * which filter group, which side tab and in what order. The timers and the context must exist
 * before the handlers are installed.
 */
#include "ui/browser/browser_handlers.h"

#include "browser_window/thumbnail_size.h"
#include "ui/browser/browser_controller.h"
#include "ui/browser/browser_state.h"
#include "ui/browser/browser_window_state.h"
#include "ui/loupe/loupe_choices.h"

namespace reelwarden::ui::browser {

// Called by build_browser after the workers and the loupe player have started, and before the
// first rebuild_tabs and apply_filter. The states come from the window's engine and keep these
// callbacks, so a strong reference in one would hold the controller for as long as the callback
// stays there.
void BrowserWindowController::install_handlers(const std::shared_ptr<BrowserController>& app) {
    BrowserState& browser = ui_.browser();
    BrowserWindowState& window = ui_.window_state();
    const settings::Preferences& preferences = ui_.settings().preferences;
    browser.set_sort_options({QStringLiteral("Capture time"), QStringLiteral("Filename"), QStringLiteral("File size"),
                              QStringLiteral("Rating")});
    // Without a stored size the state keeps the one it has; a stored one is brought within bounds
    // first. The on_thumbnail_size handler is assigned further down, so it cannot run for this.
    if (preferences.thumb_size)
        browser.set_thumbnail_size(browser_window::thumbnail_size_within_bounds(*preferences.thumb_size));
    update_delete_label();

    // The loupe keeps the side tab the user chose; only a cell's Info button turns it to Info.
    browser.on_open_loupe = weak_handler(app,
                                         [](BrowserController& a, int position) { a.loupe().open_loupe(position); });
    // The side tab is set before the loupe opens, so Info is already chosen when open_loupe runs
    // for this position.
    browser.on_show_info = weak_handler(app, [](BrowserController& a, int position) {
        a.loupe().loupe_window().set_side_tab(loupe::side_tab_indices.index_of(loupe::SideTab::Info));
        a.loupe().open_loupe(position);
    });
    browser.on_filter_changed = weak_handler(app, [](BrowserController& a) { a.browser_window().reset_model(); });
    browser.on_view_options_changed = weak_handler(app, [](BrowserController& a) { a.browser_window().reset_model(); });
    // Both filter groups share toggle_filter_choice, whose first argument picks the group: index 2
    // among the ratings arrives as (true, 2), index 2 among the labels as (false, 2).
    browser.on_rating_filter_toggled = weak_handler(
        app, [](BrowserController& a, int index) { a.browser_window().toggle_filter_choice(true, index); });
    browser.on_label_filter_toggled = weak_handler(
        app, [](BrowserController& a, int index) { a.browser_window().toggle_filter_choice(false, index); });
    browser.on_filter_reset = weak_handler(
        app, [](BrowserController& a, bool rating) { a.browser_window().reset_filter_choices(rating); });
    browser.on_columns = weak_handler(app,
                                      [](BrowserController& a, int count) { a.browser_window().set_columns(count); });
    browser.on_visible_rows_changed = weak_handler(app, [](BrowserController& a, int first, int end) {
        a.browser_window().request_visible_thumbnails(browser_window::VisibleRows::from_view(first, end));
    });
    browser.on_item_clicked = weak_handler(app, [](BrowserController& a, int position, bool range, bool toggle) {
        a.browser_window().click_select(position, range, toggle);
    });
    browser.on_clear_selection = weak_handler(app, [](BrowserController& a) { a.browser_window().clear_selection(); });
    browser.on_rate_item = weak_handler(
        app, [](BrowserController& a, int position, int stars) { a.browser_window().rate_cell(position, stars); });
    browser.on_cycle_color_label = weak_handler(
        app, [](BrowserController& a, int position) { a.browser_window().cycle_cell_label(position); });
    // Unlike the other handlers this one returns a value: whatever on_key answers while the
    // controller lives, and false once it is gone, without calling on_key.
    browser.on_key_pressed = [weak = std::weak_ptr<BrowserController>(app)](const QString& key, bool control,
                                                                            bool shift) {
        const auto alive = weak.lock();
        return alive && alive->browser_window().on_key(key, control, shift);
    };

    window.on_open_folder = weak_handler(app,
                                         [](BrowserController& a) { a.browser_window().show_open_folder_dialog(); });
    window.on_select_tab = weak_handler(app,
                                        [](BrowserController& a, int index) { a.browser_window().select_tab(index); });
    window.on_close_tab = weak_handler(app,
                                       [](BrowserController& a, int index) { a.browser_window().close_tab(index); });
    window.on_reveal_tab_folder = weak_handler(
        app, [](BrowserController& a, int index) { a.browser_window().reveal_tab(index); });
    window.on_select_all = weak_handler(
        app, [](BrowserController& a, bool select) { a.browser_window().set_all_selected(select); });
    window.on_rotate = weak_handler(app,
                                    [](BrowserController& a, int direction) { a.browser_window().rotate(direction); });
    window.on_add_favorite = weak_handler(app, [](BrowserController& a) { a.browser_window().add_favorite(); });
    window.on_open_favorite = weak_handler(
        app, [](BrowserController& a, int row) { a.browser_window().open_favorite(row); });
    window.on_remove_favorite = weak_handler(
        app, [](BrowserController& a, int row) { a.browser_window().remove_favorite(row); });
    window.on_favorites_sort = weak_handler(app, [](BrowserController& a) { a.browser_window().refresh_favorites(); });
    window.on_export_resolve_metadata = weak_handler(
        app, [](BrowserController& a) { a.browser_window().export_resolve_metadata(); });
    // Goes through the controller instead of ending the event loop directly, as quit first flushes
    // pending metadata edits and the XMP writer.
    window.on_quit = weak_handler(app, [](BrowserController& a) { a.quit(); });
    browser.on_delete_selected = weak_handler(app, [](BrowserController& a) { a.browser_window().delete_selected(); });
    browser.on_thumbnail_size = weak_handler(app, [](BrowserController& a) { a.browser_window().on_thumb_size(); });

    // The context is the receiver, so both timer connections end with it, and the controller's
    // destructor resets it before the members are destroyed.
    const auto clear_note = weak_handler(app, [](BrowserController& a) { a.browser_window().clear_status_note(); });
    QObject::connect(status_timer_, &QTimer::timeout, ui_.context().get(), [clear_note] { clear_note(); });
    const auto save = weak_handler(app, [](BrowserController& a) { a.browser_window().save_session_and_settings(); });
    QObject::connect(thumb_size_timer_, &QTimer::timeout, ui_.context().get(), [save] { save(); });
}

void fill_startup_actions(const std::shared_ptr<BrowserController>& app, shell::StartupActions& actions) {
    actions.open_folder = weak_handler(app, [](BrowserController& a, const std::filesystem::path& folder) {
        a.browser_window().open_folder_from_command_line(folder);
    });
    actions.open_folder_dialog = weak_handler(
        app, [](BrowserController& a) { a.browser_window().show_open_folder_dialog(); });
    actions.restore_session = weak_handler(app, [](BrowserController& a) { a.browser_window().restore_session(); });
}

std::function<void()> prefs_applied_handler(const std::shared_ptr<BrowserController>& app,
                                            std::function<void()> recheck_ingest,
                                            std::function<void()> apply_appearance) {
    // Both callbacks are moved into the returned function, which owns them and can be run again
    // for each applied change.
    return [weak = std::weak_ptr<BrowserController>(app), recheck_ingest = std::move(recheck_ingest),
            apply_appearance = std::move(apply_appearance)] {
        // The strong reference lasts for this if statement only. With the controller gone the next
        // two steps still run; each is tested first because calling an empty std::function throws.
        if (const auto alive = weak.lock()) alive->apply_preferences();
        if (recheck_ingest) recheck_ingest();
        if (apply_appearance) apply_appearance();
    };
}

}  // namespace reelwarden::ui::browser
