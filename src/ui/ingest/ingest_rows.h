#pragma once
// The rows of the Ingest window's lists, as QML delegates read them (one role per property).
#include <QObject>
#include <QString>

namespace reelwarden::ui::ingest {

// One tile of the Volumes list: a mounted volume or a connected cloud account.
struct VolumeEntry {
    Q_GADGET
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString folder MEMBER folder)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(bool card MEMBER card)
    Q_PROPERTY(bool cloud MEMBER cloud)
    Q_PROPERTY(bool used MEMBER used)
public:
    QString detail;  // "{} free", or the cloud provider's name
    QString name;    // as read out: told apart from a drive of the same name, "SHUTTLE (/media/u/SHUTTLE1)"
    QString label;   // the tile's title: the volume's label, or its root when it has none
    QString folder;  // under the title where another drive reads alike: the root that tells them apart
    QString key;     // the volume's root path, or the cloud account's id: stable while the list changes
    bool card = false;
    bool cloud = false;
    bool used = false;  // already the source, the primary or the backup
    bool operator==(const VolumeEntry&) const = default;
};

// One media kind of the Transfer preview.
struct PreviewRow {
    Q_GADGET
    Q_PROPERTY(int kind MEMBER kind)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString files MEMBER files)
    Q_PROPERTY(QString template MEMBER template_text)
    Q_PROPERTY(QString destination MEMBER destination)
public:
    int kind = 0;  // a MediaType (ui/media_type_enum.h)
    QString label;
    QString files;
    QString template_text;  // `template` in QML; a C++ keyword here
    QString destination;
    bool operator==(const PreviewRow&) const = default;
};

// A hint on a destination's link or drive, under the preview.
struct DestinationHint {
    Q_GADGET
    Q_PROPERTY(int destination MEMBER destination)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString detail MEMBER detail)
public:
    int destination = 0;  // Slot.Primary or Slot.Backup
    QString title;
    QString detail;
    bool operator==(const DestinationHint&) const = default;
};

// One fact of the drive health popup.
struct HealthRow {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(int level MEMBER level)
public:
    QString label;
    QString value;
    QString detail;
    int level = 0;  // a HealthLevel (ui/ingest/health_level_enum.h)
    bool operator==(const HealthRow&) const = default;
};

// One camera group of the Shift times popup; every field is a text as the controller writes it.
struct TimeShiftGroup {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString findings MEMBER findings)
    Q_PROPERTY(QString overlaps MEMBER overlaps)
    Q_PROPERTY(QString suggested MEMBER suggested)
    Q_PROPERTY(QString days MEMBER days)
    Q_PROPERTY(QString hours MEMBER hours)
    Q_PROPERTY(QString minutes MEMBER minutes)
    Q_PROPERTY(QString error MEMBER error)
    Q_PROPERTY(QString first_file_at MEMBER first_file_at)
    Q_PROPERTY(QString first_file MEMBER first_file)
public:
    QString title;
    QString findings;  // clock notes, one per line
    QString overlaps;
    QString suggested;  // empty when there is no suggestion
    QString days;
    QString hours;
    QString minutes;
    QString error;
    QString first_file_at;  // the text typed into the "first file at" field
    QString first_file;
    bool operator==(const TimeShiftGroup&) const = default;
};

}  // namespace reelwarden::ui::ingest
