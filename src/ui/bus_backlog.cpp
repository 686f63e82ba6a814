#include "ui/bus_backlog.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace reelwarden::ui {

void Backlog::add(Clock::time_point now) {
    waiting_ = waiting(now) + 1;
    at_ = now;
}

double Backlog::waiting(Clock::time_point now) const {
    const double seconds = std::chrono::duration<double>(now - at_).count();
    return std::max(0.0, waiting_ - std::max(0.0, seconds) * pace_);
}

std::chrono::milliseconds Backlog::until(double calm, Clock::time_point now) const {
    const double excess = waiting(now) - calm;
    if (excess <= 0) return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(static_cast<long long>(std::ceil(excess / pace_ * 1000)));
}

namespace {

// A pace Orca keeps taking in a Qt program's events on a loaded machine with its debug log on: it takes in
// some 900 a second then.
constexpr double read_per_second = 300;
// Below the 50 waiting events at which Orca starts to skip, though it keeps only some of those it takes in.
constexpr double calm_at = 30;

// What a screen reader takes in: Orca is told of no move, nor of an object made or gone, which are most of
// what a sheet opening sends.
bool reaches_readers(QAccessible::Event type) {
    switch (type) {
        case QAccessible::LocationChanged:
        case QAccessible::ObjectCreated:
        case QAccessible::ObjectDestroyed:
        case QAccessible::ObjectReorder: return false;
        default: return true;
    }
}

// The one estimate of the process, with the timer that tells when it calms down.
class BusTraffic : public QObject {
    Q_OBJECT
public:
    static BusTraffic& get() {
        static QPointer<BusTraffic> made;
        if (!made) made = new BusTraffic(QCoreApplication::instance());
        return *made;
    }

    bool calm() const { return calm_; }

    void sent() {
        backlog_.add(Backlog::Clock::now());
        if (!calm_ || backlog_.waiting(Backlog::Clock::now()) <= calm_at) return;
        calm_ = false;
        Q_EMIT calm_changed();
        wait();
    }

Q_SIGNALS:
    void calm_changed();

private:
    explicit BusTraffic(QObject* parent) : QObject(parent) {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &BusTraffic::look);
    }

    void wait() {
        timer_.start(std::max(backlog_.until(calm_at, Backlog::Clock::now()), std::chrono::milliseconds(1)));
    }

    void look() {
        if (backlog_.waiting(Backlog::Clock::now()) > calm_at) return wait();
        calm_ = true;
        Q_EMIT calm_changed();
    }

    Backlog backlog_{read_per_second};
    bool calm_ = true;
    QTimer timer_;
};

}  // namespace

BusCalm::BusCalm(QObject* parent) : QObject(parent) {
    connect(&BusTraffic::get(), &BusTraffic::calm_changed, this, &BusCalm::calm_changed);
}

bool BusCalm::calm() const { return BusTraffic::get().calm(); }

void note_bus_event(QAccessible::Event type) {
    if (QCoreApplication::instance() && reaches_readers(type)) BusTraffic::get().sent();
}

}  // namespace reelwarden::ui

#include "bus_backlog.moc"
