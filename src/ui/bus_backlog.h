#pragma once
// How many of this program's accessibility events a screen reader may still have to read. Orca skips a
// notification that it comes to while more than 50 events wait behind it, and a sheet of photos opening
// sends hundreds at once, so a notification is best shown once the events sent before it are read. The
// program cannot see the reader's queue: it counts what it sends and takes the queue to drain at a pace a
// screen reader keeps on a busy machine.
#include <QAccessible>
#include <QObject>
#include <QtQmlIntegration>

#include <chrono>

namespace reelwarden::ui {

// The estimate without Qt: each event sent adds one, and `pace` of them a second are taken as read.
class Backlog {
public:
    using Clock = std::chrono::steady_clock;
    explicit Backlog(double pace) : pace_(pace) {}

    void add(Clock::time_point now);
    double waiting(Clock::time_point now) const;
    // How long, from `now`, until no more than `calm` wait.
    std::chrono::milliseconds until(double calm, Clock::time_point now) const;

private:
    double pace_;
    double waiting_ = 0;
    Clock::time_point at_{};
};

// Calm while no more than a few of the program's events wait to be read; a notification waits for it.
// Always calm where nothing carries the events to a screen reader (no accessibility bus).
class BusCalm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool calm READ calm NOTIFY calm_changed)
public:
    explicit BusCalm(QObject* parent = nullptr);
    bool calm() const;
Q_SIGNALS:
    void calm_changed();
};

// Counts an event sent to the accessibility bus, where it reaches a screen reader.
void note_bus_event(QAccessible::Event type);

}  // namespace reelwarden::ui
