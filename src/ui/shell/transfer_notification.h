#pragma once
// The notice at the end of a transfer the user did not cancel.
#include <string>

#include "settings/settings.h"

namespace reelwarden::ui::shell {

// Nothing while `notify_finished` is off; else a notification that hides by itself when
// `notify_auto_hide` is on. Reads the preferences at each call, so applied changes count at once.
void notify_transfer_finished(const settings::Settings& settings, const std::string& title, const std::string& body);

}  // namespace reelwarden::ui::shell
