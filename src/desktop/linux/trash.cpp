#include "desktop/trash.h"

#include <QFile>

namespace reelwarden::desktop {

std::expected<void, std::string> move_to_trash(const std::filesystem::path& file) {
    QFile moved(QString::fromStdString(file.string()));
    if (moved.moveToTrash()) return {};
    return std::unexpected(moved.errorString().toStdString());
}

}  // namespace reelwarden::desktop
