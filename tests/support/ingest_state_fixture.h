#pragma once
// Stands in for the Ingest controller in tests and the scene: writes any value of the window's
// state by name and records every call the window makes, as "name(argument, …)".
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include "ui/ingest/ingest_window_state.h"

namespace reelwarden::testing {

class IngestStateFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList calls READ calls NOTIFY calls_changed)
    // The answer to every accepts_drop.
    Q_PROPERTY(bool accept_drops MEMBER accept_drops)
public:
    explicit IngestStateFixture(ui::ingest::IngestWindowState& state, QObject* parent = nullptr);

    // Keys are the state's property names; "volumes", "preview_rows", "destination_warnings",
    // "health_rows" and "time_shift_groups" take lists of rows written as maps. An unknown key
    // fails (a JavaScript error under QML).
    Q_INVOKABLE bool set(const QVariantMap& values);
    // Every value back to the window's default, every list empty, no call recorded.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void clear_calls();
    QStringList calls() const { return calls_; }

    bool accept_drops = true;

Q_SIGNALS:
    void calls_changed();

private:
    void record(const QString& call);

    ui::ingest::IngestWindowState& state_;
    QStringList calls_;
};

}  // namespace reelwarden::testing
