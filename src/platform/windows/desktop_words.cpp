/*
 * Gives the desktop wording its Windows values, so that text built from it names Explorer and the
 * Recycle Bin.
 */
#include "platform/desktop_words.h"

namespace reelwarden::platform {

const std::string_view show_in_file_manager_label = "Show in Explorer";
const std::string_view move_to_trash_label = "Move to Recycle Bin";
const std::string_view trash_name = "Recycle Bin";
const std::string_view to_the_trash_words = "to the Recycle Bin";
const std::string_view file_manager_name = "Explorer";

}  // namespace reelwarden::platform
