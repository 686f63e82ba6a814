#pragma once
// Web addresses open in the desktop's browser, handed to the desktop as a URL, never to a shell.
#include <QString>

#include <expected>
#include <string>

namespace reelwarden::desktop {

// The error says why the desktop did not take the address.
std::expected<void, std::string> open_link(const QString& address);

// Puts the text on the system clipboard.
void copy_to_clipboard(const QString& text);

}  // namespace reelwarden::desktop
