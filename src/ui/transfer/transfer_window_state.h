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

namespace reelwarden::ui::transfer {

// The Files table: one row per planned file, each with its own model of statuses.
class FileRowsModel : public RowListModel<FileRowData> {
public:
    explicit FileRowsModel(const std::vector<transfer_window::FileRowText>& rows, QObject* parent = nullptr);
    // The statuses of row `row`; none beyond the table.
    StatusListModel* statuses(int row) const;
    // Changes one status in place when it differs; nothing beyond the table or the row's statuses.
    void set_status(int row, int index, const DestinationStatus& status);

private:
    std::vector<StatusListModel*> statuses_;  // children of this model
};

class TransferWindowState : public QObject {
    Q_OBJECT
    REELWARDEN_HANDLER_SLOTS(TransferWindowState)
    QML_ELEMENT
    // The value before the controller first writes it follows each name. status_kind, source_state,
    // outcome_kind, alert_kind and progress_kind are Tones (ui/tone_enum.h), source_kind a SourceKind
    // (ui/source_kind_enum.h) and current_file_kind a MediaType (ui/media_type_enum.h).
    REELWARDEN_PROPERTY(QString, route_text, {});
    REELWARDEN_PROPERTY(QString, status_text, {});
    REELWARDEN_PROPERTY(int, status_kind, 0);
    REELWARDEN_PROPERTY(QString, source_name, {});
    REELWARDEN_PROPERTY(QString, source_detail, {});
    REELWARDEN_PROPERTY(int, source_kind, 0);
    REELWARDEN_PROPERTY(bool, source_lost, false);
    REELWARDEN_PROPERTY(int, source_state, 0);
    REELWARDEN_PROPERTY(QString, source_state_text, {});
    REELWARDEN_PROPERTY(QString, source_note, {});
    REELWARDEN_PROPERTY(QList<int>, media_counts, {});  // photos, video, audio still to come; shown with 3 entries
    REELWARDEN_PROPERTY(QString, activity_title, QStringLiteral("Now copying"));
    REELWARDEN_PROPERTY(QString, activity_subtitle, QStringLiteral("One file at a time, to every live destination"));
    REELWARDEN_PROPERTY(int, phase, 0);  // a TransferPhase (ui/transfer/transfer_phase_enum.h)
    REELWARDEN_PROPERTY(QString, current_file_name, {});
    REELWARDEN_PROPERTY(int, current_file_kind, 0);
    REELWARDEN_PROPERTY(QString, current_file_extension, {});
    REELWARDEN_PROPERTY(QString, current_file_detail, {});
    REELWARDEN_PROPERTY(QString, next_file_text, {});
    REELWARDEN_PROPERTY(QString, progress_caption, {});
    REELWARDEN_PROPERTY(double, current_file_progress, 0.0);
    REELWARDEN_PROPERTY(QString, current_file_progress_text, {});
    REELWARDEN_PROPERTY(QString, write_note, {});
    REELWARDEN_PROPERTY(int, outcome_kind, 0);
    REELWARDEN_PROPERTY(QString, outcome_title, {});
    REELWARDEN_PROPERTY(QString, outcome_note, {});
    REELWARDEN_PROPERTY(int, alert_kind, 0);
    REELWARDEN_PROPERTY(QString, alert_title, {});
    REELWARDEN_PROPERTY(QString, alert_text, {});
    REELWARDEN_PROPERTY(int, selected_tab, 0);  // a TransferTab through transfer_tab_indices; the tabs write it too
    REELWARDEN_PROPERTY(int, log_problem_count, 0);
    REELWARDEN_PROPERTY(int, current_file_index, -1);
    REELWARDEN_PROPERTY(QString, footer_title, {});
    REELWARDEN_PROPERTY(QString, footer_text, {});
    REELWARDEN_PROPERTY(double, overall_progress, 0.0);
    REELWARDEN_PROPERTY(int, progress_kind, 0);
    REELWARDEN_PROPERTY(QString, footer_note, {});
    REELWARDEN_PROPERTY(bool, finished, false);
    REELWARDEN_PROPERTY(bool, cancelling, false);
    REELWARDEN_PROPERTY(bool, can_retry, false);
    REELWARDEN_PROPERTY(bool, retry_enabled, false);
    REELWARDEN_PROPERTY(QString, eject_text, {});
    REELWARDEN_PROPERTY(bool, can_open_sheets, false);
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
    void replace_rows(const std::vector<transfer_window::FileRowText>& rows);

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

}  // namespace reelwarden::ui::transfer
