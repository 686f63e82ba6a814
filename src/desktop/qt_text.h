#pragma once
// Where the program's UTF-8 strings and paths cross into the toolkit's QString and QUrl and back: the one
// place that knows how. A QString holds Unicode only, so a name whose bytes are not UTF-8 cannot make the
// round trip through it: such a name is shown with U+FFFD and found again among the paths it was made
// from, never read back from the text. A file URL keeps every byte.
#include <QString>
#include <QUrl>

#include <filesystem>
#include <string>
#include <string_view>

namespace reelwarden::desktop {

// UTF-8 text as a QString; each byte that is not UTF-8 becomes U+FFFD (as text::to_display does).
inline QString qt_text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A QString as UTF-8 text.
inline std::string utf8_text(const QString& text) { return text.toStdString(); }

// A path as people read it, for showing only (see above).
QString qt_path_text(const std::filesystem::path& path);

// A path shown where two must read apart: escaped (base/escaped_name.h), so no two paths give the same text.
QString qt_escaped_path(const std::filesystem::path& path);

// Text the user typed or a dialog gave as a path.
std::filesystem::path path_of_text(const QString& text);

// The path's file URL; bytes that are not UTF-8 stay percent-encoded in it.
QUrl file_url(const std::filesystem::path& path);

// The path of a file URL, byte for byte as its percent-encoding gives it.
std::filesystem::path path_of_file_url(const QUrl& url);

}  // namespace reelwarden::desktop
