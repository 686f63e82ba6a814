/*
 * Turns the platform layer's text constants into QString through qt_text, anew on each call. No
 * wording is kept here, so a label is changed at its platform constant and not in these functions.
 */
#include "desktop/words.h"

#include <string_view>

#include "desktop/qt_text.h"
#include "platform/credentials.h"
#include "platform/desktop_words.h"

namespace reelwarden::desktop {
namespace {}  // namespace

QString show_in_file_manager_label() { return qt_text(platform::show_in_file_manager_label); }
QString move_to_trash_label() { return qt_text(platform::move_to_trash_label); }
QString trash_name() { return qt_text(platform::trash_name); }
QString to_the_trash_words() { return qt_text(platform::to_the_trash_words); }
QString file_manager_name() { return qt_text(platform::file_manager_name); }
QString credential_store_label() { return qt_text(platform::credential_store_name); }

}  // namespace reelwarden::desktop
