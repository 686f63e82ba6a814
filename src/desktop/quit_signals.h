#pragma once
// The desktop session's stop requests, turned into a normal end of the program.
#include <QObject>

namespace reelwarden::desktop {

// Catches the session's request to stop (SIGTERM, SIGINT, and SIGHUP when the terminal it was started
// from closes, on Linux) from the very start of the run, so a request that comes while the program is
// still starting is not lost.
void catch_stop_requests();

// Ends the event loop normally on a caught stop request, so the exit steps still run and the settings
// are saved. Called once on the UI thread, after catch_stop_requests.
void quit_event_loop_on_stop_request(QObject* context);

}  // namespace reelwarden::desktop
