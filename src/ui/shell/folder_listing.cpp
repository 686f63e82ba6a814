/*
 * Reads the subfolders of one folder into a sorted vector and serves them as a flat Qt list model.
 * A new listing is gathered and sorted aside and then swapped in within a model reset, so views
 * don't see it half filled. Row numbers count in that sorted order and hold until the next
 * listing.
 */
#include "ui/shell/folder_listing.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "base/utf8_path.h"
#include "desktop/qt_text.h"

namespace reelwarden::ui::shell {

namespace fs = std::filesystem;

void FolderListing::list(const fs::path& folder) {
    std::vector<Row> rows;
    std::error_code error;
    // A folder that can't be opened gives no rows, and a failed step ends the loop with the rows
    // read so far; either way the result replaces the old listing.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        // Kept apart from `error`, so that one unreadable entry doesn't end the whole loop.
        std::error_code entry_error;
        if (base::utf8_path(path.filename()).starts_with('.') || !fs::is_directory(path, entry_error)) continue;
        QDateTime modified;
        const auto written = fs::last_write_time(path, entry_error);
        // A folder whose time can't be read keeps its row, with a null date.
        if (!entry_error) {
            const auto since_epoch = std::chrono::file_clock::to_sys(written).time_since_epoch();
            modified = QDateTime::fromMSecsSinceEpoch(
                std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count());
        }
        // Two names that differ only in bytes that are not UTF-8 read apart.
        rows.push_back({desktop::qt_escaped_path(path.filename()), desktop::file_url(path), modified});
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const int order = a.name.compare(b.name, Qt::CaseInsensitive);
        // "Clips" and "clips" compare equal without case; their encoded URLs then decide, so the
        // order doesn't depend on how the directory is read.
        return order != 0 ? order < 0 : a.url.toEncoded() < b.url.toEncoded();
    });
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int FolderListing::row_of(const QUrl& folder) const {
    const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const Row& row) { return row.url == folder; });
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

QUrl FolderListing::url_at(int row) const {
    return row >= 0 && row < rowCount() ? rows_[static_cast<std::size_t>(row)].url : QUrl();
}

int FolderListing::rowCount(const QModelIndex& parent) const {
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant FolderListing::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case FileName: return row.name;
        case FileUrl: return row.url;
        case FileModified: return row.modified;
        default: return {};
    }
}

QHash<int, QByteArray> FolderListing::roleNames() const {
    return {{FileName, "fileName"}, {FileUrl, "fileUrl"}, {FileModified, "fileModified"}};
}

}  // namespace reelwarden::ui::shell
