#pragma once
// Not default-constructible: Qt 6.4 would then make the singleton itself instead of calling `create`,
// which hands QML the one record of its window.
#include <QAbstractItemModel>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>

#include "ui/handler_slot.h"
#include "ui/state_helpers.h"
#include "ui/window_globals.h"

namespace reelwarden::ui::uploads {

// The cloud-backup panel of the main window: the chip's notice, the bar's status card, tabs, rows and
// buttons. The uploads panel controller writes it; the bar writes only selected_tab.
class UploadsPanelState : public QObject {
    Q_OBJECT
    REELWARDEN_HANDLER_SLOTS(UploadsPanelState)
    QML_ELEMENT
    QML_SINGLETON
    REELWARDEN_PROPERTY(bool, bar_visible, false);
    REELWARDEN_PROPERTY(bool, notice_visible, false);
    REELWARDEN_PROPERTY(int, notice_state, 0);  // a Tone (ui/tone_enum.h)
    REELWARDEN_PROPERTY(QString, notice_title, {});
    REELWARDEN_PROPERTY(QString, notice_detail, {});
    REELWARDEN_PROPERTY(QString, destination_text, {});
    REELWARDEN_PROPERTY(int, status_kind, 4);  // a Tone: Idle while nothing is to upload
    REELWARDEN_PROPERTY(QString, status_title, {});
    REELWARDEN_PROPERTY(QString, status_value_text, {});
    REELWARDEN_PROPERTY(QString, status_detail, {});
    REELWARDEN_PROPERTY(QString, stats_text, {});
    REELWARDEN_PROPERTY(QString, stats_aside_text, {});
    REELWARDEN_PROPERTY(double, progress, 0.0);
    REELWARDEN_PROPERTY(bool, show_progress, false);
    // The three tab titles: "Remaining {}", "Failed {}", "Uploaded {}".
    REELWARDEN_PROPERTY(QStringList, counters,
                        {QStringLiteral("Remaining 0"), QStringLiteral("Failed 0"), QStringLiteral("Uploaded 0")});
    // 0 Remaining, 1 Failed, 2 Uploaded.
    REELWARDEN_PROPERTY(int, selected_tab, 0);
    REELWARDEN_PROPERTY(QString, empty_list_text, QStringLiteral("Nothing waiting to upload."));
    REELWARDEN_PROPERTY(bool, can_retry, false);
    REELWARDEN_PROPERTY(bool, can_cancel_all, false);
    REELWARDEN_PROPERTY(bool, can_pause, false);
    // Paused with Pause, or jobs of the last session wait for Resume and nothing else can go up.
    REELWARDEN_PROPERTY(bool, paused, false);
    Q_PROPERTY(QAbstractItemModel* rows READ rows NOTIFY rows_changed)
public:
    explicit UploadsPanelState(QObject* parent) : QObject(parent) {}
    static UploadsPanelState* create(QQmlEngine* qml, QJSEngine*) { return &window_global<UploadsPanelState>(*qml); }

    // The rows of the selected tab; the controller hands its model over once.
    QAbstractItemModel* rows() const { return rows_; }
    void set_rows_model(QAbstractItemModel* model) { store(this, rows_, model, &UploadsPanelState::rows_changed); }

    // What the bar, the chip and the rows ask for; the uploads panel controller installs the handlers.
    Q_INVOKABLE void refresh() const { on_refresh(); }
    Q_INVOKABLE void toggle_panel() const { on_toggle_panel(); }
    Q_INVOKABLE void cancel_uploads(qint64 id) const { on_cancel_uploads(id); }
    Q_INVOKABLE void dismiss_abort(qint64 id) const { on_dismiss_abort(id); }
    Q_INVOKABLE void cancel_all() const { on_cancel_all(); }
    Q_INVOKABLE void retry_failed() const { on_retry_failed(); }
    Q_INVOKABLE void resume() const { on_resume(); }
    Q_INVOKABLE void pause() const { on_pause(); }
    Q_INVOKABLE void open_cloud_settings() const { on_open_cloud_settings(); }
    REELWARDEN_HANDLER(on_refresh, void());
    REELWARDEN_HANDLER(on_toggle_panel, void());
    REELWARDEN_HANDLER(on_cancel_uploads, void(qint64));
    REELWARDEN_HANDLER(on_dismiss_abort, void(qint64));
    REELWARDEN_HANDLER(on_cancel_all, void());
    REELWARDEN_HANDLER(on_retry_failed, void());
    REELWARDEN_HANDLER(on_resume, void());
    REELWARDEN_HANDLER(on_pause, void());
    REELWARDEN_HANDLER(on_open_cloud_settings, void());

Q_SIGNALS:
    void rows_changed();

private:
    QAbstractItemModel* rows_ = nullptr;
};

}  // namespace reelwarden::ui::uploads
