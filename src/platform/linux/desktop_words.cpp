/*
 * Defines the wording Linux users see for the file manager and the trash, as plain constants
 * without logic.
 */
#include "platform/desktop_words.h"

namespace reelwarden::platform {

const std::string_view show_in_file_manager_label = "Show in File Manager";
const std::string_view move_to_trash_label = "Move to Trash";
const std::string_view trash_name = "Trash";
const std::string_view to_the_trash_words = "to the Trash";
const std::string_view file_manager_name = "File manager";

}  // namespace reelwarden::platform
