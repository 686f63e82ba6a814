#include "ui/browser/browser_handlers.h"

#include <QEvent>
#include <QQuickWindow>

#include <algorithm>
#include <functional>

#include "ui/browser/browser_controller.h"
#include "ui/loupe/loupe_choices.h"
#include "ui/browser/main_window_state.h"
#include "ui/browser/browser_state.h"

namespace reelwarden::ui::browser {

namespace {

// Runs its action when the window it watches is asked to close, and lets the close go on.
class CloseWatcher : public QObject {
public:
    CloseWatcher(QObject* window, std::function<void()> action) : QObject(window), action_(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Close) action_();
        return false;
    }

private:
    std::function<void()> action_;
};

}  // namespace

void SheetsController::install_handlers(const std::shared_ptr<BrowserController>& app) {
    BrowserState& browser = ui_.browser();
    MainWindowState& main = ui_.main_state();
    const settings::Preferences& preferences = ui_.settings().preferences;
    browser.set_sort_options({QStringLiteral("Capture time"), QStringLiteral("Filename"), QStringLiteral("File size"),
                              QStringLiteral("Rating")});
    if (preferences.thumb_size) browser.set_thumbnail_size(std::clamp<double>(*preferences.thumb_size, 96, 256));
    update_delete_label();

    browser.on_filter_changed = weak_handler(app, [](BrowserController& a) { a.contact_sheets().reset_model(); });
    browser.on_view_options_changed = weak_handler(app, [](BrowserController& a) { a.contact_sheets().reset_model(); });
    browser.on_rating_filter_toggled = weak_handler(
        app, [](BrowserController& a, int index) { a.contact_sheets().toggle_filter_choice(true, index); });
    browser.on_label_filter_toggled = weak_handler(
        app, [](BrowserController& a, int index) { a.contact_sheets().toggle_filter_choice(false, index); });
    browser.on_filter_reset = weak_handler(
        app, [](BrowserController& a, bool rating) { a.contact_sheets().reset_filter_choices(rating); });
    browser.on_columns = weak_handler(app,
                                      [](BrowserController& a, int count) { a.contact_sheets().set_columns(count); });
    browser.on_visible_rows_changed = weak_handler(app, [](BrowserController& a, int first, int end) {
        a.contact_sheets().request_visible_thumbnails(browser_window::VisibleRows::from_view(first, end));
    });
    browser.on_item_clicked = weak_handler(app, [](BrowserController& a, int position, bool range, bool toggle) {
        a.contact_sheets().click_select(position, range, toggle);
    });
    browser.on_clear_selection = weak_handler(app, [](BrowserController& a) { a.contact_sheets().clear_selection(); });
    browser.on_rate_item = weak_handler(
        app, [](BrowserController& a, int position, int stars) { a.contact_sheets().rate_cell(position, stars); });
    browser.on_cycle_color_label = weak_handler(
        app, [](BrowserController& a, int position) { a.contact_sheets().cycle_cell_label(position); });
    browser.on_key_pressed = [weak = std::weak_ptr<BrowserController>(app)](const QString& key, bool control,
                                                                            bool shift) {
        const auto alive = weak.lock();
        return alive && alive->contact_sheets().on_key(key, control, shift);
    };

    main.on_open_folder = weak_handler(app, [](BrowserController& a) { a.contact_sheets().show_open_folder_dialog(); });
    main.on_select_tab = weak_handler(app,
                                      [](BrowserController& a, int index) { a.contact_sheets().select_tab(index); });
    main.on_close_tab = weak_handler(app, [](BrowserController& a, int index) { a.contact_sheets().close_tab(index); });
    main.on_reveal_tab_folder = weak_handler(
        app, [](BrowserController& a, int index) { a.contact_sheets().reveal_tab(index); });
    main.on_select_all = weak_handler(
        app, [](BrowserController& a, bool select) { a.contact_sheets().set_all_selected(select); });
    main.on_rotate = weak_handler(app,
                                  [](BrowserController& a, int direction) { a.contact_sheets().rotate(direction); });
    main.on_add_favorite = weak_handler(app, [](BrowserController& a) { a.contact_sheets().add_favorite(); });
    main.on_open_favorite = weak_handler(app,
                                         [](BrowserController& a, int row) { a.contact_sheets().open_favorite(row); });
    main.on_remove_favorite = weak_handler(
        app, [](BrowserController& a, int row) { a.contact_sheets().remove_favorite(row); });
    main.on_favorites_sort = weak_handler(app, [](BrowserController& a) { a.contact_sheets().refresh_favorites(); });
    main.on_export_resolve_metadata = weak_handler(
        app, [](BrowserController& a) { a.contact_sheets().export_resolve_metadata(); });
    main.on_quit = weak_handler(app, [](BrowserController& a) { a.quit(); });
    browser.on_delete_selected = weak_handler(app, [](BrowserController& a) { a.contact_sheets().delete_selected(); });
    browser.on_thumbnail_size = weak_handler(app, [](BrowserController& a) { a.contact_sheets().on_thumb_size(); });

    const auto clear_note = weak_handler(app, [](BrowserController& a) { a.contact_sheets().clear_status_note(); });
    QObject::connect(status_timer_, &QTimer::timeout, ui_.context().get(), [clear_note] { clear_note(); });
    const auto save = weak_handler(app, [](BrowserController& a) { a.contact_sheets().save_session_and_settings(); });
    QObject::connect(thumb_size_timer_, &QTimer::timeout, ui_.context().get(), [save] { save(); });
}

void LoupeController::install_handlers(const std::shared_ptr<BrowserController>& app) {
    loupe::LoupeWindowState& loupe = loupe_window();
    BrowserState& browser = ui_.browser();
    // The loupe keeps the side tab the user chose; only a cell's Info button turns it to Info.
    browser.on_open_loupe = weak_handler(app,
                                         [](BrowserController& a, int position) { a.loupe().open_loupe(position); });
    browser.on_show_info = weak_handler(app, [](BrowserController& a, int position) {
        a.loupe().loupe_window().set_side_tab(loupe::side_tab_indices.index_of(loupe::SideTab::Info));
        a.loupe().open_loupe(position);
    });

    loupe.on_key_pressed = [weak = std::weak_ptr<BrowserController>(app)](const QString& key, bool control,
                                                                          bool shift) {
        const auto alive = weak.lock();
        return alive && alive->loupe().on_loupe_key(key, control, shift);
    };
    loupe.on_open_item = weak_handler(app,
                                      [](BrowserController& a, int position) { a.loupe().open_in_loupe(position); });
    loupe.on_set_item_rating = weak_handler(
        app, [](BrowserController& a, int position, int stars) { a.loupe().rate_loupe_item(position, stars); });
    loupe.on_cycle_color_label = weak_handler(
        app, [](BrowserController& a, int position) { a.loupe().cycle_loupe_item_label(position); });
    loupe.on_strip_range_changed = weak_handler(
        app, [](BrowserController& a, int first, int last) { a.loupe().loupe_on_strip_scrolled(first, last); });
    // The histogram's switch has set histogram_rgb itself: the choice is only stored.
    loupe.on_histogram_mode_changed = weak_handler(app, [](BrowserController& a, bool rgb) {
        a.settings().preferences.histogram_rgb = rgb;
        a.contact_sheets().save_session_and_settings();
    });
    loupe.set_histogram_rgb(ui_.settings().preferences.histogram_rgb);
}

// Closing the window closes its item; the window hides by itself, and the program goes on.
void LoupeController::watch_window_close(const std::shared_ptr<BrowserController>& app) {
    ui_.loupe_host().on_load(
        [leave = weak_handler(app, [](BrowserController& a) { a.loupe().leave_view(false); })](QQuickWindow& window) {
            window.installEventFilter(new CloseWatcher(&window, leave));
        });
}

void fill_startup_actions(const std::shared_ptr<BrowserController>& app, shell::StartupActions& actions) {
    actions.open_folder = weak_handler(app, [](BrowserController& a, const std::filesystem::path& folder) {
        a.contact_sheets().open_folder_from_command_line(folder);
    });
    actions.open_folder_dialog = weak_handler(
        app, [](BrowserController& a) { a.contact_sheets().show_open_folder_dialog(); });
    actions.restore_session = weak_handler(app, [](BrowserController& a) { a.contact_sheets().restore_session(); });
}

std::function<void()> prefs_applied_handler(const std::shared_ptr<BrowserController>& app,
                                            std::function<void()> recheck_ingest,
                                            std::function<void()> apply_appearance) {
    return [weak = std::weak_ptr<BrowserController>(app), recheck_ingest = std::move(recheck_ingest),
            apply_appearance = std::move(apply_appearance)] {
        if (const auto alive = weak.lock()) alive->apply_preferences();
        if (recheck_ingest) recheck_ingest();
        if (apply_appearance) apply_appearance();
    };
}

}  // namespace reelwarden::ui::browser
