#pragma once
// The rows the loupe window shows besides its tracks: the strip's cards, the Info tab's groups and the
// sidecar editor's field list.
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace reelwarden::ui::loupe {

// One card of the strip. Its place and the callbacks it raises come from `index`, not from where the
// row stands in the model: the controller may hand a window of the loupe list.
struct StripItem {
    Q_GADGET
    Q_PROPERTY(QList<float> peaks MEMBER peaks)
    Q_PROPERTY(QString file_types MEMBER file_types)
    Q_PROPERTY(QString duration_text MEMBER duration_text)
    Q_PROPERTY(QString line1 MEMBER line1)
    Q_PROPERTY(QString extra_line_1 MEMBER extra_line_1)
    Q_PROPERTY(QString extra_line_2 MEMBER extra_line_2)
    Q_PROPERTY(QImage thumbnail MEMBER thumbnail)
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(int kind MEMBER kind)
    Q_PROPERTY(int color_label MEMBER color_label)
    Q_PROPERTY(int rating MEMBER rating)
    Q_PROPERTY(bool circled MEMBER circled)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(bool has_thumbnail MEMBER has_thumbnail)
    Q_PROPERTY(bool has_peaks MEMBER has_peaks)
public:
    QList<float> peaks;     // the cached waveform levels, 1 the full height; empty when none is cached
    QString file_types;     // "CR2+JPG"
    QString duration_text;  // "00:03:40"; empty without a duration
    QString line1;          // the first of the item's cell lines, from the user's templates
    QString extra_line_1;   // empty in the strip
    QString extra_line_2;
    QImage thumbnail;     // implicitly shared: copies of a record share the pixels
    int index = 0;        // position in the loupe list
    int kind = 0;         // a MediaType (ui/media_type_enum.h)
    int color_label = 0;  // 0 none, 1 to 5
    int rating = 0;
    bool circled = false;
    bool selected = false;
    bool has_thumbnail = false;
    bool has_peaks = false;
    bool operator==(const StripItem&) const = default;
};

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
