#pragma once
#include <QObject>

namespace reelwarden::desktop {

// Ends the event loop normally when the session asks the program to stop (SIGTERM, SIGINT on Linux),
// so the exit steps still run and the settings are saved. Installed once, on the UI thread.
void quit_event_loop_on_stop_request(QObject* context);

}  // namespace reelwarden::desktop
