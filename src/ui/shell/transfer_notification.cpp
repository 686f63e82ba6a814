/*
 * Shows a desktop notification for a finished transfer if the preferences ask for one, and passes
 * on whether it hides by itself.
 */
#include "ui/shell/transfer_notification.h"

#include "desktop/notifications.h"

namespace reelwarden::ui::shell {

void notify_transfer_finished(const settings::Settings& settings, const std::string& title, const std::string& body) {
    if (!settings.preferences.notify_finished) return;
    desktop::show_notification(title, body, settings.preferences.notify_auto_hide);
}

}  // namespace reelwarden::ui::shell
