#pragma once
// Everything the transfer window shows and every action it hands on: the controller writes the values
// and models, the window binds to them and calls the invokables.
#include <QList>
#include <QObject>
#include <QQmlEngine>

#include <functional>
#include <memory>
#include <vector>

#include "ui/handler_slot.h"
#include "ui/transfer/transfer_rows.h"
#include "ui/state_helpers.h"

namespace reelwarden::ui {

// The Files table: one row per planned file, each with its own model of statuses.
class FileRowsModel : public RowListModel<FileRowData> {
public:
    explicit FileRowsModel(const std::vector<transfer::FileRowText>& rows, QObject* parent = nullptr);
    // The statuses of row `row`; none beyond the table.
    StatusListModel* statuses(int row) const;
    // Changes one status in place when it differs; nothing beyond the table or the row's statuses.
    void set_status(int row, int index, const DestinationStatus& status);

private:
    std::vector<StatusListModel*> statuses_;  // children of this model
};

// Type, name, value before the controller first writes it. Status kinds: 0 busy, 1 success, 2 warning,
// 3 error, 4 paused.
#define REELWARDEN_TRANSFER_VALUES(X)                                                              \
    X(QString, route_text, {})                                                                     \
    X(QString, status_text, {})                                                                    \
    X(int, status_kind, 0)                                                                         \
    X(QString, source_name, {})                                                                    \
    X(QString, source_detail, {})                                                                  \
    X(int, source_kind, 0) /* 0 a drive, 1 a memory card, 2 a folder */                            \
    X(bool, source_lost, false)                                                                    \
    X(int, source_state, 0)                                                                        \
    X(QString, source_state_text, {})                                                              \
    X(QString, source_note, {})                                                                    \
    X(QList<int>, media_counts, {}) /* photos, video, audio still to come; shown with 3 entries */ \
    X(QString, activity_title, QStringLiteral("Now copying"))                                      \
    X(QString, activity_subtitle, QStringLiteral("One file at a time, to every live destination")) \
    X(int, phase, 0) /* 0 running, 1 ended */                                                      \
    X(QString, current_file_name, {})                                                              \
    X(int, current_file_kind, 0)                                                                   \
    X(QString, current_file_extension, {})                                                         \
    X(QString, current_file_detail, {})                                                            \
    X(QString, next_file_text, {})                                                                 \
    X(QString, progress_caption, {})                                                               \
    X(double, current_file_progress, 0.0)                                                          \
    X(QString, current_file_progress_text, {})                                                     \
    X(QString, write_note, {})                                                                     \
    X(int, outcome_kind, 0)                                                                        \
    X(QString, outcome_title, {})                                                                  \
    X(QString, outcome_note, {})                                                                   \
    X(int, alert_kind, 0)                                                                          \
    X(QString, alert_title, {})                                                                    \
    X(QString, alert_text, {})                                                                     \
    X(int, selected_tab, 0) /* 0 Files, 1 Log; the tabs write it too */                            \
    X(int, log_problem_count, 0)                                                                   \
    X(int, current_file_index, -1)                                                                 \
    X(QString, footer_title, {})                                                                   \
    X(QString, footer_text, {})                                                                    \
    X(double, overall_progress, 0.0)                                                               \
    X(int, progress_kind, 0)                                                                       \
    X(QString, footer_note, {})                                                                    \
    X(bool, finished, false)                                                                       \
    X(bool, cancelling, false)                                                                     \
    X(bool, can_retry, false)                                                                      \
    X(bool, retry_enabled, false)                                                                  \
    X(QString, eject_text, {})                                                                     \
    X(bool, can_open_sheets, false)

#define REELWARDEN_TRANSFER_VALUE(Type, name, initial)                                                        \
    Q_PROPERTY(Type name READ name WRITE set_##name NOTIFY name##_changed)                                    \
public:                                                                                                       \
    Type name() const { return name##_; }                                                                     \
    void set_##name(const Type& value) { store(this, name##_, value, &TransferWindowState::name##_changed); } \
    Q_SIGNAL void name##_changed();                                                                           \
                                                                                                              \
private:                                                                                                      \
    Type name##_ = initial;

class TransferWindowState : public QObject {
    Q_OBJECT
    REELWARDEN_HANDLER_SLOTS(TransferWindowState)
    QML_ELEMENT
    REELWARDEN_TRANSFER_VALUES(REELWARDEN_TRANSFER_VALUE)
    Q_PROPERTY(reelwarden::ui::RowListModelBase* destination_cards READ destination_cards_model CONSTANT)
    Q_PROPERTY(reelwarden::ui::RowListModelBase* cloud_cards READ cloud_cards_model CONSTANT)
    Q_PROPERTY(reelwarden::ui::RowListModelBase* file_rows READ file_rows_model NOTIFY file_rows_changed)
    Q_PROPERTY(reelwarden::ui::RowListModelBase* log_rows READ log_rows_model NOTIFY log_rows_changed)

public:
    explicit TransferWindowState(QObject* parent = nullptr);
    ~TransferWindowState() override;

    RowListModel<DestinationCardRow>& destination_cards() { return destination_cards_; }
    RowListModel<DestinationCardRow>& cloud_cards() { return cloud_cards_; }
    FileRowsModel& file_rows() { return *file_rows_; }
    RowListModel<LogRowData>& log_rows() { return *log_rows_; }
    // A fresh Files table and an empty log for a new run; the previous models go later, with the event loop.
    void replace_rows(const std::vector<transfer::FileRowText>& rows);

    // The window's actions; without a slot only a warning says so.
    Q_INVOKABLE void cancel() const { on_cancel(); }
    Q_INVOKABLE void close() const { on_close(); }
    Q_INVOKABLE void eject_source() const { on_eject_source(); }
    Q_INVOKABLE void open_contact_sheets() const { on_open_contact_sheets(); }
    Q_INVOKABLE void try_again() const { on_try_again(); }
    // The frame's close button: true keeps the window shown.
    Q_INVOKABLE bool close_requested() const { return on_close_requested(); }

    REELWARDEN_HANDLER(on_cancel, void());
    REELWARDEN_HANDLER(on_close, void());
    REELWARDEN_HANDLER(on_eject_source, void());
    REELWARDEN_HANDLER(on_open_contact_sheets, void());
    REELWARDEN_HANDLER(on_try_again, void());
    REELWARDEN_HANDLER(on_close_requested, bool());

Q_SIGNALS:
    void file_rows_changed();
    void log_rows_changed();

private:
    RowListModelBase* destination_cards_model() { return &destination_cards_; }
    RowListModelBase* cloud_cards_model() { return &cloud_cards_; }
    RowListModelBase* file_rows_model() { return file_rows_; }
    RowListModelBase* log_rows_model() { return log_rows_; }

    RowListModel<DestinationCardRow> destination_cards_;
    RowListModel<DestinationCardRow> cloud_cards_;
    FileRowsModel* file_rows_;            // child
    RowListModel<LogRowData>* log_rows_;  // child
};

}  // namespace reelwarden::ui
