#include "desktop/words.h"

namespace reelwarden::desktop {

QString show_in_file_manager_label() { return QStringLiteral("Show in File Manager"); }

}  // namespace reelwarden::desktop
