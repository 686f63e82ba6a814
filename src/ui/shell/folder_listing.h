#pragma once
// The folders the folder dialog lists, read by their bytes: Qt's own listing leaves out every name that
// is not UTF-8, so such a folder could not be chosen at all. A name is shown as text (U+FFFD for a byte
// that is not UTF-8) and handed to the dialog as a file URL that keeps its bytes.
#include <QAbstractListModel>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <vector>

namespace reelwarden::ui::shell {

class FolderListing : public QAbstractListModel {
    Q_OBJECT
public:
    // The roles the dialog's rows read, by the names its delegates give them.
    enum Role { FileName = Qt::UserRole + 1, FileUrl, FileModified };

    using QAbstractListModel::QAbstractListModel;

    // Lists the folders in `folder` (links to folders too, hidden ones not), by name without regard to case.
    void list(const std::filesystem::path& folder);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row of the folder a URL names, or -1; and a row's URL.
    int row_of(const QUrl& folder) const;
    QUrl url_at(int row) const;

private:
    struct Row {
        QString name;
        QUrl url;
        QDateTime modified;
    };
    std::vector<Row> rows_;
};

}  // namespace reelwarden::ui::shell
