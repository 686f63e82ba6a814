#pragma once
// Runs a test's steps inside a running event loop, as the program's dialogs require, and waits there.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>
#include <thread>

namespace reelwarden::testing {

inline void inside_event_loop(const std::function<void()>& steps) {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        steps();
        loop.quit();
    });
    loop.exec();
}

// Processes events until `done` holds or `limit_ms` passes; gives `done`'s last answer.
template <class Predicate>
bool process_until(Predicate done, int limit_ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limit_ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace reelwarden::testing
