/*
 * Converts paths to QString and QUrl and back, going through UTF-8 bytes each time. The two file
 * URL functions check those bytes first, because a QString would replace the ones that are not
 * UTF-8.
 */
#include "desktop/qt_text.h"

#include <QByteArray>

#include "base/escaped_name.h"
#include "base/text.h"
#include "base/utf8_path.h"

namespace reelwarden::desktop {

QString qt_path_text(const std::filesystem::path& path) { return qt_text(base::display_path(path)); }

QString qt_escaped_path(const std::filesystem::path& path) { return qt_text(base::escaped_path(path)); }

std::filesystem::path path_of_text(const QString& text) { return base::path_from_utf8(utf8_text(text)); }

QUrl file_url(const std::filesystem::path& path) {
    const std::string bytes = base::utf8_path(path);
    if (base::text::is_valid_utf8(bytes)) return QUrl::fromLocalFile(qt_text(bytes));
    // Bytes a QString cannot hold stay percent-encoded in the URL.
    return QUrl::fromEncoded("file://" +
                             QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toPercentEncoding("/"));
}

std::filesystem::path path_of_file_url(const QUrl& url) {
    // Decoded from the still encoded path, so a name with %FF yields the byte 0xFF and not a
    // replacement character.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // A URL with a host also goes this way, since url.path() alone would drop the host.
    if (!url.host().isEmpty() || base::text::is_valid_utf8(text)) return path_of_text(url.toLocalFile());
    return base::path_from_utf8(text);
}

}  // namespace reelwarden::desktop
