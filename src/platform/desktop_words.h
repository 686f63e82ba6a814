#pragma once
// What people call the desktop's own facilities on this system, for the texts that name them.
// The credential store's name is beside the store, in platform/credentials.h.
#include <string_view>

namespace reelwarden::platform {

extern const std::string_view show_in_file_manager_label;  // the command that reveals a file or folder
extern const std::string_view move_to_trash_label;         // the command that deletes into the bin
extern const std::string_view trash_name;                  // the bin itself, as a sentence names it
extern const std::string_view to_the_trash_words;          // where a file went: "moved … to the Trash"
extern const std::string_view file_manager_name;           // the program that shows folders

}  // namespace reelwarden::platform
