#pragma once
// The rows of the transfer window's lists, as QML delegates read them (one role per property).
#include <QObject>
#include <QString>

#include "transfer_window/transfer_progress.h"
#include "ui/row_list_model.h"
#include "ui/tone_enum.h"

namespace reelwarden::ui::transfer {

// A destination or cloud card, and the table's heading of its column.
struct DestinationCardRow {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QString role MEMBER role)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString summary MEMBER summary)
    Q_PROPERTY(double progress MEMBER progress)
    Q_PROPERTY(int state MEMBER state)
public:
    QString name;
    QString detail;
    QString role;
    QString status;
    QString summary;
    double progress = 0.0;  // 0 to 1
    int state = 0;          // a Tone (ui/tone_enum.h)
    bool operator==(const DestinationCardRow&) const = default;
};

// The state of one file on one destination.
struct DestinationStatus {
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(double progress MEMBER progress)
    Q_PROPERTY(int state MEMBER state)
public:
    QString text;
    double progress = 0.0;
    int state = 0;  // a CellState (ui/transfer/cell_state_enum.h)
    bool operator==(const DestinationStatus&) const = default;
};

using StatusListModel = RowListModel<DestinationStatus>;

// One file of the Files table; its statuses are a model of their own, so a cell changes alone.
struct FileRowData {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString size MEMBER size)
    Q_PROPERTY(reelwarden::ui::RowListModelBase* statuses MEMBER statuses)
    Q_PROPERTY(int kind MEMBER kind)
public:
    QString name;
    QString size;
    RowListModelBase* statuses = nullptr;  // a StatusListModel owned by the file rows' model
    int kind = 0;                          // a MediaType (ui/media_type_enum.h)
    bool operator==(const FileRowData&) const = default;
};

struct LogRowData {
    Q_GADGET
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString message MEMBER message)
    Q_PROPERTY(QString where MEMBER where)
    Q_PROPERTY(int state MEMBER state)
    Q_PROPERTY(QString severity MEMBER severity)
    Q_PROPERTY(QString time MEMBER time)
public:
    QString path;
    QString message;
    QString where;
    int state = 2;  // a Tone (ui/tone_enum.h)
    QString severity;
    QString time;
    bool operator==(const LogRowData&) const = default;
};

// The tone of a status kind, and back; a value of no name reads as busy.
tone_enum::Tone tone_of(transfer_window::StatusKind kind);
transfer_window::StatusKind status_kind_of(int tone);

DestinationCardRow card_row(const transfer_window::DestinationCard& card);
DestinationStatus status_row(const transfer_window::FileCell& cell);
transfer_window::FileCell file_cell(const DestinationStatus& status);
LogRowData log_row(const transfer_window::LogLine& line);

}  // namespace reelwarden::ui::transfer
