/*
 * Asks the desktop's file manager over the session bus to show an item or a folder, and falls back
 * to opening a folder by its URL. Both public functions go through ask_file_manager first; a
 * returned text means failure and is carried into open_or_explain, which reports it only if the
 * fallback fails too.
 */
#include "desktop/file_manager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

#include <fmt/format.h>

#include "base/text.h"
#include "desktop/qt_text.h"

namespace reelwarden::desktop {
namespace {

namespace fs = std::filesystem;

// The file manager service's answer: none when it took the request, else why not.
std::optional<std::string> ask_file_manager(const QString& method, const fs::path& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return utf8_text(bus.lastError().message());
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"), method);
    call << QStringList{file_url(path).toString(QUrl::FullyEncoded)} << QString();  // no start-up id
    // Blocks the calling thread for up to 5000 ms; a timeout comes back as an error reply, so it
    // leads to the fallback like a refusal.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ReplyMessage) return std::nullopt;
    // A D-Bus error may carry no message, but its name still tells the reader something.
    return reply.errorMessage().isEmpty() ? utf8_text(reply.errorName()) : utf8_text(reply.errorMessage());
}

std::expected<void, std::string> open_or_explain(const fs::path& folder, const std::string& service_error) {
    if (QDesktopServices::openUrl(file_url(folder))) return {};
    return std::unexpected(
        fmt::format("cannot open {}: the file manager did not answer ({}) and no program opens "
                    "folders (is xdg-open installed?)",
                    base::text::to_display(folder.string()), service_error));
}

}  // namespace

std::expected<void, std::string> reveal_in_file_manager(const fs::path& item) {
    const auto refused = ask_file_manager(QStringLiteral("ShowItems"), item);
    if (!refused) return {};
    // The fallback can only open a folder, so the item is not selected: for /a/b.mov it opens /a.
    return open_or_explain(item.parent_path(), *refused);
}

std::expected<void, std::string> open_in_file_manager(const fs::path& folder) {
    const auto refused = ask_file_manager(QStringLiteral("ShowFolders"), folder);
    if (!refused) return {};
    return open_or_explain(folder, *refused);
}

}  // namespace reelwarden::desktop
