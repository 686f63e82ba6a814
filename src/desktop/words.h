#pragma once
// The words people see for the desktop's own facilities, in this platform's terms.
#include <QString>

namespace reelwarden::desktop {

QString show_in_file_manager_label();  // the command that reveals a file or folder

}  // namespace reelwarden::desktop
