#pragma once
// The rows the loupe window shows besides its tracks and the strip's cards (ui/cell_data.h): the Info
// tab's groups and the sidecar editor's field list.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace reelwarden::ui::loupe {

// One label and value line of the Info tab.
struct InfoRow {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)
public:
    QString label;  // shown with ":" after it
    QString value;
    bool operator==(const InfoRow&) const = default;
};

// A titled group of the Info tab. QML reads `rows` as a list of row objects.
struct InfoGroup {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QVariantList rows READ row_list)
public:
    QString title;
    QList<InfoRow> rows;
    QVariantList row_list() const {
        QVariantList list;
        list.reserve(rows.size());
        for (const InfoRow& row : rows) list.push_back(QVariant::fromValue(row));
        return list;
    }
    bool operator==(const InfoGroup&) const = default;
};

// One entry of the sidecar editor's field list: a section header (non-empty `section`), the keywords
// field or a value field.
struct SidecarFieldRow {
    Q_GADGET
    Q_PROPERTY(QStringList recent_values MEMBER recent_values)
    Q_PROPERTY(QStringList keywords MEMBER keywords)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(QString section MEMBER section)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString value_note MEMBER value_note)
    Q_PROPERTY(int field_count MEMBER field_count)
    Q_PROPERTY(int lines MEMBER lines)
    Q_PROPERTY(bool is_boolean MEMBER is_boolean)
    Q_PROPERTY(bool is_keywords MEMBER is_keywords)
    Q_PROPERTY(bool hidden MEMBER hidden)
    Q_PROPERTY(bool expanded MEMBER expanded)
    Q_PROPERTY(bool pairs_with_next MEMBER pairs_with_next)
    Q_PROPERTY(bool shown MEMBER shown)
public:
    QStringList recent_values;
    QStringList keywords;
    QString label;
    QString note;     // a section's note, shown in place of its field count
    QString section;  // a section's title; empty for a field
    QString value;
    QString value_note;  // a value too long to edit: shown in part and read only, and what it holds
    int field_count = 0;
    int lines = 0;  // below 2 one line; else a box of that many lines
    bool is_boolean = false;
    bool is_keywords = false;
    bool hidden = false;  // edited on the line of the entry before
    bool expanded = false;
    bool pairs_with_next = false;
    bool shown = false;  // the field's section is open
    bool operator==(const SidecarFieldRow&) const = default;
};

}  // namespace reelwarden::ui::loupe
