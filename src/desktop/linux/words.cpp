/*
 * Gives the desktop's facilities their fixed wording as QString literals; only the credential
 * store's name is taken from the platform layer.
 */
#include "desktop/words.h"

#include "platform/credentials.h"

namespace reelwarden::desktop {

QString show_in_file_manager_label() { return QStringLiteral("Show in File Manager"); }
QString move_to_trash_label() { return QStringLiteral("Move to Trash"); }
QString trash_name() { return QStringLiteral("Trash"); }
QString to_the_trash_words() { return QStringLiteral("to the Trash"); }
QString file_manager_name() { return QStringLiteral("File manager"); }
QString credential_store_label() {
    // The size is passed along, so the conversion does not look for a terminating null.
    return QString::fromUtf8(platform::credential_store_name.data(),
                             static_cast<qsizetype>(platform::credential_store_name.size()));
}

}  // namespace reelwarden::desktop
