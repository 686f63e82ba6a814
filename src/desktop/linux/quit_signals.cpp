#include "desktop/quit_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace reelwarden::desktop {
namespace {

int wake_pipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe wakes the UI thread.
void on_signal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = write(wake_pipe[1], &byte, 1);
}

}  // namespace

void catch_stop_requests() {
    if (wake_pipe[0] >= 0 || pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // The terminal the program was started from was closed: stopped as a session end stops it, unless it
    // was started to outlive its terminal (nohup), which leaves the signal ignored.
    struct sigaction inherited {};
    if (sigaction(SIGHUP, nullptr, &inherited) == 0 && inherited.sa_handler != SIG_IGN)
        sigaction(SIGHUP, &action, nullptr);
}

void quit_event_loop_on_stop_request(QObject* context) {
    if (wake_pipe[0] < 0) return;
    // The pipe keeps a request made before the loop ran; the notifier sees it once the loop starts.
    auto* notifier = new QSocketNotifier(wake_pipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [] {
        char buffer[16];
        while (read(wake_pipe[0], buffer, sizeof buffer) > 0) {}
        QCoreApplication::quit();
    });
}

}  // namespace reelwarden::desktop
