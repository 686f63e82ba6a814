#pragma once
// The words people see for the desktop's own facilities, in this platform's terms.
#include <QString>

namespace reelwarden::desktop {

QString show_in_file_manager_label();  // the command that reveals a file or folder
QString move_to_trash_label();         // the command that deletes into the bin
QString trash_name();                  // the bin itself, as a sentence names it
QString to_the_trash_words();          // where a file went: "moved … to the Trash"
QString file_manager_name();           // the program that shows folders
QString credential_store_label();      // where secret keys are kept

}  // namespace reelwarden::desktop
