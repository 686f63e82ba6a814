#pragma once
// Not default-constructible: Qt 6.4 would then make the singleton itself instead of calling `create`,
// which hands QML the one record of its window.
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>

#include "browser_window/thumbnail_size.h"
#include "ui/browser/grid_rows_model.h"
#include "ui/handler_slot.h"
#include "ui/state_helpers.h"
#include "ui/window_globals.h"

namespace reelwarden::ui::browser {

// The browser of the main window.
class BrowserState : public QObject {
    Q_OBJECT
    REELWARDEN_HANDLER_SLOTS(BrowserState)
    QML_ELEMENT
    QML_SINGLETON
    REELWARDEN_PROPERTY(double, thumbnail_size, 160);
    Q_PROPERTY(double min_thumbnail_size READ min_thumbnail_size CONSTANT)
    Q_PROPERTY(double max_thumbnail_size READ max_thumbnail_size CONSTANT)
    REELWARDEN_PROPERTY(int, columns, 1);
    REELWARDEN_PROPERTY(int, sort_index, 0);
    REELWARDEN_PROPERTY(bool, sort_reverse, false);
    // 0 all, 1 photos, 2 video, 3 audio.
    REELWARDEN_PROPERTY(int, media_filter, 0);
    REELWARDEN_PROPERTY(int, selected_count, 0);
    REELWARDEN_PROPERTY(QString, delete_label, QStringLiteral("Delete…"));
    REELWARDEN_PROPERTY(QString, empty_text, QStringLiteral("No photos in this folder."));
    REELWARDEN_PROPERTY(QList<bool>, label_filter_states, QList<bool>(6, true));
    REELWARDEN_PROPERTY(QString, label_filter_caption, QStringLiteral("Label"));
    REELWARDEN_PROPERTY(QList<bool>, rating_filter_states, QList<bool>(6, true));
    REELWARDEN_PROPERTY(QString, rating_filter_caption, QStringLiteral("Rating"));
    REELWARDEN_PROPERTY(QList<int>, kind_counts, QList<int>(4, 0));
    REELWARDEN_PROPERTY(QStringList, sort_options, {});
    REELWARDEN_PROPERTY(bool, rating_filter_active, false);
    REELWARDEN_PROPERTY(bool, label_filter_active, false);
    // The contact sheet: its rows as the controller cut them, and the rows the view shows.
    Q_PROPERTY(reelwarden::ui::browser::GridRowsModel* rows READ rows CONSTANT)
    REELWARDEN_PROPERTY(bool, loading, false);
    REELWARDEN_PROPERTY(int, first_visible_row, 0);
    // Exclusive, and not limited to the number of rows.
    REELWARDEN_PROPERTY(int, end_visible_row, 0);
    // Any change asks the view to bring scroll_row into sight; write scroll_row first.
    REELWARDEN_PROPERTY(int, scroll_request, 0);
    REELWARDEN_PROPERTY(int, scroll_row, 0);
    // The main window's menus: whether the current item is a photo (raw or JPEG), and the View
    // entries' choice (0 all, 1 selected, 2 unselected) with their three check marks.
    REELWARDEN_PROPERTY(bool, current_is_photo, false);
    // The keyboard's cell: the cursor's position in the visible order, -1 while there is none.
    REELWARDEN_PROPERTY(int, cursor_position, -1);
    REELWARDEN_PROPERTY(int, filter_mode, 0);
    REELWARDEN_PROPERTY(bool, filter_all_checked, true);
    REELWARDEN_PROPERTY(bool, filter_selected_checked, false);
    REELWARDEN_PROPERTY(bool, filter_unselected_checked, false);

public:
    explicit BrowserState(QObject* parent) : QObject(parent), rows_(this) {}
    static BrowserState* create(QQmlEngine* qml, QJSEngine*) { return &window_global<BrowserState>(*qml); }

    browser::GridRowsModel* rows() { return &rows_; }
    static double min_thumbnail_size() { return browser_window::min_thumbnail_size; }
    static double max_thumbnail_size() { return browser_window::max_thumbnail_size; }

    // Requests of the toolbar, handled by the browser controller. The user's new thumbnail size is
    // already stored when report_thumbnail_size runs.
    Q_INVOKABLE void report_thumbnail_size() const { on_thumbnail_size(); }
    Q_INVOKABLE void open_loupe(int index) const {  // -1 from the toolbar: the current item
        on_open_loupe(index);
    }
    Q_INVOKABLE void delete_selected() const { on_delete_selected(); }
    Q_INVOKABLE void view_options_changed() const { on_view_options_changed(); }   // sort or kind filter
    Q_INVOKABLE void filter_reset(bool rating) const { on_filter_reset(rating); }  // "Any"; false: label
    Q_INVOKABLE void rating_filter_toggled(int index) const { on_rating_filter_toggled(index); }
    Q_INVOKABLE void label_filter_toggled(int index) const { on_label_filter_toggled(index); }
    REELWARDEN_HANDLER(on_thumbnail_size, void());
    REELWARDEN_HANDLER(on_open_loupe, void(int));
    REELWARDEN_HANDLER(on_delete_selected, void());
    REELWARDEN_HANDLER(on_view_options_changed, void());
    REELWARDEN_HANDLER(on_filter_reset, void(bool));
    REELWARDEN_HANDLER(on_rating_filter_toggled, void(int));
    REELWARDEN_HANDLER(on_label_filter_toggled, void(int));

    // Reports and requests of the contact sheet. `columns` is already stored when report_columns runs,
    // and the visible rows when visible_rows_changed runs.
    Q_INVOKABLE void report_columns(int columns) const { on_columns(columns); }
    Q_INVOKABLE void visible_rows_changed(int first, int end) const { on_visible_rows_changed(first, end); }
    // `key` is a command word ("left", "enter", "delete", ...) or the key's text; true: the key was used.
    Q_INVOKABLE bool key_pressed(const QString& key, bool control, bool shift) const {
        return on_key_pressed(key, control, shift);
    }
    Q_INVOKABLE void clear_selection() const { on_clear_selection(); }
    Q_INVOKABLE void item_clicked(int index, bool range, bool toggle) const { on_item_clicked(index, range, toggle); }
    Q_INVOKABLE void cycle_color_label(int index) const { on_cycle_color_label(index); }
    Q_INVOKABLE void show_info(int index) const { on_show_info(index); }
    Q_INVOKABLE void rate_item(int index, int stars) const { on_rate_item(index, stars); }
    REELWARDEN_HANDLER(on_columns, void(int));
    REELWARDEN_HANDLER(on_visible_rows_changed, void(int, int));
    REELWARDEN_HANDLER(on_key_pressed, bool(const QString&, bool, bool));
    REELWARDEN_HANDLER(on_clear_selection, void());
    REELWARDEN_HANDLER(on_item_clicked, void(int, bool, bool));
    REELWARDEN_HANDLER(on_cycle_color_label, void(int));
    REELWARDEN_HANDLER(on_show_info, void(int));
    REELWARDEN_HANDLER(on_rate_item, void(int, int));

    // A View entry was chosen: `filter_mode` and the check marks are already stored.
    Q_INVOKABLE void filter_changed() const { on_filter_changed(); }
    REELWARDEN_HANDLER(on_filter_changed, void());

    // Asks the contact sheet to take the keyboard (the loupe was put away).
    void request_grid_focus() { Q_EMIT grid_focus_requested(); }

Q_SIGNALS:
    void grid_focus_requested();

private:
    browser::GridRowsModel rows_;
};

}  // namespace reelwarden::ui::browser
