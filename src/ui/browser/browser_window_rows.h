#pragma once
// The rows of the main window's lists, as QML delegates read them (one role per property).
#include <QObject>
#include <QString>

namespace reelwarden::ui::browser {

// One folder tab: one open contact sheet.
struct TabRow {
    Q_GADGET
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(int sheet_id MEMBER sheet_id)
    Q_PROPERTY(int tint MEMBER tint)
public:
    QString path;   // the folder as displayed text
    QString title;  // made distinct by the controller for folders of the same name
    int sheet_id = 0;
    int tint = 0;  // 1 to 6 a tint colour; any other value none
    bool operator==(const TabRow&) const = default;
};

// One favourite folder of the side bar.
struct FavoriteRow {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString path MEMBER path)
public:
    QString name;  // the final path component, or the whole path for a drive root
    QString path;
    bool operator==(const FavoriteRow&) const = default;
};

}  // namespace reelwarden::ui::browser
