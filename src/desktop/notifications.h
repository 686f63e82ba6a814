#pragma once
// Desktop notifications.
#include <string>

namespace reelwarden::desktop {

// Hands one notification to the desktop without waiting for it: `auto_hide` lets it go after the
// desktop's usual time, else it stays until dismissed. A refusal is logged at warn
// ("cannot show a notification: {}"); nothing else follows. Call it on the UI thread.
void show_notification(const std::string& title, const std::string& body, bool auto_hide);

}  // namespace reelwarden::desktop
