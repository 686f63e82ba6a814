#pragma once
// The rows of the About window's tools list and of the Licences list, as QML delegates read them.
#include <QObject>
#include <QString>

namespace reelwarden::ui::about {

struct AboutToolInfo {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString version MEMBER version)
    Q_PROPERTY(QString licence MEMBER licence)
    Q_PROPERTY(QString place MEMBER place)
    Q_PROPERTY(bool metadata_hint MEMBER metadata_hint)
public:
    QString name;
    QString version;  // "–" when none is known
    QString licence;
    QString place;  // where this run found it: "The system's, /usr/bin/exiftool"; empty when it is not there
    bool metadata_hint = false;  // the row offers "Preferences › Metadata"
    bool operator==(const AboutToolInfo&) const = default;
};

struct LicenceListItem {
    Q_GADGET
    Q_PROPERTY(QString count MEMBER count)
    Q_PROPERTY(QString heading MEMBER heading)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString licence MEMBER licence)
    Q_PROPERTY(QString name MEMBER name)
public:
    QString count;
    QString heading;
    QString id;
    QString licence;
    QString name;
    bool operator==(const LicenceListItem&) const = default;
};

}  // namespace reelwarden::ui::about
