/*
 * Passes an address to the desktop's URL handler and text to the clipboard.
 */
#include "desktop/open_link.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace reelwarden::desktop {

std::expected<void, std::string> open_link(const QString& address) {
    const QUrl url(address, QUrl::TolerantMode);
    // The tolerant parser accepts "example.com" as a relative URL, so the missing scheme is what
    // turns it away.
    if (!url.isValid() || url.scheme().isEmpty()) return std::unexpected(std::string("not a web address"));
    if (!QDesktopServices::openUrl(url)) return std::unexpected(std::string("no program of the desktop opens it"));
    return {};
}

void copy_to_clipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

}  // namespace reelwarden::desktop
