#pragma once
// Not default-constructible: Qt 6.4 would then make the singleton itself instead of calling `create`,
// which hands QML the one record of its window.
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>

#include "ui/browser/grid_rows_model.h"
#include "ui/handler_slot.h"
#include "ui/state_helpers.h"

namespace reelwarden::ui {

// The browser of the main window.
class BrowserState : public QObject {
    Q_OBJECT
    REELWARDEN_HANDLER_SLOTS(BrowserState)
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double thumbnail_size READ thumbnail_size WRITE set_thumbnail_size NOTIFY thumbnail_size_changed)
    Q_PROPERTY(int columns READ columns WRITE set_columns NOTIFY columns_changed)
    Q_PROPERTY(int sort_index READ sort_index WRITE set_sort_index NOTIFY sort_index_changed)
    Q_PROPERTY(bool sort_reverse READ sort_reverse WRITE set_sort_reverse NOTIFY sort_reverse_changed)
    // 0 all, 1 photos, 2 video, 3 audio.
    Q_PROPERTY(int media_filter READ media_filter WRITE set_media_filter NOTIFY media_filter_changed)
    Q_PROPERTY(int selected_count READ selected_count WRITE set_selected_count NOTIFY selected_count_changed)
    Q_PROPERTY(QString delete_label READ delete_label WRITE set_delete_label NOTIFY delete_label_changed)
    Q_PROPERTY(QString empty_text READ empty_text WRITE set_empty_text NOTIFY empty_text_changed)
    Q_PROPERTY(QList<bool> label_filter_states READ label_filter_states WRITE set_label_filter_states NOTIFY
                   label_filter_states_changed)
    Q_PROPERTY(QString label_filter_caption READ label_filter_caption WRITE set_label_filter_caption NOTIFY
                   label_filter_caption_changed)
    Q_PROPERTY(QList<bool> rating_filter_states READ rating_filter_states WRITE set_rating_filter_states NOTIFY
                   rating_filter_states_changed)
    Q_PROPERTY(QString rating_filter_caption READ rating_filter_caption WRITE set_rating_filter_caption NOTIFY
                   rating_filter_caption_changed)
    Q_PROPERTY(QList<int> kind_counts READ kind_counts WRITE set_kind_counts NOTIFY kind_counts_changed)
    Q_PROPERTY(QStringList sort_options READ sort_options WRITE set_sort_options NOTIFY sort_options_changed)
    Q_PROPERTY(bool rating_filter_active READ rating_filter_active WRITE set_rating_filter_active NOTIFY
                   rating_filter_active_changed)
    Q_PROPERTY(bool label_filter_active READ label_filter_active WRITE set_label_filter_active NOTIFY
                   label_filter_active_changed)
    // The contact sheet: its rows as the controller cut them, and the rows the view shows.
    Q_PROPERTY(reelwarden::ui::browser::GridRowsModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool loading READ loading WRITE set_loading NOTIFY loading_changed)
    Q_PROPERTY(
        int first_visible_row READ first_visible_row WRITE set_first_visible_row NOTIFY first_visible_row_changed)
    // Exclusive, and not limited to the number of rows.
    Q_PROPERTY(int end_visible_row READ end_visible_row WRITE set_end_visible_row NOTIFY end_visible_row_changed)
    // Any change asks the view to bring scroll_row into sight; write scroll_row first.
    Q_PROPERTY(int scroll_request READ scroll_request WRITE set_scroll_request NOTIFY scroll_request_changed)
    Q_PROPERTY(int scroll_row READ scroll_row WRITE set_scroll_row NOTIFY scroll_row_changed)
    // The main window's menus: whether the current item is a photo (raw or JPEG), and the View
    // entries' choice (0 all, 1 selected, 2 unselected) with their three check marks.
    Q_PROPERTY(bool current_is_photo READ current_is_photo WRITE set_current_is_photo NOTIFY current_is_photo_changed)
    Q_PROPERTY(int filter_mode READ filter_mode WRITE set_filter_mode NOTIFY filter_mode_changed)
    Q_PROPERTY(
        bool filter_all_checked READ filter_all_checked WRITE set_filter_all_checked NOTIFY filter_all_checked_changed)
    Q_PROPERTY(bool filter_selected_checked READ filter_selected_checked WRITE set_filter_selected_checked NOTIFY
                   filter_selected_checked_changed)
    Q_PROPERTY(bool filter_unselected_checked READ filter_unselected_checked WRITE set_filter_unselected_checked NOTIFY
                   filter_unselected_checked_changed)
public:
    explicit BrowserState(QObject* parent) : QObject(parent), rows_(this) {}
    static BrowserState* create(QQmlEngine* qml, QJSEngine* js);

    double thumbnail_size() const { return thumbnail_size_; }
    void set_thumbnail_size(double value) {
        store(this, thumbnail_size_, value, &BrowserState::thumbnail_size_changed);
    }
    int columns() const { return columns_; }
    void set_columns(int value) { store(this, columns_, value, &BrowserState::columns_changed); }
    int sort_index() const { return sort_index_; }
    void set_sort_index(int value) { store(this, sort_index_, value, &BrowserState::sort_index_changed); }
    bool sort_reverse() const { return sort_reverse_; }
    void set_sort_reverse(bool value) { store(this, sort_reverse_, value, &BrowserState::sort_reverse_changed); }
    int media_filter() const { return media_filter_; }
    void set_media_filter(int value) { store(this, media_filter_, value, &BrowserState::media_filter_changed); }
    int selected_count() const { return selected_count_; }
    void set_selected_count(int value) { store(this, selected_count_, value, &BrowserState::selected_count_changed); }
    QString delete_label() const { return delete_label_; }
    void set_delete_label(const QString& value) {
        store(this, delete_label_, value, &BrowserState::delete_label_changed);
    }
    QString empty_text() const { return empty_text_; }
    void set_empty_text(const QString& value) { store(this, empty_text_, value, &BrowserState::empty_text_changed); }
    QList<bool> label_filter_states() const { return label_filter_states_; }
    void set_label_filter_states(const QList<bool>& value) {
        store(this, label_filter_states_, value, &BrowserState::label_filter_states_changed);
    }
    QString label_filter_caption() const { return label_filter_caption_; }
    void set_label_filter_caption(const QString& value) {
        store(this, label_filter_caption_, value, &BrowserState::label_filter_caption_changed);
    }
    QList<bool> rating_filter_states() const { return rating_filter_states_; }
    void set_rating_filter_states(const QList<bool>& value) {
        store(this, rating_filter_states_, value, &BrowserState::rating_filter_states_changed);
    }
    QString rating_filter_caption() const { return rating_filter_caption_; }
    void set_rating_filter_caption(const QString& value) {
        store(this, rating_filter_caption_, value, &BrowserState::rating_filter_caption_changed);
    }
    QList<int> kind_counts() const { return kind_counts_; }
    void set_kind_counts(const QList<int>& value) {
        store(this, kind_counts_, value, &BrowserState::kind_counts_changed);
    }
    QStringList sort_options() const { return sort_options_; }
    void set_sort_options(const QStringList& value) {
        store(this, sort_options_, value, &BrowserState::sort_options_changed);
    }
    bool rating_filter_active() const { return rating_filter_active_; }
    void set_rating_filter_active(bool value) {
        store(this, rating_filter_active_, value, &BrowserState::rating_filter_active_changed);
    }
    bool label_filter_active() const { return label_filter_active_; }
    void set_label_filter_active(bool value) {
        store(this, label_filter_active_, value, &BrowserState::label_filter_active_changed);
    }
    browser::GridRowsModel* rows() { return &rows_; }
    bool loading() const { return loading_; }
    void set_loading(bool value) { store(this, loading_, value, &BrowserState::loading_changed); }
    int first_visible_row() const { return first_visible_row_; }
    void set_first_visible_row(int value) {
        store(this, first_visible_row_, value, &BrowserState::first_visible_row_changed);
    }
    int end_visible_row() const { return end_visible_row_; }
    void set_end_visible_row(int value) {
        store(this, end_visible_row_, value, &BrowserState::end_visible_row_changed);
    }
    int scroll_request() const { return scroll_request_; }
    void set_scroll_request(int value) { store(this, scroll_request_, value, &BrowserState::scroll_request_changed); }
    int scroll_row() const { return scroll_row_; }
    void set_scroll_row(int value) { store(this, scroll_row_, value, &BrowserState::scroll_row_changed); }
    bool current_is_photo() const { return current_is_photo_; }
    void set_current_is_photo(bool value) {
        store(this, current_is_photo_, value, &BrowserState::current_is_photo_changed);
    }
    int filter_mode() const { return filter_mode_; }
    void set_filter_mode(int value) { store(this, filter_mode_, value, &BrowserState::filter_mode_changed); }
    bool filter_all_checked() const { return filter_all_checked_; }
    void set_filter_all_checked(bool value) {
        store(this, filter_all_checked_, value, &BrowserState::filter_all_checked_changed);
    }
    bool filter_selected_checked() const { return filter_selected_checked_; }
    void set_filter_selected_checked(bool value) {
        store(this, filter_selected_checked_, value, &BrowserState::filter_selected_checked_changed);
    }
    bool filter_unselected_checked() const { return filter_unselected_checked_; }
    void set_filter_unselected_checked(bool value) {
        store(this, filter_unselected_checked_, value, &BrowserState::filter_unselected_checked_changed);
    }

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
    void thumbnail_size_changed();
    void columns_changed();
    void sort_index_changed();
    void sort_reverse_changed();
    void media_filter_changed();
    void selected_count_changed();
    void delete_label_changed();
    void empty_text_changed();
    void label_filter_states_changed();
    void label_filter_caption_changed();
    void rating_filter_states_changed();
    void rating_filter_caption_changed();
    void kind_counts_changed();
    void sort_options_changed();
    void rating_filter_active_changed();
    void label_filter_active_changed();
    void loading_changed();
    void first_visible_row_changed();
    void end_visible_row_changed();
    void scroll_request_changed();
    void scroll_row_changed();
    void current_is_photo_changed();
    void filter_mode_changed();
    void filter_all_checked_changed();
    void filter_selected_checked_changed();
    void filter_unselected_checked_changed();

private:
    double thumbnail_size_ = 160;
    int columns_ = 1;
    int sort_index_ = 0;
    bool sort_reverse_ = false;
    int media_filter_ = 0;
    int selected_count_ = 0;
    QString delete_label_ = QStringLiteral("Delete…");
    QString empty_text_ = QStringLiteral("No photos in this folder.");
    QList<bool> label_filter_states_ = QList<bool>(6, true);
    QString label_filter_caption_ = QStringLiteral("Label");
    QList<bool> rating_filter_states_ = QList<bool>(6, true);
    QString rating_filter_caption_ = QStringLiteral("Rating");
    QList<int> kind_counts_ = QList<int>(4, 0);
    QStringList sort_options_;
    bool rating_filter_active_ = false;
    bool label_filter_active_ = false;
    browser::GridRowsModel rows_;
    bool loading_ = false;
    int first_visible_row_ = 0;
    int end_visible_row_ = 0;
    int scroll_request_ = 0;
    int scroll_row_ = 0;
    bool current_is_photo_ = false;
    int filter_mode_ = 0;
    bool filter_all_checked_ = true;
    bool filter_selected_checked_ = false;
    bool filter_unselected_checked_ = false;
};

}  // namespace reelwarden::ui
