#pragma once
// The shared states of one window that controllers write and components read. Each starts with the
// values a window shows before its controller first writes it; the controllers add what they own.
// None is default-constructible: Qt 6.4 would then make each singleton itself instead of calling
// `create`, which hands QML the one record of its window.
#include <QAbstractItemModel>
#include <QImage>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>

#include <functional>

#include "ui/handler_slot.h"
#include "ui/browser/grid_rows_model.h"

namespace reelwarden::ui {

// Compare, then store and notify: unchanged values wake no bindings.
template <typename T, typename Signal, typename Owner>
void store(Owner* owner, T& field, const T& value, Signal signal) {
    if (field == value) return;
    field = value;
    Q_EMIT(owner->*signal)();
}

// Runs a controller's handler; without one nothing happens and a result is its type's default.
template <typename R, typename... Params, typename... Args>
R call(const std::function<R(Params...)>& handler, Args&&... args) {
    if (!handler) return R();
    return handler(std::forward<Args>(args)...);
}

// The cloud-backup panel of the main window: the chip's notice, the bar's status card, tabs, rows and
// buttons. The uploads panel controller writes it; the bar writes only selected_tab.
class UploadsPanelState : public QObject {
    Q_OBJECT
    REELWARDEN_HANDLER_SLOTS(UploadsPanelState)
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool bar_visible READ bar_visible WRITE set_bar_visible NOTIFY bar_visible_changed)
    Q_PROPERTY(bool notice_visible READ notice_visible WRITE set_notice_visible NOTIFY notice_visible_changed)
    Q_PROPERTY(int notice_state READ notice_state WRITE set_notice_state NOTIFY notice_state_changed)
    Q_PROPERTY(QString notice_title READ notice_title WRITE set_notice_title NOTIFY notice_title_changed)
    Q_PROPERTY(QString notice_detail READ notice_detail WRITE set_notice_detail NOTIFY notice_detail_changed)
    Q_PROPERTY(QString destination_text READ destination_text WRITE set_destination_text NOTIFY destination_text_changed)
    // A state kind for StateColors: 0 uploading, 1 uploaded, 2 paused or waiting, 3 failed, 4 nothing to upload.
    Q_PROPERTY(int status_kind READ status_kind WRITE set_status_kind NOTIFY status_kind_changed)
    Q_PROPERTY(QString status_title READ status_title WRITE set_status_title NOTIFY status_title_changed)
    Q_PROPERTY(QString status_value_text READ status_value_text WRITE set_status_value_text NOTIFY status_value_text_changed)
    Q_PROPERTY(QString status_detail READ status_detail WRITE set_status_detail NOTIFY status_detail_changed)
    Q_PROPERTY(QString stats_text READ stats_text WRITE set_stats_text NOTIFY stats_text_changed)
    Q_PROPERTY(QString stats_aside_text READ stats_aside_text WRITE set_stats_aside_text NOTIFY stats_aside_text_changed)
    Q_PROPERTY(double progress READ progress WRITE set_progress NOTIFY progress_changed)
    Q_PROPERTY(bool show_progress READ show_progress WRITE set_show_progress NOTIFY show_progress_changed)
    // The three tab titles: "Remaining {}", "Failed {}", "Uploaded {}".
    Q_PROPERTY(QStringList counters READ counters WRITE set_counters NOTIFY counters_changed)
    // 0 Remaining, 1 Failed, 2 Uploaded.
    Q_PROPERTY(int selected_tab READ selected_tab WRITE set_selected_tab NOTIFY selected_tab_changed)
    Q_PROPERTY(QString empty_list_text READ empty_list_text WRITE set_empty_list_text NOTIFY empty_list_text_changed)
    Q_PROPERTY(bool can_retry READ can_retry WRITE set_can_retry NOTIFY can_retry_changed)
    Q_PROPERTY(bool can_cancel_all READ can_cancel_all WRITE set_can_cancel_all NOTIFY can_cancel_all_changed)
    Q_PROPERTY(bool can_pause READ can_pause WRITE set_can_pause NOTIFY can_pause_changed)
    // Paused with Pause, or jobs of the last session wait for Resume.
    Q_PROPERTY(bool paused READ paused WRITE set_paused NOTIFY paused_changed)
    Q_PROPERTY(QAbstractItemModel* rows READ rows NOTIFY rows_changed)
public:
    explicit UploadsPanelState(QObject* parent) : QObject(parent) {}
    static UploadsPanelState* create(QQmlEngine* qml, QJSEngine* js);

    bool bar_visible() const { return bar_visible_; }
    void set_bar_visible(bool value) { store(this, bar_visible_, value, &UploadsPanelState::bar_visible_changed); }
    bool notice_visible() const { return notice_visible_; }
    void set_notice_visible(bool value) { store(this, notice_visible_, value, &UploadsPanelState::notice_visible_changed); }
    int notice_state() const { return notice_state_; }
    void set_notice_state(int value) { store(this, notice_state_, value, &UploadsPanelState::notice_state_changed); }
    QString notice_title() const { return notice_title_; }
    void set_notice_title(const QString& value) { store(this, notice_title_, value, &UploadsPanelState::notice_title_changed); }
    QString notice_detail() const { return notice_detail_; }
    void set_notice_detail(const QString& value) { store(this, notice_detail_, value, &UploadsPanelState::notice_detail_changed); }
    QString destination_text() const { return destination_text_; }
    void set_destination_text(const QString& value) { store(this, destination_text_, value, &UploadsPanelState::destination_text_changed); }
    int status_kind() const { return status_kind_; }
    void set_status_kind(int value) { store(this, status_kind_, value, &UploadsPanelState::status_kind_changed); }
    QString status_title() const { return status_title_; }
    void set_status_title(const QString& value) { store(this, status_title_, value, &UploadsPanelState::status_title_changed); }
    QString status_value_text() const { return status_value_text_; }
    void set_status_value_text(const QString& value) { store(this, status_value_text_, value, &UploadsPanelState::status_value_text_changed); }
    QString status_detail() const { return status_detail_; }
    void set_status_detail(const QString& value) { store(this, status_detail_, value, &UploadsPanelState::status_detail_changed); }
    QString stats_text() const { return stats_text_; }
    void set_stats_text(const QString& value) { store(this, stats_text_, value, &UploadsPanelState::stats_text_changed); }
    QString stats_aside_text() const { return stats_aside_text_; }
    void set_stats_aside_text(const QString& value) { store(this, stats_aside_text_, value, &UploadsPanelState::stats_aside_text_changed); }
    double progress() const { return progress_; }
    void set_progress(double value) { store(this, progress_, value, &UploadsPanelState::progress_changed); }
    bool show_progress() const { return show_progress_; }
    void set_show_progress(bool value) { store(this, show_progress_, value, &UploadsPanelState::show_progress_changed); }
    QStringList counters() const { return counters_; }
    void set_counters(const QStringList& value) { store(this, counters_, value, &UploadsPanelState::counters_changed); }
    int selected_tab() const { return selected_tab_; }
    void set_selected_tab(int value) { store(this, selected_tab_, value, &UploadsPanelState::selected_tab_changed); }
    QString empty_list_text() const { return empty_list_text_; }
    void set_empty_list_text(const QString& value) { store(this, empty_list_text_, value, &UploadsPanelState::empty_list_text_changed); }
    bool can_retry() const { return can_retry_; }
    void set_can_retry(bool value) { store(this, can_retry_, value, &UploadsPanelState::can_retry_changed); }
    bool can_cancel_all() const { return can_cancel_all_; }
    void set_can_cancel_all(bool value) { store(this, can_cancel_all_, value, &UploadsPanelState::can_cancel_all_changed); }
    bool can_pause() const { return can_pause_; }
    void set_can_pause(bool value) { store(this, can_pause_, value, &UploadsPanelState::can_pause_changed); }
    bool paused() const { return paused_; }
    void set_paused(bool value) { store(this, paused_, value, &UploadsPanelState::paused_changed); }

    // The rows of the selected tab; the controller hands its model over once.
    QAbstractItemModel* rows() const { return rows_; }
    void set_rows_model(QAbstractItemModel* model) { store(this, rows_, model, &UploadsPanelState::rows_changed); }

    // What the bar, the chip and the rows ask for; the uploads panel controller installs the handlers.
    Q_INVOKABLE void refresh() const { on_refresh(); }
    Q_INVOKABLE void toggle_panel() const { on_toggle_panel(); }
    Q_INVOKABLE void cancel_uploads(qint64 id) const { on_cancel_uploads(id); }
    Q_INVOKABLE void cancel_all() const { on_cancel_all(); }
    Q_INVOKABLE void retry_failed() const { on_retry_failed(); }
    Q_INVOKABLE void resume() const { on_resume(); }
    Q_INVOKABLE void pause() const { on_pause(); }
    Q_INVOKABLE void open_cloud_settings() const { on_open_cloud_settings(); }
    REELWARDEN_HANDLER(on_refresh, void());
    REELWARDEN_HANDLER(on_toggle_panel, void());
    REELWARDEN_HANDLER(on_cancel_uploads, void(qint64));
    REELWARDEN_HANDLER(on_cancel_all, void());
    REELWARDEN_HANDLER(on_retry_failed, void());
    REELWARDEN_HANDLER(on_resume, void());
    REELWARDEN_HANDLER(on_pause, void());
    REELWARDEN_HANDLER(on_open_cloud_settings, void());

Q_SIGNALS:
    void bar_visible_changed();
    void notice_visible_changed();
    void notice_state_changed();
    void notice_title_changed();
    void notice_detail_changed();
    void destination_text_changed();
    void status_kind_changed();
    void status_title_changed();
    void status_value_text_changed();
    void status_detail_changed();
    void stats_text_changed();
    void stats_aside_text_changed();
    void progress_changed();
    void show_progress_changed();
    void counters_changed();
    void selected_tab_changed();
    void empty_list_text_changed();
    void can_retry_changed();
    void can_cancel_all_changed();
    void can_pause_changed();
    void paused_changed();
    void rows_changed();

private:
    bool bar_visible_ = false;
    bool notice_visible_ = false;
    int notice_state_ = 0;
    QString notice_title_;
    QString notice_detail_;
    QString destination_text_;
    int status_kind_ = 4;
    QString status_title_;
    QString status_value_text_;
    QString status_detail_;
    QString stats_text_;
    QString stats_aside_text_;
    double progress_ = 0.0;
    bool show_progress_ = false;
    QStringList counters_{QStringLiteral("Remaining 0"), QStringLiteral("Failed 0"), QStringLiteral("Uploaded 0")};
    int selected_tab_ = 0;
    QString empty_list_text_ = QStringLiteral("Nothing waiting to upload.");
    bool can_retry_ = false;
    bool can_cancel_all_ = false;
    bool can_pause_ = false;
    bool paused_ = false;
    QAbstractItemModel* rows_ = nullptr;
};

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
    Q_PROPERTY(QList<bool> label_filter_states READ label_filter_states WRITE set_label_filter_states
                   NOTIFY label_filter_states_changed)
    Q_PROPERTY(QString label_filter_caption READ label_filter_caption WRITE set_label_filter_caption
                   NOTIFY label_filter_caption_changed)
    Q_PROPERTY(QList<bool> rating_filter_states READ rating_filter_states WRITE set_rating_filter_states
                   NOTIFY rating_filter_states_changed)
    Q_PROPERTY(QString rating_filter_caption READ rating_filter_caption WRITE set_rating_filter_caption
                   NOTIFY rating_filter_caption_changed)
    Q_PROPERTY(QList<int> kind_counts READ kind_counts WRITE set_kind_counts NOTIFY kind_counts_changed)
    Q_PROPERTY(QStringList sort_options READ sort_options WRITE set_sort_options NOTIFY sort_options_changed)
    Q_PROPERTY(bool rating_filter_active READ rating_filter_active WRITE set_rating_filter_active
                   NOTIFY rating_filter_active_changed)
    Q_PROPERTY(bool label_filter_active READ label_filter_active WRITE set_label_filter_active
                   NOTIFY label_filter_active_changed)
    // The contact sheet: its rows as the controller cut them, and the rows the view shows.
    Q_PROPERTY(reelwarden::ui::browser::GridRowsModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool loading READ loading WRITE set_loading NOTIFY loading_changed)
    Q_PROPERTY(int first_visible_row READ first_visible_row WRITE set_first_visible_row
                   NOTIFY first_visible_row_changed)
    // Exclusive, and not limited to the number of rows.
    Q_PROPERTY(int end_visible_row READ end_visible_row WRITE set_end_visible_row NOTIFY end_visible_row_changed)
    // Any change asks the view to bring scroll_row into sight; write scroll_row first.
    Q_PROPERTY(int scroll_request READ scroll_request WRITE set_scroll_request NOTIFY scroll_request_changed)
    Q_PROPERTY(int scroll_row READ scroll_row WRITE set_scroll_row NOTIFY scroll_row_changed)
    // The main window's menus: whether the current item is a photo (raw or JPEG), and the View
    // entries' choice (0 all, 1 selected, 2 unselected) with their three check marks.
    Q_PROPERTY(bool current_is_photo READ current_is_photo WRITE set_current_is_photo NOTIFY current_is_photo_changed)
    Q_PROPERTY(int filter_mode READ filter_mode WRITE set_filter_mode NOTIFY filter_mode_changed)
    Q_PROPERTY(bool filter_all_checked READ filter_all_checked WRITE set_filter_all_checked
                   NOTIFY filter_all_checked_changed)
    Q_PROPERTY(bool filter_selected_checked READ filter_selected_checked WRITE set_filter_selected_checked
                   NOTIFY filter_selected_checked_changed)
    Q_PROPERTY(bool filter_unselected_checked READ filter_unselected_checked WRITE set_filter_unselected_checked
                   NOTIFY filter_unselected_checked_changed)
public:
    explicit BrowserState(QObject* parent) : QObject(parent), rows_(this) {}
    static BrowserState* create(QQmlEngine* qml, QJSEngine* js);

    double thumbnail_size() const { return thumbnail_size_; }
    void set_thumbnail_size(double value) { store(this, thumbnail_size_, value, &BrowserState::thumbnail_size_changed); }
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
    void set_delete_label(const QString& value) { store(this, delete_label_, value, &BrowserState::delete_label_changed); }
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
    void set_kind_counts(const QList<int>& value) { store(this, kind_counts_, value, &BrowserState::kind_counts_changed); }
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
    void set_end_visible_row(int value) { store(this, end_visible_row_, value, &BrowserState::end_visible_row_changed); }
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
    Q_INVOKABLE void report_thumbnail_size() const {
        on_thumbnail_size();
    }
    Q_INVOKABLE void open_loupe(int index) const {  // -1 from the toolbar: the current item
        on_open_loupe(index);
    }
    Q_INVOKABLE void delete_selected() const {
        on_delete_selected();
    }
    Q_INVOKABLE void view_options_changed() const { on_view_options_changed(); }  // sort or kind filter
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

// Inline playback in contact-sheet cells, written by the inline player; the cells only read it.
class CellPlaybackState : public QObject {
    Q_OBJECT
    REELWARDEN_HANDLER_SLOTS(CellPlaybackState)
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int playing_index READ playing_index WRITE set_playing_index NOTIFY playing_index_changed)
    // False while paused, ended or opened paused.
    Q_PROPERTY(bool playing READ playing WRITE set_playing NOTIFY playing_changed)
    Q_PROPERTY(double position READ position WRITE set_position NOTIFY position_changed)  // 0 to 1 of the clip
    Q_PROPERTY(QString position_text READ position_text WRITE set_position_text NOTIFY position_text_changed)
    Q_PROPERTY(QImage frame READ frame WRITE set_frame NOTIFY frame_changed)  // the latest decoded frame
    Q_PROPERTY(bool has_frame READ has_frame WRITE set_has_frame NOTIFY has_frame_changed)
public:
    explicit CellPlaybackState(QObject* parent) : QObject(parent) {}
    static CellPlaybackState* create(QQmlEngine* qml, QJSEngine* js);

    int playing_index() const { return playing_index_; }  // -1 while no cell plays
    void set_playing_index(int value) { store(this, playing_index_, value, &CellPlaybackState::playing_index_changed); }
    bool playing() const { return playing_; }
    void set_playing(bool value) { store(this, playing_, value, &CellPlaybackState::playing_changed); }
    double position() const { return position_; }
    void set_position(double value) { store(this, position_, value, &CellPlaybackState::position_changed); }
    QString position_text() const { return position_text_; }
    void set_position_text(const QString& value) {
        store(this, position_text_, value, &CellPlaybackState::position_text_changed);
    }
    QImage frame() const { return frame_; }
    // Every frame is news: its pixels are not compared.
    void set_frame(const QImage& value) {
        frame_ = value;
        Q_EMIT frame_changed();
    }
    bool has_frame() const { return has_frame_; }
    void set_has_frame(bool value) { store(this, has_frame_, value, &CellPlaybackState::has_frame_changed); }

    // Requests of the cells, each with the item's index; the inline player answers through the properties.
    Q_INVOKABLE void toggle_play(int index) const { on_toggle_play(index); }
    Q_INVOKABLE void seek(int index, double fraction) const { on_seek(index, fraction); }
    Q_INVOKABLE void stop(int index) const { on_stop(index); }
    REELWARDEN_HANDLER(on_toggle_play, void(int));
    REELWARDEN_HANDLER(on_seek, void(int, double));
    REELWARDEN_HANDLER(on_stop, void(int));

Q_SIGNALS:
    void playing_index_changed();
    void playing_changed();
    void position_changed();
    void position_text_changed();
    void frame_changed();
    void has_frame_changed();

private:
    int playing_index_ = -1;
    bool playing_ = false;
    double position_ = 0;
    QString position_text_;
    QImage frame_;
    bool has_frame_ = false;
};

}  // namespace reelwarden::ui
