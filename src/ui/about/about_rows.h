#pragma once
// The rows of the About window's tools list and of the Licences list, as QML delegates read them, and
// the property pattern of both windows' states.
#include <QObject>
#include <QString>

#include "ui/state_helpers.h"

namespace reelwarden::ui {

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

}  // namespace reelwarden::ui

// A value the controller writes and the window reads: compare, store, notify.
#define REELWARDEN_ABOUT_VALUE(Owner, Type, name, initial)                                      \
    Q_PROPERTY(Type name READ name WRITE set_##name NOTIFY name##_changed)                      \
public:                                                                                         \
    Type name() const { return name##_; }                                                       \
    void set_##name(const Type& value) { store(this, name##_, value, &Owner::name##_changed); } \
    Q_SIGNAL void name##_changed();                                                             \
                                                                                                \
private:                                                                                        \
    Type name##_ = initial;
