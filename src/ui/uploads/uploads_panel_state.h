#pragma once
// Not default-constructible: Qt 6.4 would then make the singleton itself instead of calling `create`,
// which hands QML the one record of its window.
#include <QAbstractItemModel>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>

#include "ui/handler_slot.h"
#include "ui/state_helpers.h"

namespace reelwarden::ui {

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
    Q_PROPERTY(
        QString destination_text READ destination_text WRITE set_destination_text NOTIFY destination_text_changed)
    // A state kind for StateColors: 0 uploading, 1 uploaded, 2 paused or waiting, 3 failed, 4 nothing to upload.
    Q_PROPERTY(int status_kind READ status_kind WRITE set_status_kind NOTIFY status_kind_changed)
    Q_PROPERTY(QString status_title READ status_title WRITE set_status_title NOTIFY status_title_changed)
    Q_PROPERTY(
        QString status_value_text READ status_value_text WRITE set_status_value_text NOTIFY status_value_text_changed)
    Q_PROPERTY(QString status_detail READ status_detail WRITE set_status_detail NOTIFY status_detail_changed)
    Q_PROPERTY(QString stats_text READ stats_text WRITE set_stats_text NOTIFY stats_text_changed)
    Q_PROPERTY(
        QString stats_aside_text READ stats_aside_text WRITE set_stats_aside_text NOTIFY stats_aside_text_changed)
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
    void set_notice_visible(bool value) {
        store(this, notice_visible_, value, &UploadsPanelState::notice_visible_changed);
    }
    int notice_state() const { return notice_state_; }
    void set_notice_state(int value) { store(this, notice_state_, value, &UploadsPanelState::notice_state_changed); }
    QString notice_title() const { return notice_title_; }
    void set_notice_title(const QString& value) {
        store(this, notice_title_, value, &UploadsPanelState::notice_title_changed);
    }
    QString notice_detail() const { return notice_detail_; }
    void set_notice_detail(const QString& value) {
        store(this, notice_detail_, value, &UploadsPanelState::notice_detail_changed);
    }
    QString destination_text() const { return destination_text_; }
    void set_destination_text(const QString& value) {
        store(this, destination_text_, value, &UploadsPanelState::destination_text_changed);
    }
    int status_kind() const { return status_kind_; }
    void set_status_kind(int value) { store(this, status_kind_, value, &UploadsPanelState::status_kind_changed); }
    QString status_title() const { return status_title_; }
    void set_status_title(const QString& value) {
        store(this, status_title_, value, &UploadsPanelState::status_title_changed);
    }
    QString status_value_text() const { return status_value_text_; }
    void set_status_value_text(const QString& value) {
        store(this, status_value_text_, value, &UploadsPanelState::status_value_text_changed);
    }
    QString status_detail() const { return status_detail_; }
    void set_status_detail(const QString& value) {
        store(this, status_detail_, value, &UploadsPanelState::status_detail_changed);
    }
    QString stats_text() const { return stats_text_; }
    void set_stats_text(const QString& value) {
        store(this, stats_text_, value, &UploadsPanelState::stats_text_changed);
    }
    QString stats_aside_text() const { return stats_aside_text_; }
    void set_stats_aside_text(const QString& value) {
        store(this, stats_aside_text_, value, &UploadsPanelState::stats_aside_text_changed);
    }
    double progress() const { return progress_; }
    void set_progress(double value) { store(this, progress_, value, &UploadsPanelState::progress_changed); }
    bool show_progress() const { return show_progress_; }
    void set_show_progress(bool value) {
        store(this, show_progress_, value, &UploadsPanelState::show_progress_changed);
    }
    QStringList counters() const { return counters_; }
    void set_counters(const QStringList& value) { store(this, counters_, value, &UploadsPanelState::counters_changed); }
    int selected_tab() const { return selected_tab_; }
    void set_selected_tab(int value) { store(this, selected_tab_, value, &UploadsPanelState::selected_tab_changed); }
    QString empty_list_text() const { return empty_list_text_; }
    void set_empty_list_text(const QString& value) {
        store(this, empty_list_text_, value, &UploadsPanelState::empty_list_text_changed);
    }
    bool can_retry() const { return can_retry_; }
    void set_can_retry(bool value) { store(this, can_retry_, value, &UploadsPanelState::can_retry_changed); }
    bool can_cancel_all() const { return can_cancel_all_; }
    void set_can_cancel_all(bool value) {
        store(this, can_cancel_all_, value, &UploadsPanelState::can_cancel_all_changed);
    }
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

}  // namespace reelwarden::ui
